/*
 * Builds the usual transform matrices and carries points through them on the CPU. Element (row,
 * column) is stored at column * 4 + row, so a translation sits in elements 12 to 14. Points are
 * column vectors: in Multiply(a, b), b acts on the point first.
 */
#include "draw/Matrix.h"

#include <cmath>

Mat4 IdentityMatrix() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

Mat4 Multiply(const Mat4& a, const Mat4& b) {
    // The result is a separate matrix, so the inputs stay intact while they are read.
    Mat4 r{};
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            double s = 0;
            for (int k = 0; k < 4; ++k)
                s += a[k * 4 + row] * b[c * 4 + k];
            r[c * 4 + row] = s;
        }
    return r;
}

Mat4 TranslationMatrix(double x, double y, double z) {
    Mat4 m = IdentityMatrix();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

Mat4 RotationMatrix(double degrees, double x, double y, double z) {
    double len = std::sqrt(x * x + y * y + z * z);
    // A zero axis has no direction and would divide by zero; it gives no rotation.
    if (len == 0)
        return IdentityMatrix();
    x /= len;
    y /= len;
    z /= len;
    double a = degrees * M_PI / 180.0;
    double c = std::cos(a), s = std::sin(a), t = 1 - c;
    Mat4 m = IdentityMatrix();
    m[0] = x * x * t + c;
    m[1] = y * x * t + z * s;
    m[2] = x * z * t - y * s;
    m[4] = x * y * t - z * s;
    m[5] = y * y * t + c;
    m[6] = y * z * t + x * s;
    m[8] = x * z * t + y * s;
    m[9] = y * z * t - x * s;
    m[10] = z * z * t + c;
    return m;
}

Mat4 ScaleMatrix(double x, double y, double z) {
    Mat4 m = IdentityMatrix();
    m[0] = x;
    m[5] = y;
    m[10] = z;
    return m;
}

Mat4 PerspectiveMatrix(double fovy, double aspect, double zNear, double zFar) {
    // Dividing by 360 halves the angle and converts it to radians: 90 degrees gives tan(45) = 1,
    // so f is 1.
    double f = 1.0 / std::tan(fovy * M_PI / 360.0);
    Mat4 m{};
    m[0] = aspect != 0 ? f / aspect : f;
    m[5] = f;
    // Maps depth to -1 at the near plane and 1 at the far plane. With zNear 1 and zFar 3, m[10] is
    // -2 and m[14] is -3: z = -1 gives -1 / 1, and z = -3 gives 3 / 3.
    m[10] = (zFar + zNear) / (zNear - zFar);
    m[11] = -1;
    m[14] = 2 * zFar * zNear / (zNear - zFar);
    return m;
}

std::array<double, 3> TransformPoint(const Mat4& m, double x, double y, double z) {
    return {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
            m[2] * x + m[6] * y + m[10] * z + m[14]};
}

std::optional<Projected> ProjectPoint(double x, double y, double z, const Mat4& modelView,
                                      const Mat4& projection, const Viewport& viewport) {
    double in[4] = {x, y, z, 1};
    double eye[4], clip[4];
    for (int r = 0; r < 4; ++r)
        eye[r] = modelView[r] * in[0] + modelView[4 + r] * in[1] + modelView[8 + r] * in[2] +
                 modelView[12 + r] * in[3];
    for (int r = 0; r < 4; ++r)
        clip[r] = projection[r] * eye[0] + projection[4 + r] * eye[1] + projection[8 + r] * eye[2] +
                  projection[12 + r] * eye[3];
    // Tested before the perspective divide. A negative w still gives a result, so points behind
    // the eye are not rejected here.
    if (clip[3] == 0)
        return std::nullopt;
    double nx = clip[0] / clip[3], ny = clip[1] / clip[3], nz = clip[2] / clip[3];
    // Moves -1..1 to the viewport: nx = 0 with x 0 and width 800 lands at 400.
    return Projected{viewport.x + (1 + nx) * viewport.width / 2,
                     viewport.y + (1 + ny) * viewport.height / 2, (1 + nz) / 2};
}
