/*
 * Converts the raw bytes of a mip into packed pixels, with the format and the variant together
 * choosing the layout. Callers use MipBytesPerPixel to size their input and IsIndexedMipFormat to
 * tell whether the output has one byte per pixel or three.
 */
#include "images/MipPixels.h"

#include "images/Palette.h"

namespace {
// Reading past the end gives 0, which lets truncated data decode without a separate check.
std::uint8_t ByteAt(const std::vector<std::uint8_t>& data, std::size_t i) {
    return i < data.size() ? data[i] : 0;
}

unsigned WordAt(const std::vector<std::uint8_t>& data, std::size_t pixel) {
    // The low byte comes first: bytes 0x34, 0x12 give 0x1234.
    return ByteAt(data, 2 * pixel) | (ByteAt(data, 2 * pixel + 1) << 8);
}

struct Bgr {
    unsigned blue, green, red;
};

Bgr Convert(int format, unsigned v) {
    switch (format) {
    case 3:
        // The factors keep each product within a byte: 31 * 7 = 217 and 63 * 4 = 252.
        return {((v & 0xF800) >> 11) * 7, ((v & 0x07E0) >> 5) * 4, (v & 0x1F) * 7};
    case 4:
        return {((v & 0x7C00) >> 10) * 7, ((v & 0x03E0) >> 5) * 7, (v & 0x1F) * 7};
    default: // 5
        return {((v & 0x0F00) >> 8) * 15, ((v & 0x00F0) >> 4) * 15, (v & 0x0F) * 15};
    }
}
} // namespace

int MipBytesPerPixel(int format, MipVariant variant) {
    // Format 3 depends on the variant: one-byte palette indices in Tamber2, 16-bit colours
    // otherwise.
    if (format == 4 || format == 5 || (format == 3 && variant != MipVariant::Tamber2))
        return 2;
    return 1;
}

bool IsKnownMipFormat(int format) {
    return format >= 0 && format <= 5;
}

bool IsIndexedMipFormat(int format) {
    return format == 0 || format == 1;
}

std::vector<std::uint8_t> DecodeMipPixels(int format, MipVariant variant,
                                          const std::vector<std::uint8_t>& data,
                                          std::size_t count) {
    if (IsIndexedMipFormat(format)) {
        std::vector<std::uint8_t> out(count);
        for (std::size_t k = 0; k < count; ++k) {
            // Two pixels share a byte, high nibble first: 0x3A gives indices 4 and 11.
            std::uint8_t b = ByteAt(data, k / 2);
            out[k] = static_cast<std::uint8_t>(((k % 2 == 0) ? b >> 4 : b & 0x0f) + 1);
        }
        return out;
    }
    std::vector<std::uint8_t> out(3 * count, 0);
    if (!IsKnownMipFormat(format))
        return out;
    const auto& palette = BuiltInPalette();
    const bool indexed = format == 2 || (format == 3 && variant == MipVariant::Tamber2);
    for (std::size_t k = 0; k < count; ++k) {
        std::uint8_t* p = &out[3 * k];
        if (indexed) {
            const Rgb& c = palette[ByteAt(data, k)];
            p[0] = c.blue;
            p[1] = c.green;
            p[2] = c.red;
            continue;
        }
        Bgr c = Convert(format, WordAt(data, k));
        p[0] = static_cast<std::uint8_t>(c.blue);
        p[1] = static_cast<std::uint8_t>(c.green);
        p[2] = static_cast<std::uint8_t>(c.red);
    }
    return out;
}
