/*
 * Writes single-level textures to a stream in three pixel formats. Each public writer emits the
 * common header, then a colour map if its format has one, and hands its finished pixel bytes to
 * WriteBitmap, which adds the bitmap chunks. The order of the writes is the file layout, so none
 * can be moved.
 */
#include "demo/MipWriter.h"

#include "foundations/BinaryIO.h"

#include <algorithm>
#include <cstring>

namespace {
// A chunk head takes 12 bytes: four tag characters, the payload size and a zero word.
void WriteTag(std::ostream& out, const char* tag, std::uint32_t payload) {
    out.write(tag, 4);
    WriteUInt32(out, payload);
    WriteUInt32(out, 0);
}

void WriteHeader(std::ostream& out, int format, int width, int height) {
    // Bytes without an initialiser are zero, so everything after the level count is written as
    // zeros.
    char fixed[24] = {'M', 'I', 'P', ' '};
    const std::uint32_t levels = 1;
    std::memcpy(fixed + 4, &levels, 4);
    out.write(fixed, sizeof fixed);
    WriteUInt8(out, static_cast<std::uint8_t>(format)); // header byte 1
    WriteUInt32(out, static_cast<std::uint32_t>(width));
    WriteUInt32(out, static_cast<std::uint32_t>(height));
    WriteUInt32(out, 0); // header word 4
    WriteUInt8(out, 0);  // header byte 2
    WriteUInt32(out, levels);
    WriteUInt8(out, 0);
    WriteUInt8(out, 0);
}

void WriteBitmap(std::ostream& out, int format, int width, int height,
                 const std::vector<std::uint8_t>& data) {
    WriteTag(out, "PAMB", 0);
    // The 16 bytes are the format byte, three 4-byte words and the three zeros of padding; a new
    // field must change this count.
    WriteTag(out, "DHMB", 16);
    WriteUInt8(out, static_cast<std::uint8_t>(format));
    WriteUInt32(out, static_cast<std::uint32_t>(width));
    WriteUInt32(out, static_cast<std::uint32_t>(height));
    WriteUInt32(out, static_cast<std::uint32_t>(data.size()));
    out.write("\0\0\0", 3);
    WriteTag(out, "ATAD", static_cast<std::uint32_t>(data.size()));
    out.write(reinterpret_cast<const char*>(data.data()),
              static_cast<std::streamsize>(data.size()));
}

// Adding 3 before dividing by 7 rounds to the nearest level: 10 gives 1 and 11 gives 2. Inputs
// above 217 are capped at 31, which would otherwise spill into the next channel's bits.
std::uint8_t Level5(std::uint8_t c) {
    return static_cast<std::uint8_t>(std::min(31, (c + 3) / 7));
}
} // namespace

std::uint16_t Pack15(DemoRgb c) {
    return static_cast<std::uint16_t>((Level5(c.b) << 10) | (Level5(c.g) << 5) | Level5(c.r));
}

void WriteMip4Bit(std::ostream& out, const IndexedImage& nibbles, const ColourMap16& colours) {
    WriteHeader(out, 0, nibbles.width, nibbles.height);
    // Sixteen entries of four bytes, blue first.
    WriteTag(out, "PAMC", 64);
    for (const DemoRgb& c : colours) {
        const char entry[4] = {static_cast<char>(c.b), static_cast<char>(c.g),
                               static_cast<char>(c.r), 0};
        out.write(entry, 4);
    }
    const std::size_t pixels = nibbles.index.size();
    // Packing fills the first half and the rest stays zero. Pixels 10 and 3 share the byte 0xA3.
    std::vector<std::uint8_t> data(pixels, 0);
    for (std::size_t k = 0; k < pixels; ++k) {
        const std::uint8_t v = nibbles.index[k] & 0x0F;
        data[k / 2] |= (k % 2 == 0) ? static_cast<std::uint8_t>(v << 4) : v;
    }
    WriteBitmap(out, 0, nibbles.width, nibbles.height, data);
}

// The indices go out unchanged, so the vector must hold exactly width × height bytes.
void WriteMipIndexed(std::ostream& out, const IndexedImage& indices) {
    WriteHeader(out, 2, indices.width, indices.height);
    WriteBitmap(out, 2, indices.width, indices.height, indices.index);
}

void WriteMip15Bit(std::ostream& out, const RgbImage& image) {
    WriteHeader(out, 4, image.width, image.height);
    std::vector<std::uint8_t> data;
    data.reserve(static_cast<std::size_t>(image.width) * image.height * 2);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint16_t v = Pack15(image.At(x, y));
            data.push_back(static_cast<std::uint8_t>(v & 0xFF));
            data.push_back(static_cast<std::uint8_t>(v >> 8));
        }
    WriteBitmap(out, 4, image.width, image.height, data);
}
