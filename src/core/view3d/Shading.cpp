#include "view3d/Shading.h"

#include "view3d/ViewSettings3d.h"

#include <cmath>

namespace shading {
namespace {
// A light from above, a little in front and to the right; what faces away from it keeps
// enough light to be seen.
constexpr double kLight[3] = {0.32, -0.45, 0.83};
constexpr double kAmbient = 0.38;
} // namespace

double Brightness(double nx, double ny, double nz) {
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(len > 0) || !std::isfinite(len))
        return 1.0;
    const double l = std::sqrt(kLight[0] * kLight[0] + kLight[1] * kLight[1] + kLight[2] * kLight[2]);
    const double cosine = std::fabs(nx * kLight[0] + ny * kLight[1] + nz * kLight[2]) / (len * l);
    return kAmbient + (1 - kAmbient) * cosine;
}

bool Shades(const ViewSettings3d& s) {
    return s.shadePolygons != 0 && s.CurrentViewType != 0;
}

TextureStyle StyleOf(const ViewSettings3d& s) {
    return {Shades(s) && s.showTextures != 0, s.smoothTextures != 0};
}
} // namespace shading
