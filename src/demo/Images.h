/*
 * Holds pictures in memory as flat row-by-row byte arrays, either three colour bytes or one
 * palette index per pixel, with no bounds checks on access.
 */
#pragma once

#include <array>
#include <cstdint>
#include <vector>

struct DemoRgb {
    std::uint8_t r = 0, g = 0, b = 0;
};

// A picture in red, green, blue bytes, top row first.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    RgbImage() = default;
    // Pixels start out black. Widening before multiplying keeps the size from overflowing int.
    RgbImage(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * h * 3) {}
    DemoRgb At(int x, int y) const {
        // In a picture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 3 = 27.
        const std::size_t o = (static_cast<std::size_t>(y) * width + x) * 3;
        return {rgb[o], rgb[o + 1], rgb[o + 2]};
    }
    void Set(int x, int y, DemoRgb c) {
        const std::size_t o = (static_cast<std::size_t>(y) * width + x) * 3;
        rgb[o] = c.r;
        rgb[o + 1] = c.g;
        rgb[o + 2] = c.b;
    }
};

// A picture of palette indices, top row first.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> index;

    IndexedImage() = default;
    IndexedImage(int w, int h) : width(w), height(h), index(static_cast<std::size_t>(w) * h) {}
    std::uint8_t At(int x, int y) const { return index[static_cast<std::size_t>(y) * width + x]; }
    // The whole byte is stored; limiting values to 0..15 for 4-bit textures happens on writing.
    void Set(int x, int y, std::uint8_t v) { index[static_cast<std::size_t>(y) * width + x] = v; }
};

using ColourMap16 = std::array<DemoRgb, 16>;
