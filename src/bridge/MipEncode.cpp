/*
 * Encodes a picture as the bytes of a mip and finds the levels in such bytes again. EncodeMip
 * resizes the picture, adds halved levels if asked, and turns each level into palette indices
 * (formats 0 to 2) or 16-bit values (3 to 5). Everything after the header goes out as tagged
 * blocks, and ListMipLevels steps over the same blocks by their sizes, so a change to a block's
 * layout has to be made on both sides.
 */
#include "bridge/MipEncode.h"

#include <algorithm>
#include <set>
#include <cstring>

namespace {
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

std::uint32_t Get32(const std::vector<std::uint8_t>& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(in[at + i]) << (8 * i);
    return v;
}

// Each block starts with these 12 bytes: the tag, a length and a zero word. ListMipLevels relies
// on that size.
void PutTag(std::vector<std::uint8_t>& out, const char* tag, std::uint32_t length) {
    out.insert(out.end(), tag, tag + 4);
    Put32(out, length);
    Put32(out, 0);
}

void PutHeader(std::vector<std::uint8_t>& out, int format, int width, int height, int levels) {
    // The header comes to 44 bytes, 24 here and 20 below, which is where ListMipLevels starts. The
    // level count is written twice, at byte 4 and again near the end.
    std::uint8_t fixed[24] = {'M', 'I', 'P', ' '};
    std::memcpy(fixed + 4, &levels, 4);
    out.insert(out.end(), fixed, fixed + sizeof fixed);
    out.push_back(static_cast<std::uint8_t>(format)); // header byte 1
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put32(out, 0);   // header word 4
    out.push_back(0); // header byte 2
    Put32(out, static_cast<std::uint32_t>(levels));
    out.push_back(0);
    out.push_back(0);
}

void PutLevel(std::vector<std::uint8_t>& out, int format, int width, int height,
              const std::vector<std::uint8_t>& data) {
    PutTag(out, "PAMB", 0);
    PutTag(out, "DHMB", 16);
    // The fields up to the three zero bytes make the 16 bytes announced: 1 + 4 + 4 + 4 + 3.
    out.push_back(static_cast<std::uint8_t>(format));
    Put32(out, static_cast<std::uint32_t>(width));
    Put32(out, static_cast<std::uint32_t>(height));
    Put32(out, static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), 3, 0);
    PutTag(out, "ATAD", static_cast<std::uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
}

// Two pixels a byte, high nibble first, padded to a byte a pixel as the reader consumes it.
std::vector<std::uint8_t> PackNibbles(const std::vector<std::uint8_t>& indices) {
    // Indices 3, 10, 7 give 0x3A, 0x70, 0x00: the pixels fill the first half and the rest stays
    // zero, so the length still equals the pixel count.
    std::vector<std::uint8_t> data(indices.size(), 0);
    for (std::size_t k = 0; k < indices.size(); ++k)
        data[k / 2] |= (k % 2 == 0) ? static_cast<std::uint8_t>((indices[k] & 0x0F) << 4)
                                    : static_cast<std::uint8_t>(indices[k] & 0x0F);
    return data;
}

// How the reader turns a 16-bit value into colour: per channel its bits, its scale and its
// place (blue, green, red from the top bits down for formats 3 and 4, as the reader has it).
struct DirectLayout {
    std::array<int, 3> bits;  // red, green, blue
    std::array<int, 3> scale; // red, green, blue
    std::array<int, 3> shift; // red, green, blue
};
// Any format but 3 and 4 gets the 4-bit layout, so callers pass 3 to 5. The highest levels are 31
// * 7 = 217, 63 * 4 = 252 and 15 * 15 = 255.
const DirectLayout& LayoutOf(int format) {
    static const DirectLayout k3{{5, 6, 5}, {7, 4, 7}, {0, 5, 11}};
    static const DirectLayout k4{{5, 5, 5}, {7, 7, 7}, {0, 5, 10}};
    static const DirectLayout k5{{4, 4, 4}, {15, 15, 15}, {0, 4, 8}};
    return format == 3 ? k3 : format == 4 ? k4 : k5;
}

std::vector<std::uint8_t> EncodeDirect(const RgbaPicture& level, int format) {
    const DirectLayout& layout = LayoutOf(format);
    std::vector<DirectPixel> pixels = DitherToLevels(level, layout.bits, layout.scale);
    std::vector<std::uint8_t> data;
    data.reserve(pixels.size() * 2);
    for (const DirectPixel& p : pixels) {
        // In format 3, red 31, green 0 and blue 1 give 31 + 2048 = 0x081F, stored low byte first
        // as 1F 08.
        const unsigned v = (p.red << layout.shift[0]) | (p.green << layout.shift[1]) |
                           (p.blue << layout.shift[2]);
        data.push_back(static_cast<std::uint8_t>(v & 0xFF));
        data.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    return data;
}
} // namespace

bool IsWritableMipFormat(int format) {
    return format >= 0 && format <= 5;
}

// Prefers the built-in palette (2), then a palette of 16 of its own (0), then 5-bit levels (4).
// When none is exact it falls back to 2. Alpha plays no part.
int ExactMipFormat(const RgbaPicture& picture) {
    std::set<std::uint32_t> palette;
    for (const Rgb& c : BuiltInPalette())
        palette.insert((c.red << 16) | (c.green << 8) | c.blue);
    std::set<std::uint32_t> colours;
    bool inPalette = true, levels = true;
    for (std::size_t i = 0; i + 3 < picture.rgba.size(); i += 4) {
        const std::uint8_t r = picture.rgba[i], g = picture.rgba[i + 1], b = picture.rgba[i + 2];
        const std::uint32_t key = (r << 16) | (g << 8) | b;
        // Stops growing at 17 colours, enough to know that 16 do not suffice.
        if (colours.size() <= 16)
            colours.insert(key);
        inPalette = inPalette && palette.count(key);
        // Format 4 gives multiples of 7 up to 31 * 7 = 217, so any other value would be changed.
        levels = levels && r % 7 == 0 && g % 7 == 0 && b % 7 == 0 && r <= 217 && g <= 217 &&
                 b <= 217;
    }
    if (inPalette)
        return 2;
    if (colours.size() <= 16)
        return 0;
    return levels ? 4 : 2;
}

std::vector<std::uint8_t> EncodeMip(const RgbaPicture& picture, const MipEncodeOptions& options,
                                    std::string& error) {
    if (!IsWritableMipFormat(options.format)) {
        error = "mip format " + std::to_string(options.format) + " is not one of 0 to 5";
        return {};
    }
    if (picture.Empty()) {
        error = "the picture is empty";
        return {};
    }
    const int width = options.width > 0 ? options.width : picture.width;
    const int height = options.height > 0 ? options.height : picture.height;
    if (!PictureSizeAllowed(width, height)) {
        error = "a mip of " + std::to_string(width) + " x " + std::to_string(height) +
                " pixels is out of range";
        return {};
    }
    std::vector<RgbaPicture> levels{Resize(picture, width, height)};
    // Goes on until the longer side is 1: a side of 256 makes nine levels, the full size included.
    while (options.levels && std::max(levels.back().width, levels.back().height) > 1)
        levels.push_back(HalfSize(levels.back()));

    const int format = options.format;
    const bool fourBit = format == 0 || format == 1;
    // Four-bit formats choose their 16 colours from the largest level and share them among all
    // levels, as one table is written. A palette in the options is not used for them.
    PaletteColours palette = fourBit ? ChoosePalette(levels.front(), 16, error)
                                     : (options.palette.empty() ? BuiltInColours()
                                                                : options.palette);
    if (palette.empty())
        return {};
    std::vector<std::uint8_t> out;
    PutHeader(out, format, width, height, static_cast<int>(levels.size()));
    if (fourBit) {
        PutTag(out, "PAMC", 64);
        // The table has 16 entries of 4 bytes, the 64 announced, so a shorter palette is filled up
        // with default entries. Blue comes first.
        for (int i = 0; i < 16; ++i) {
            const Rgb c = i < static_cast<int>(palette.size()) ? palette[i] : Rgb{};
            const std::uint8_t entry[4] = {c.blue, c.green, c.red, 0};
            out.insert(out.end(), entry, entry + 4);
        }
    }
    for (const RgbaPicture& level : levels) {
        std::vector<std::uint8_t> data;
        if (format >= 3) {
            data = EncodeDirect(level, format);
        } else {
            data = MapToPalette(level, palette, error);
            // A level has at least one pixel, so empty data can be taken as failure.
            if (data.empty())
                return {};
            if (fourBit)
                data = PackNibbles(data);
        }
        PutLevel(out, format, level.width, level.height, data);
    }
    return out;
}

std::vector<MipLevel> ListMipLevels(const std::vector<std::uint8_t>& bytes) {
    std::vector<MipLevel> levels;
    std::size_t at = 44;
    MipLevel pending;
    while (at + 12 <= bytes.size()) {
        const char* tag = reinterpret_cast<const char*>(&bytes[at]);
        const std::uint32_t length = Get32(bytes, at + 4);
        // The colour table's 64 bytes are skipped with its head; a PAMB block has nothing but the
        // head.
        if (std::memcmp(tag, "PAMC", 4) == 0 || std::memcmp(tag, "PAMB", 4) == 0) {
            at += 12 + (std::memcmp(tag, "PAMC", 4) == 0 ? 64 : 0);
        } else if (std::memcmp(tag, "DHMB", 4) == 0 && at + 28 <= bytes.size()) {
            pending.format = bytes[at + 12];
            // These numbers follow a single byte and so are unaligned; Get32 reads them byte by
            // byte.
            pending.width = static_cast<int>(Get32(bytes, at + 13));
            pending.height = static_cast<int>(Get32(bytes, at + 17));
            at += 28;
        } else if (std::memcmp(tag, "ATAD", 4) == 0) {
            pending.dataOffset = at + 12;
            // Cuts the length to what is left, so a shortened file gives a shorter last level. The
            // subtraction cannot wrap, as the loop has checked for 12 bytes.
            pending.dataLength = std::min<std::size_t>(length, bytes.size() - at - 12);
            // Format and size come from the DHMB block read before; a level is listed once its
            // data is reached.
            levels.push_back(pending);
            at += 12 + pending.dataLength;
        } else {
            // An unknown tag or a cut-off DHMB block ends the walk, and the levels found so far
            // are returned.
            break;
        }
    }
    return levels;
}
