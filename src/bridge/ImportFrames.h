#pragma once

#include <array>

// The frames of an import: affine transforms in the game's axes, and what of them a transform
// node can hold (a move, then turns about x, y and z).
using Mat3 = std::array<std::array<double, 3>, 3>;

struct Affine {
    Mat3 m{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    std::array<double, 3> t{0, 0, 0};

    std::array<double, 3> Apply(const std::array<double, 3>& p) const {
        std::array<double, 3> r{};
        for (int i = 0; i < 3; ++i)
            r[i] = m[i][0] * p[0] + m[i][1] * p[1] + m[i][2] * p[2] + t[i];
        return r;
    }
};

Affine operator*(const Affine& a, const Affine& b);
// glTF's axes (which the importer hands every format in) to the game's (true), and back.
Affine AxisMap(bool toGame);
bool NearlyIdentity(const Mat3& m);
// The rotation nearest the linear part (Gram-Schmidt on its columns, right-handed).
Mat3 RotationOf(const Mat3& m);
// The transform node's angles, in degrees, of R = Rx(b) Ry(c) Rz(a) (it turns about x by b,
// then y by c, then z by a).
void EulerAngles(const Mat3& r, double& a, double& b, double& c);
