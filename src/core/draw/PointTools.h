#pragma once

#include "foundations/Deref.h"
#include "draw/Matrix.h"
#include "draw/ViewCamera.h"

#include <cmath>
#include <memory>

// Computations of the 3D view on a file's point table. The table is any range of points
// (objects, pointers or owning pointers) with double members m_X, m_Y, m_Z.
namespace points3d {

using ::Deref;

struct Bounds {
    double min[3] = {1.0e9, 1.0e9, 1.0e9};
    double max[3] = {-1.0e9, -1.0e9, -1.0e9};
    double Centre(int axis) const { return (min[axis] + max[axis]) / 2; }
};

template <class Points> Bounds Corners(const Points& points) {
    Bounds b;
    for (const auto& entry : points) {
        const auto& p = Deref(entry);
        const double c[3] = {p.m_X, p.m_Y, p.m_Z};
        for (int i = 0; i < 3; ++i) {
            if (c[i] < b.min[i])
                b.min[i] = c[i];
            if (c[i] > b.max[i])
                b.max[i] = c[i];
        }
    }
    return b;
}

// The view distance that fits the corners: six times the largest coordinate magnitude of
// either corner, at least 50.
inline double FitDistance(const Bounds& b) {
    double a = std::fmax(std::fabs(b.min[0]), std::fmax(std::fabs(b.min[1]), std::fabs(b.min[2])));
    double c = std::fmax(std::fabs(b.max[0]), std::fmax(std::fabs(b.max[1]), std::fabs(b.max[2])));
    double d = 6 * std::fmax(a, c);
    return d < 50.0 ? 50.0 : d;
}

// The model-view matrix of the file's frame: the view, scaled by 3, centred.
inline Mat4 FileFrame(const ViewCamera& camera, const double centre[3]) {
    Mat4 m = Multiply(camera.ViewTransform(), ScaleMatrix(3, 3, 3));
    return Multiply(m, TranslationMatrix(-centre[0], -centre[1], -centre[2]));
}

// Window position of a label or pick, from the top: the projected point mirrored about the
// centre of the client area.
inline int MirrorY(int cy, double wy) {
    return cy - static_cast<int>(std::trunc(wy - cy));
}

// Index of the point nearest to the click (x, y) on screen, the first one on a tie; -1 for an
// empty table.
template <class Points>
int PickPoint(const Points& points, const ViewCamera& camera, const double centre[3], int x,
              int y) {
    Mat4 mv = FileFrame(camera, centre);
    Mat4 proj = camera.Projection();
    Viewport vp = camera.GetViewport();
    int cy = camera.m_Height / 2;
    int best = -1;
    double bestDistance = 1.0e9;
    int i = 0;
    for (const auto& entry : points) {
        const auto& p = Deref(entry);
        auto w = ProjectPoint(p.m_X, p.m_Y, p.m_Z, mv, proj, vp);
        if (w && std::isfinite(w->x) && std::isfinite(w->y) && std::fabs(w->x) < 2e9 &&
            std::fabs(w->y) < 2e9) {
            double sx = std::trunc(w->x);
            double sy = MirrorY(cy, w->y);
            double d = std::sqrt((sx - x) * (sx - x) + (sy - y) * (sy - y));
            if (d < bestDistance) {
                bestDistance = d;
                best = i;
            }
        }
        ++i;
    }
    return best;
}

// The middle-button drag of a point; returns true when the point moved.
template <class Point> bool DragPoint(Point* point, ViewCamera& camera, int x, int y, bool ctrl) {
    bool moved = false;
    if (camera.m_MiddleDown && point) {
        float a = static_cast<float>(camera.m_MiddleLastX - x) / 100.0f;
        float b = static_cast<float>(camera.m_MiddleLastY - y) / 100.0f;
        if (ctrl) {
            point->m_Z += b;
        } else {
            point->m_Y += a;
            point->m_X += b;
        }
        moved = true;
    }
    if (camera.m_MiddleDown) {
        camera.m_MiddleLastX = x;
        camera.m_MiddleLastY = y;
    }
    return moved;
}

// "Replace X's" (axis 0), Y's (1), Z's (2): every coordinate within 0.01 of `oldValue`
// becomes `newValue`. Returns how many changed.
template <class Points>
int ReplaceCoordinate(Points& points, int axis, float oldValue, float newValue) {
    int changed = 0;
    for (auto& entry : points) {
        auto& p = Deref(entry);
        double& c = axis == 0 ? p.m_X : axis == 1 ? p.m_Y : p.m_Z;
        if (std::fabs(static_cast<float>(c) - oldValue) <= 0.01f) {
            c = newValue;
            ++changed;
        }
    }
    return changed;
}

} // namespace points3d
