#pragma once

// The one mapping between the game's frame and the frame of glTF (and of the files made from
// it), used by export and import alike.
//
// The game: metres, x and y on the ground (the plan view's right and up), z up; right-handed.
// glTF:     metres, X right, Y up, Z towards the viewer; right-handed.
//
//     glTF (X, Y, Z) = game (x, z, -y)        game (x, y, z) = glTF (X, -Z, Y)
//
// A quarter turn about the x axis: lengths, angles and the winding of polygons are kept, so a
// polygon's front stays its front. A tool that shows glTF with Z up (Blender) turns it back,
// and shows the game's own coordinates. Points of a 3DO file are metres already (fixed-point
// values are divided by 19685 when read), like the TRK geometry's, so both come out at the
// same place without a scale.

#include "draw/Matrix.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace bridge {

using Vec3 = std::array<double, 3>;
// Column-major, as glTF stores a node's matrix: element (row r, column c) at [c * 4 + r]; the
// core's matrices, whose arithmetic the bridge uses.
using Mat4 = ::Mat4;
using ::Multiply;

constexpr Vec3 GameToGltf(const Vec3& p) {
    return {p[0], p[2], -p[1]};
}
constexpr Vec3 GltfToGame(const Vec3& p) {
    return {p[0], -p[2], p[1]};
}

// The mapping as a matrix, and its inverse (its transpose).
constexpr Mat4 kGameToGltf{1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1};
constexpr Mat4 kGltfToGame{1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1};

// A transform of the game's frame as seen in glTF's, and back: conjugation by the mapping, so
// that mapping a point after the transform equals transforming the mapped point.
inline Mat4 GameMatrixToGltf(const Mat4& m) {
    return Multiply(Multiply(kGameToGltf, m), kGltfToGame);
}
inline Mat4 GltfMatrixToGame(const Mat4& m) {
    return Multiply(Multiply(kGltfToGame, m), kGameToGltf);
}

// Colours. The game's colour bytes are what the screen shows (sRGB); glTF's colour factors and
// vertex colours are linear. The bytes go out converted and come back rounded to the byte.
inline double ByteToLinear(std::uint8_t byte) {
    const double c = byte / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
inline std::uint8_t LinearToByte(double linear) {
    const double l = linear < 0 ? 0 : linear > 1 ? 1 : linear;
    const double c = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(c * 255.0));
}

} // namespace bridge
