#pragma once

#include "bridge/Picture.h"
#include "bridge/Quantise.h"

#include <cstdint>
#include <string>
#include <vector>

// A picture made into a mip of the simulation: the fixed header, the colour map (4-bit
// formats), then for each level a bitmap marker, bitmap header and pixel data, the first level
// at full size and each next one half as large, down to one pixel on the longer side. The
// reader shows the first level.
struct MipEncodeOptions {
    int format = 2;            // 0 or 1: 16 colours of its own; 2: the palette; 3, 4, 5: direct
    PaletteColours palette;    // format 2; empty: the built-in palette
    int width = 0, height = 0; // 0: the picture's own size
    bool levels = true;        // the smaller levels after the first
};

bool IsWritableMipFormat(int format);
// The format that holds the picture exactly, where one does: 2 when every colour is one of the
// built-in palette's, 0 for 16 colours or fewer, 4 when every channel is a level of its
// (multiples of 7 up to 217); else 2, dithered.
int ExactMipFormat(const RgbaPicture& picture);
// The mip file's bytes; empty, with the reason in `error`, when it cannot be made.
std::vector<std::uint8_t> EncodeMip(const RgbaPicture& picture, const MipEncodeOptions& options,
                                    std::string& error);

// The levels a mip file holds (width, height and the offset of each level's pixel data), as
// written above; for checks and the tests.
struct MipLevel {
    int format = 0, width = 0, height = 0;
    std::size_t dataOffset = 0, dataLength = 0;
};
std::vector<MipLevel> ListMipLevels(const std::vector<std::uint8_t>& bytes);
