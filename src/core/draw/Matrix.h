#pragma once

#include <array>
#include <optional>

// Column-major 4 x 4 matrices with the fixed-function pipeline's conventions, so that the
// core can project points exactly as the renderer does (picking, labels, tests).
using Mat4 = std::array<double, 16>;

Mat4 IdentityMatrix();
Mat4 Multiply(const Mat4& a, const Mat4& b); // a * b
Mat4 TranslationMatrix(double x, double y, double z);
Mat4 RotationMatrix(double degrees, double x, double y, double z);
Mat4 ScaleMatrix(double x, double y, double z);
// Vertical field of view in degrees.
Mat4 PerspectiveMatrix(double fovy, double aspect, double zNear, double zFar);

struct Viewport {
    int x = 0, y = 0, width = 0, height = 0;
};

struct Projected {
    double x = 0, y = 0, z = 0; // window coordinates, y from the bottom
};

// The point through model-view, projection and viewport; none when w is 0.
std::optional<Projected> ProjectPoint(double x, double y, double z, const Mat4& modelView,
                                      const Mat4& projection, const Viewport& viewport);
// Applies the matrix to a point (w = 1), dropping w.
std::array<double, 3> TransformPoint(const Mat4& m, double x, double y, double z);
