/*
 * Does the frame arithmetic on affine transforms: composes them, expresses the axis mapping as
 * one, and reduces a matrix to a rotation and then to angles in degrees. EulerAngles expects a
 * pure rotation, such as RotationOf returns.
 */
#include "bridge/ImportFrames.h"

#include "bridge/AxisMapping.h"

#include <algorithm>
#include <cmath>

// The product applies `b` first: its shift goes through `a`'s matrix before `a`'s own shift is
// added.
Affine operator*(const Affine& a, const Affine& b) {
    Affine r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = a.m[i][0] * b.m[0][j] + a.m[i][1] * b.m[1][j] + a.m[i][2] * b.m[2][j];
        r.t[i] = a.m[i][0] * b.t[0] + a.m[i][1] * b.t[1] + a.m[i][2] * b.t[2] + a.t[i];
    }
    return r;
}

Affine AxisMap(bool toGame) {
    const bridge::Mat4& m = toGame ? bridge::kGltfToGame : bridge::kGameToGltf;
    Affine a;
    // The source is column-major, hence `c * 4 + r`; the mapping has no shift to copy.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            a.m[r][c] = m[c * 4 + r];
    return a;
}

bool NearlyIdentity(const Mat3& m) {
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (std::abs(m[i][j] - (i == j ? 1.0 : 0.0)) > 1e-9)
                return false;
    return true;
}

// Gram-Schmidt on the columns, which drops scale and shear. If either of the first two comes out
// with zero length, the result is the identity.
Mat3 RotationOf(const Mat3& m) {
    std::array<std::array<double, 3>, 3> c{};
    for (int j = 0; j < 3; ++j)
        c[j] = {m[0][j], m[1][j], m[2][j]};
    auto dot = [](const auto& a, const auto& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    auto normalise = [&](auto& a) {
        const double l = std::sqrt(dot(a, a));
        if (l > 0)
            for (double& v : a)
                v /= l;
        return l > 0;
    };
    Mat3 r{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    if (!normalise(c[0]))
        return r;
    const double d01 = dot(c[0], c[1]);
    for (int i = 0; i < 3; ++i)
        c[1][i] -= d01 * c[0][i];
    if (!normalise(c[1]))
        return r;
    // The third column follows from the first two, so a mirror stays in the rest.
    c[2] = {c[0][1] * c[1][2] - c[0][2] * c[1][1], c[0][2] * c[1][0] - c[0][0] * c[1][2],
            c[0][0] * c[1][1] - c[0][1] * c[1][0]};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = c[j][i];
    return r;
}

// Solves r = Rx(b) * Ry(c) * Rz(a), where r[0][2] is the sine of c.
void EulerAngles(const Mat3& r, double& a, double& b, double& c) {
    constexpr double kDegrees = 180.0 / 3.14159265358979323846;
    // Rounding can push the sine just past 1, where asin gives NaN.
    const double s = std::clamp(r[0][2], -1.0, 1.0);
    c = std::asin(s);
    if (std::abs(s) < 1 - 1e-12) {
        b = std::atan2(-r[1][2], r[2][2]);
        a = std::atan2(-r[0][1], r[0][0]);
    } else {
        // With c at 90 or -90 degrees, a and b turn about the same axis, so b takes the whole
        // turn.
        a = 0;
        b = std::atan2(r[2][1], r[1][1]);
    }
    a *= kDegrees;
    b *= kDegrees;
    c *= kDegrees;
}
