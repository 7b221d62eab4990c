#pragma once

#include "model3do/Polygons.h"

#include <array>
#include <cstdint>

// The texture coordinate (u, v; v from the picture's top row) of corner k of a polygon: its
// own values, in texels in a variant 1 file (so divided by the picture's w x h); without
// values, the corners of the whole picture in turn, the fourth for any after it.
inline std::array<float, 2> CornerUv(const NodePolygon& p, std::int64_t k, bool variant1, int w,
                                     int h) {
    if (p.U() && p.V()) {
        float u = p.U()[k];
        float v = p.V()[k];
        if (variant1) {
            u /= static_cast<float>(w);
            v /= static_cast<float>(h);
        }
        return {u, v};
    }
    static const float kCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const auto& c = kCorners[k < 3 ? k : 3];
    return {c[0], c[1]};
}
