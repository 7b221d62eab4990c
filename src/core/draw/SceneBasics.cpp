/*
 * Draws the helper shapes of the 3D view by sending lines, polygons and labels to an IDevice3D
 * under its current matrix. Functions that push the matrix pop it again before returning, but
 * colours they set stay current. The bounding box sets no colour and takes the one in force.
 */
#include "draw/SceneBasics.h"

#include "draw/Device3D.h"
#include "foundations/Format.h"

#include <cmath>

namespace {
// Adds one stroke in the local z = 0 plane; call it between Begin(Primitive::Lines) and End.
void Segment(IDevice3D& d, double x0, double y0, double x1, double y1) {
    d.Vertex(x0, y0, 0);
    d.Vertex(x1, y1, 0);
}
} // namespace

void DrawAxes(IDevice3D& d) {
    const float colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int axis = 0; axis < 3; ++axis) {
        d.Colour(colours[axis][0], colours[axis][1], colours[axis][2]);
        d.Begin(Primitive::Lines);
        d.Vertex(0, 0, 0);
        d.Vertex(axis == 0 ? 10 : 0, axis == 1 ? 10 : 0, axis == 2 ? 10 : 0);
        d.End();
        d.PushMatrix();
        // Moves the origin half a unit past the axis tip, so the strokes of the letter X span x
        // from 10.5 to 11.5.
        d.Translate(axis == 0 ? 10.5 : 0, axis == 1 ? 10.5 : 0, axis == 2 ? 10.5 : 0);
        d.Begin(Primitive::Lines);
        if (axis == 0) {
            Segment(d, 0, 1, 1, 0);
            Segment(d, 1, 1, 0, 0);
        } else if (axis == 1) {
            Segment(d, 0, 0, 0.5, 0.5);
            Segment(d, 1, 0, 0.5, 0.5);
            Segment(d, 0.5, 0.5, 0.5, 1);
        } else {
            Segment(d, 0, 0, 1, 0);
            Segment(d, 1, 0, 0, 1);
            Segment(d, 0, 1, 1, 1);
        }
        d.End();
        d.PopMatrix();
    }
}

void DrawBoundingBox(IDevice3D& d, const points3d::Bounds& b) {
    const double* lo = b.min;
    const double* hi = b.max;
    // Each bit of i picks the high or low side of one axis: i = 5 (binary 101) gives high x, low
    // y, high z.
    auto corner = [&](int i, double out[3]) {
        out[0] = (i & 1) ? hi[0] : lo[0];
        out[1] = (i & 2) ? hi[1] : lo[1];
        out[2] = (i & 4) ? hi[2] : lo[2];
    };
    d.Begin(Primitive::Lines);
    // Joins each corner to those with one more bit set, so each of the 12 edges is drawn once:
    // corner 0 starts three, corner 7 none.
    for (int i = 0; i < 8; ++i)
        for (int bit = 1; bit < 8; bit <<= 1)
            if (!(i & bit)) {
                double p[3], q[3];
                corner(i, p);
                corner(i | bit, q);
                d.Vertex(p[0], p[1], p[2]);
                d.Vertex(q[0], q[1], q[2]);
            }
    d.End();
}

void DrawNumberLabel(IDevice3D& d, double x, double y, double z, int number) {
    d.PushMatrix();
    auto w = d.Project(x, y, z);
    // Converting a non-finite or huge double to int is undefined, so such positions get no label;
    // the pop below still runs.
    if (w && std::isfinite(w->x) && std::isfinite(w->y) && std::fabs(w->x) < 1e9 &&
        std::fabs(w->y) < 1e9) {
        auto size = d.WindowSize();
        int cx = size[0] / 2, cy = size[1] / 2;
        // Truncation works on the offset from the centre, so positions on both sides round towards
        // it. With height 768, a projected y of 700 becomes 384 - 316 = 68 from the top.
        d.Label(cx + static_cast<int>(std::trunc(w->x - cx)), points3d::MirrorY(cy, w->y),
                StrFormat("%d", number));
    }
    d.PopMatrix();
}

void DrawPlaneSquare(IDevice3D& d, float a, float b, float c, float dd, float s) {
    // For a normal (a, b, c) of length 1 this is the point of the plane nearest the origin.
    double px = -dd * a, py = -dd * b, pz = -dd * c;
    d.PushMatrix();
    d.Colour(0, 0, 0);
    d.Begin(Primitive::Lines);
    d.Vertex(px, py, pz);
    d.Vertex(a + px, b + py, c + pz);
    d.End();
    d.Colour(1, 0, 0);
    // These angles turn the local x axis towards (px, py, pz), so that (r, 0, 0) lands on that
    // point and a square at x = r stands across the line to it. For the point (0, 0, 2), yaw is 90
    // degrees, pitch 0 and r is 2.
    double yaw = std::atan2(pz, px);
    double h = std::sqrt(px * px + pz * pz);
    double pitch = std::atan2(py, h);
    double r = std::sqrt(h * h + py * py);
    d.Rotate(static_cast<float>(-yaw * 180 / 3.14159265), 0, 1, 0);
    d.Rotate(static_cast<float>(pitch * 180 / 3.14159265), 0, 0, 1);
    d.Begin(Primitive::Polygon);
    d.Vertex(r, s, s);
    d.Vertex(r, s, -s);
    d.Vertex(r, -s, -s);
    d.Vertex(r, -s, s);
    d.End();
    d.PopMatrix();
}
