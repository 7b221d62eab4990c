/*
 * Assembles picture files field by field in a Bytes buffer and returns the result. Sizes and
 * formats are written as the layout gives them and are never compared with the pixel data, so a
 * test can describe a picture whose header and data disagree.
 */
#include "support/ImageBuilders.h"

#include "support/Bytes.h"

std::vector<std::uint8_t> MakeMip(const MipLayout& layout) {
    Bytes b;
    b.fixed(layout.magic, 24);
    b.u8(1).i32(2).i32(3).i32(4).u8(5).i32(6).u8(7).u8(8);
    if (layout.colourMap) {
        b.str("PAMC").fill(8);
        for (const auto& entry : *layout.colourMap)
            b.raw({entry.begin(), entry.end()});
    }
    b.str("PAMB").fill(8);
    // Without the bitmap header the PAMB chunk is followed directly by ATAD, and the format, width
    // and height are not written.
    if (layout.bitmapHeader) {
        b.str("DHMB").fill(8);
        b.u8(layout.format).u32(layout.width).u32(layout.height).i32(0).fill(3);
    }
    b.str("ATAD").fill(8).raw(layout.data);
    return b.data();
}

std::vector<std::uint8_t> MakePbf(const PbfLayout& layout) {
    Bytes b;
    b.fill(24, 0xee);
    b.u8(layout.format)
        .i32(layout.width)
        .i32(layout.height)
        .i32(layout.rowSize)
        .fill(3)
        .fill(12, 0xdd);
    for (std::uint16_t v : layout.pixels)
        b.u16(v);
    return b.data();
}

std::vector<std::uint8_t> MakeSrb(const std::vector<std::uint8_t>& mip) {
    Bytes b;
    b.fixed("SRBTAG1", 8).i32(1).fixed("SRBTAG2", 8).i32(2);
    for (int i = 0; i < 6; ++i)
        b.f32(static_cast<float>(i));
    b.fixed("SRBTAG3", 8).i32(0).raw(mip);
    return b.data();
}

std::vector<std::uint8_t> OnePixelMip(std::uint8_t index) {
    MipLayout layout;
    layout.width = layout.height = 1;
    layout.data = {index};
    return MakeMip(layout);
}
