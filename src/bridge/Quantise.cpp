/*
 * Reduces pictures to few colours in three ways. MapToPalette dithers to a given palette and
 * ChoosePalette picks a new one, both through libimagequant; they treat the picture as opaque and
 * return an empty result with a reason on failure. DitherToLevels does its own error diffusion for
 * direct colour formats, where each channel has evenly spaced levels.
 */
#include "bridge/Quantise.h"

#include <libimagequant.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {
// One deleter with an overload per libimagequant type, so LiqPtr serves all three. The functions
// below declare attr, image and result in that order, so they are destroyed in reverse.
struct LiqDeleter {
    void operator()(liq_attr* p) const { liq_attr_destroy(p); }
    void operator()(liq_image* p) const { liq_image_destroy(p); }
    void operator()(liq_result* p) const { liq_result_destroy(p); }
};
template <class T> using LiqPtr = std::unique_ptr<T, LiqDeleter>;

// Mips have no transparency: every pixel counts as opaque.
std::vector<std::uint8_t> Opaque(const RgbaPicture& picture) {
    // Works on a copy, so the caller's picture keeps its alpha.
    std::vector<std::uint8_t> rgba = picture.rgba;
    for (std::size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return rgba;
}

// Squared distance, enough for comparing; at most 3 * 255 * 255 = 195,075, well under the starting
// value of 1 << 30 in MapToPalette.
int Distance(const Rgb& a, const liq_color& b) {
    const int dr = a.red - b.r, dg = a.green - b.g, db = a.blue - b.b;
    return dr * dr + dg * dg + db * db;
}
} // namespace

PaletteColours BuiltInColours() {
    const auto& p = BuiltInPalette();
    return PaletteColours(p.begin(), p.end());
}

std::vector<std::uint8_t> MapToPalette(const RgbaPicture& picture, const PaletteColours& palette,
                                       std::string& error) {
    // More than 256 colours could not be told apart by the one-byte indices returned.
    if (picture.Empty() || palette.empty() || palette.size() > 256) {
        error = "nothing to map";
        return {};
    }
    // The fixed colours, each once, with the first palette index that has it.
    std::map<std::uint32_t, int> firstIndex;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const Rgb& c = palette[i];
        // emplace ignores a colour already present: if entries 0 and 7 are the same, pixels of
        // that colour get 0. The key packs the channels, so 16, 32, 48 becomes 0x102030.
        firstIndex.emplace((c.red << 16) | (c.green << 8) | c.blue, static_cast<int>(i));
    }
    LiqPtr<liq_attr> attr(liq_attr_create());
    // The limit equals the number of distinct fixed colours, which leaves the library no room to
    // add its own.
    liq_set_max_colors(attr.get(), static_cast<int>(firstIndex.size()));
    // The library reads from this buffer without copying it, so it must outlive `image`; being
    // declared first, it is destroyed later.
    std::vector<std::uint8_t> rgba = Opaque(picture);
    LiqPtr<liq_image> image(
        liq_image_create_rgba(attr.get(), rgba.data(), picture.width, picture.height, 0));
    if (!image) {
        error = "the picture cannot be quantised";
        return {};
    }
    for (const auto& [key, index] : firstIndex) {
        (void)index;
        liq_image_add_fixed_color(image.get(),
                                  liq_color{static_cast<unsigned char>(key >> 16),
                                            static_cast<unsigned char>(key >> 8),
                                            static_cast<unsigned char>(key), 255});
    }
    liq_result* raw = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK || !raw) {
        error = "the picture cannot be quantised";
        return {};
    }
    LiqPtr<liq_result> result(raw);
    liq_set_dithering_level(result.get(), 1.0f);
    std::vector<std::uint8_t> out(rgba.size() / 4);
    // Remapping comes before the palette is read, because it can still adjust the palette's
    // entries.
    if (liq_write_remapped_image(result.get(), image.get(), out.data(), out.size()) != LIQ_OK) {
        error = "the picture cannot be quantised";
        return {};
    }
    // The result's palette holds the fixed colours in an order of its own.
    const liq_palette* used = liq_get_palette(result.get());
    // Translates the library's index to ours. Each entry is matched to the nearest palette colour
    // rather than an equal one, so a slight change in an entry still finds its place.
    std::array<std::uint8_t, 256> toPalette{};
    for (unsigned i = 0; i < used->count; ++i) {
        int best = 0, bestDistance = 1 << 30;
        for (std::size_t k = 0; k < palette.size(); ++k) {
            const int d = Distance(palette[k], used->entries[i]);
            // Strictly less, so the lowest index wins a tie.
            if (d < bestDistance) {
                bestDistance = d;
                best = static_cast<int>(k);
            }
        }
        const Rgb& c = palette[static_cast<std::size_t>(best)];
        toPalette[i] =
            static_cast<std::uint8_t>(firstIndex[(c.red << 16) | (c.green << 8) | c.blue]);
    }
    // Until here the pixels hold the library's own indices.
    for (std::uint8_t& v : out)
        v = toPalette[v];
    return out;
}

PaletteColours ChoosePalette(const RgbaPicture& picture, int count, std::string& error) {
    LiqPtr<liq_attr> attr(liq_attr_create());
    // The library accepts 2 to 256 colours, so other counts are brought into that range.
    liq_set_max_colors(attr.get(), std::clamp(count, 2, 256));
    std::vector<std::uint8_t> rgba = Opaque(picture);
    LiqPtr<liq_image> image(
        liq_image_create_rgba(attr.get(), rgba.data(), picture.width, picture.height, 0));
    liq_result* raw = nullptr;
    if (!image || liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK || !raw) {
        error = "the picture cannot be quantised";
        return {};
    }
    LiqPtr<liq_result> result(raw);
    const liq_palette* chosen = liq_get_palette(result.get());
    PaletteColours colours;
    // Goes by the library's count, since a picture with few colours can yield fewer than asked
    // for.
    for (unsigned i = 0; i < chosen->count; ++i)
        colours.push_back({chosen->entries[i].r, chosen->entries[i].g, chosen->entries[i].b});
    return colours;
}

// Returns level numbers, not brightness: the reader multiplies by the scale. Levels are stored in
// a byte, so no channel may have more than 8 bits, and the scales must be above 0.
std::vector<DirectPixel> DitherToLevels(const RgbaPicture& picture, const std::array<int, 3>& bits,
                                        const std::array<int, 3>& scale) {
    // Floyd-Steinberg over the levels the reader shows: level × scale.
    const int w = picture.width, h = picture.height;
    // Two rows of errors are enough, used in turn by row & 1. Each has a spare cell at both ends
    // so that x - 1 and x + 1 need no edge test: for w = 4 a row has 6 cells, x = -1 at 0 and x =
    // 4 at 5.
    std::vector<float> error(static_cast<std::size_t>(w + 2) * 2 * 3, 0.0f);
    auto cell = [&](int row, int x, int c) -> float& {
        return error[(static_cast<std::size_t>(row & 1) * (w + 2) + (x + 1)) * 3 + c];
    };
    std::vector<DirectPixel> out(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        // The next row's cells still hold errors from the row before this one, so they are cleared
        // before the pixels below add to them.
        for (int x = -1; x <= w; ++x)
            for (int c = 0; c < 3; ++c)
                cell(y + 1, x, c) = 0;
        for (int x = 0; x < w; ++x) {
            std::uint8_t level[3];
            for (int c = 0; c < 3; ++c) {
                // With 5 bits and a scale of 7, top is 31 and the brightest value 217.
                const int top = (1 << bits[c]) - 1;
                // Beyond the brightest level the error is not spread: it cannot be made up.
                const float wanted = std::clamp(picture.At(x, y)[c] + cell(y, x, c), 0.0f,
                                                static_cast<float>(top * scale[c]));
                const int l = std::clamp(static_cast<int>(std::lround(wanted / scale[c])), 0, top);
                level[c] = static_cast<std::uint8_t>(l);
                // The rest after rounding: 100 at a scale of 7 gives level 14, shown as 98, so e
                // is 2 and the next pixel gets 2 * 7 / 16 = 0.875.
                const float e = wanted - static_cast<float>(l * scale[c]);
                // The four shares add up to 16/16. Those that fall in the spare end cells are
                // dropped, as no pixel reads them.
                cell(y, x + 1, c) += e * 7 / 16;
                cell(y + 1, x - 1, c) += e * 3 / 16;
                cell(y + 1, x, c) += e * 5 / 16;
                cell(y + 1, x + 1, c) += e * 1 / 16;
            }
            out[static_cast<std::size_t>(y) * w + x] = {level[0], level[1], level[2]};
        }
    }
    return out;
}
