#pragma once

#include <array>
#include <cstdint>

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    bool operator==(const Rgb&) const = default;
};

// The built-in palette of 8-bit images and polygon colours: 255 colours and black at 255.
const std::array<Rgb, 256>& BuiltInPalette();
