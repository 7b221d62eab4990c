#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Byte builders for mip, PBF and SRB pictures.
struct MipLayout {
    std::string magic = "MIP"; // first bytes of the 24-byte fixed header
    std::optional<std::array<std::array<std::uint8_t, 4>, 16>> colourMap;
    bool bitmapHeader = true;
    std::uint8_t format = 2;
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> data; // the pixel data chunk's bytes
};
std::vector<std::uint8_t> MakeMip(const MipLayout& layout);
// A 1 x 1 mip of one palette index.
std::vector<std::uint8_t> OnePixelMip(std::uint8_t index);

struct PbfLayout {
    std::uint8_t format = 3;
    std::int32_t width = 0, height = 0, rowSize = 0;
    std::vector<std::uint16_t> pixels; // written little-endian
};
std::vector<std::uint8_t> MakePbf(const PbfLayout& layout);

// An SRB header with L = 0 followed by the mip.
std::vector<std::uint8_t> MakeSrb(const std::vector<std::uint8_t>& mip);
