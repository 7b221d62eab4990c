#pragma once

#include <cstdint>
#include <vector>

class BMP;

constexpr int kTextureSize = 128;

// The image stretched onto a 128 x 128 canvas by nearest-neighbour sampling: red, green, blue
// bytes, bottom row first. An empty image gives a black canvas.
std::vector<std::uint8_t> MakeTexturePixels(const BMP& image);
