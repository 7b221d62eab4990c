/*
 * Writes two picture formats to a stream from front to back without seeking, so sizes in the
 * headers are worked out from width and height before the pixels follow. The PBF writer packs RGB
 * into 16 bits; the PCX writer run-length codes palette indices and ends with the palette.
 */
#include "demo/PictureWriters.h"

#include "foundations/BinaryIO.h"

namespace {
void WriteTag(std::ostream& out, const char* tag, std::uint32_t payload) {
    out.write(tag, 4);
    WriteUInt32(out, payload);
    WriteUInt32(out, 0);
}
} // namespace

void WritePbf565(std::ostream& out, const RgbImage& image) {
    const std::uint32_t rowBytes = static_cast<std::uint32_t>(image.width) * 2;
    out.write("PBF ", 4);
    WriteUInt32(out, 1);
    WriteUInt32(out, 0);
    WriteTag(out, "DHMB", 16);
    // From here to the three zero bytes is the 16-byte body the tag announced: 1 + 3 × 4 + 3.
    WriteUInt8(out, 3);
    WriteUInt32(out, static_cast<std::uint32_t>(image.width));
    WriteUInt32(out, static_cast<std::uint32_t>(image.height));
    WriteUInt32(out, rowBytes);
    out.write("\0\0\0", 3);
    WriteTag(out, "ATAD", rowBytes * static_cast<std::uint32_t>(image.height));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const DemoRgb c = image.At(x, y);
            // Blue takes the top five bits and red the lowest: pure red gives 0x001F, pure blue
            // 0xF800.
            WriteUInt16(out, static_cast<std::uint32_t>(((c.b >> 3) << 11) | ((c.g >> 2) << 5) |
                                                        (c.r >> 3)));
        }
}

void WritePcx(std::ostream& out, const IndexedImage& image,
              const std::array<DemoRgb, 256>& palette) {
    // Lines have an even length: a width of 5 gives 6, the last byte a zero from at().
    const int bytesPerLine = image.width + (image.width % 2);
    char header[128] = {};
    header[0] = 10; // maker
    header[1] = 5;  // version with a 256-colour palette
    header[2] = 1;  // run-length coded
    header[3] = 8;  // bits a pixel
    auto put16 = [&header](int at, int v) {
        header[at] = static_cast<char>(v & 0xFF);
        header[at + 1] = static_cast<char>((v >> 8) & 0xFF);
    };
    put16(8, image.width - 1);
    put16(10, image.height - 1);
    put16(12, 72);
    put16(14, 72);
    header[65] = 1; // planes
    put16(66, bytesPerLine);
    put16(68, 1); // colour palette
    out.write(header, sizeof header);
    for (int y = 0; y < image.height; ++y) {
        int x = 0;
        while (x < bytesPerLine) {
            auto at = [&](int i) { return i < image.width ? image.At(i, y) : std::uint8_t{0}; };
            const std::uint8_t v = at(x);
            int run = 1;
            // A run ends with its line and at 63, the most that six count bits hold: 100 equal
            // bytes become 63 + 37.
            while (x + run < bytesPerLine && run < 63 && at(x + run) == v)
                ++run;
            // A lone value of 0xC0 or more would read as a count, so it gets a count of 1: 200
            // becomes C1 C8.
            if (run > 1 || v >= 0xC0)
                WriteUInt8(out, static_cast<std::uint8_t>(0xC0 | run));
            WriteUInt8(out, v);
            x += run;
        }
    }
    WriteUInt8(out, 12);
    for (const DemoRgb& c : palette) {
        WriteUInt8(out, c.r);
        WriteUInt8(out, c.g);
        WriteUInt8(out, c.b);
    }
}
