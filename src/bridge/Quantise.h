#pragma once

#include "bridge/Picture.h"
#include "images/Palette.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A palette to map pictures to: its colours, in index order.
using PaletteColours = std::vector<Rgb>;

// The built-in palette's 256 entries.
PaletteColours BuiltInColours();

// The picture mapped to the given (fixed) palette with error-diffusion dithering: one index a
// pixel, top row first. Alpha is ignored. Empty, with the reason in `error`, on failure.
std::vector<std::uint8_t> MapToPalette(const RgbaPicture& picture, const PaletteColours& palette,
                                       std::string& error);
// The best `count` colours for the picture (at most 256).
PaletteColours ChoosePalette(const RgbaPicture& picture, int count, std::string& error);

// The picture with each channel reduced to the given number of bits (error diffusion), for the
// mip formats that store colour directly; values are the levels 0 .. 2^bits - 1.
struct DirectPixel {
    std::uint8_t red, green, blue;
};
std::vector<DirectPixel> DitherToLevels(const RgbaPicture& picture, const std::array<int, 3>& bits,
                                        const std::array<int, 3>& scale);
