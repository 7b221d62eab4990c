#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct SurfaceColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const SurfaceColour&) const = default;
};

// Name and fill colour of a wall's Surface value. Two whole values are known beyond the
// 11-bit codes, so they are matched before the code is taken.
std::string SurfaceName(std::int32_t surface);
std::optional<SurfaceColour> SurfaceFill(std::int32_t surface);
