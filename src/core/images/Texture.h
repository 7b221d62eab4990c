#pragma once

#include <cstdint>
#include <vector>

class BMP;

constexpr int kTextureSize = 128;

// The image stretched onto a 128 x 128 canvas by nearest-neighbour sampling: red, green, blue
// bytes, bottom row first. An empty image gives the placeholder picture.
std::vector<std::uint8_t> MakeTexturePixels(const BMP& image);

// The same texture with a fourth byte per texel, its alpha: 0 where the image's pixel has the
// palette index `transparent`, 255 elsewhere. A see-through texel takes the colour of its
// opaque neighbours, so that filtering draws no fringe of the hidden colour. An image without
// palette indices (true colour, or none) gives the three-byte texture.
std::vector<std::uint8_t> MakeCutOutTexturePixels(const BMP& image, std::uint8_t transparent);

// The canvas a mip without a picture leaves: a magenta and black checker of 16-pixel squares
// crossed by two white diagonals, so that a missing picture is plain to see.
std::vector<std::uint8_t> PlaceholderTexturePixels();
