#pragma once

#include "draw/Device3D.h"

#include <array>

struct ViewSettings3d;

// The editor's light: one direction, from above and in front, fixed to the object so that a
// turned object shows its sides by their light.
namespace shading {

// The brightness (0-1) of a face with this normal, either way round: faces of a 3DO have no
// dependable front.
double Brightness(double nx, double ny, double nz);
// The normal of a polygon's points by Newell's sum; zero for fewer than three or a
// degenerate polygon.
template <class PointOf>
std::array<double, 3> PolygonNormal(int count, PointOf&& point) {
    std::array<double, 3> n = {0, 0, 0};
    for (int i = 0; i < count; ++i) {
        const auto* a = point(i);
        const auto* b = point((i + 1) % count);
        if (!a || !b)
            continue;
        n[0] += (a->m_Y - b->m_Y) * (a->m_Z + b->m_Z);
        n[1] += (a->m_Z - b->m_Z) * (a->m_X + b->m_X);
        n[2] += (a->m_X - b->m_X) * (a->m_Y + b->m_Y);
    }
    return n;
}
// Whether the walk shades polygons with these settings: filled, textured or outlined modes.
bool Shades(const ViewSettings3d& settings);
// How a device shows textures with these settings.
TextureStyle StyleOf(const ViewSettings3d& settings);

} // namespace shading
