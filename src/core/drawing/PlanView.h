#pragma once

#include "foundations/Deref.h"
#include "draw/Painter2D.h"
#include "drawing/TrackDrawing.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class IProfile;
class CTrk;
class CCam;

// The 2D track view's switches, kept in the profile section "Preferences".
struct PlanViewSettings {
    static constexpr const char* kSection = "Preferences";
    int showPoints = 0;
    int showLines = 0;
    int showFilled = 0;
    int showCameras = 1;
    int showObjects = 0;
    int showAxis = 1;
    int showTrackNumbers = 0;
    int showTrk = 1;
    int show3do = 0;
    int showWalls = 1;

    void Load(IProfile& profile);
    void Save(IProfile& profile) const;
    bool Set(const std::string& key, const std::string& value);
    static std::vector<std::string> Keys();
    TrackDrawOptions TrackOptions() const {
        return {showAxis != 0, showWalls != 0, showFilled != 0, showTrackNumbers != 0};
    }
};

// Plan operations on one point of a 3DO table (any type with m_X, m_Y, m_Mark).
namespace plan {
template <class P> float ScreenX(const P& p, const Painter2D& painter) {
    return static_cast<float>(painter.m_Scale) * (static_cast<float>(p.m_X) - painter.m_OffsetX);
}
template <class P> float ScreenY(const P& p, const Painter2D& painter) {
    return -static_cast<float>(painter.m_Scale) * (static_cast<float>(p.m_Y) - painter.m_OffsetY);
}
inline int TruncPixel(float v) {
    if (!(v > -2147483000.0f && v < 2147483000.0f))
        return v > 0 ? 2147483000 : -2147483000;
    return static_cast<int>(v);
}
template <class P> void DrawSquare(const P& p, Painter2D& painter) {
    if (!painter.Canvas())
        return;
    float sx = ScreenX(p, painter), sy = ScreenY(p, painter);
    painter.Canvas()->Rectangle({TruncPixel(sx - 2), TruncPixel(sy - 2)},
                                {TruncPixel(sx + 2), TruncPixel(sy + 2)});
}
template <class P> void Draw2D(const P& p, Painter2D& painter) {
    if (p.m_Mark >= 1)
        painter.SelectPointBrush();
    else
        painter.SelectBrush(Brush::Hollow());
    DrawSquare(p, painter);
}
template <class P> void Draw2DSelected(const P& p, Painter2D& painter) {
    painter.SelectBrush(Brush::StockBlack());
    DrawSquare(p, painter);
}
template <class P> bool HitTest2D(const P& p, const Painter2D& painter, int x, int y) {
    float sx = ScreenX(p, painter), sy = ScreenY(p, painter);
    return sx - 3 < x && x < sx + 3 && sy - 3 < y && y < sy + 3;
}
template <class P> void MoveTo2D(P& p, const Painter2D& painter, int x, int y) {
    const float s = static_cast<float>(painter.m_Scale);
    p.m_X = static_cast<float>(x) / s + painter.m_OffsetX;
    p.m_Y = -static_cast<float>(y) / s + painter.m_OffsetY;
}
using ::Deref;
} // namespace plan

struct PlanExtents {
    float minX = -1024, minY = -1024, maxX = 1024, maxY = 1024;
    float Larger() const { return std::fmax(maxX - minX, maxY - minY); }
};

template <class Points> PlanExtents ComputePlanExtents(const Points& points) {
    PlanExtents e;
    if (points.empty())
        return e;
    e.minX = e.minY = 10000000.0f;
    e.maxX = e.maxY = -10000000.0f;
    for (const auto& entry : points) {
        const auto& p = plan::Deref(entry);
        e.minX = std::fmin(e.minX, static_cast<float>(p.m_X));
        e.minY = std::fmin(e.minY, static_cast<float>(p.m_Y));
        e.maxX = std::fmax(e.maxX, static_cast<float>(p.m_X));
        e.maxY = std::fmax(e.maxY, static_cast<float>(p.m_Y));
    }
    return e;
}

// What the plan paint needs of the track's main 3DO, supplied by whoever holds the model.
struct PlanModel {
    // Draws the node tree in plan; null without a main 3DO.
    std::function<void(Painter2D&, bool showObjects)> drawNodes;
    // Draws the points with their marks; null without points.
    std::function<void(Painter2D&)> drawPoints;
    // Draws the selected point; null when none is selected.
    std::function<void(Painter2D&)> drawSelected;
    bool hasMain3do = false;
    bool hasPoints = false;
    double firstX = 1024, firstY = -1024;
    CTrk* trk = nullptr;
    CCam* cam = nullptr;
};

// The 2D track view without its window: painter, switches, zoom, scroll sizes, picking,
// moving and the paint.
class PlanView {
public:
    PlanView() = default;

    void ZoomIn() { m_Painter.m_Scale *= 1.2; }
    void ZoomOut() { m_Painter.m_Scale *= 0.8; }
    void ResetZoom() { m_Painter.m_Scale = Painter2D::kInitialScale; }
    // Offset from the extents; returns the scroll size (once the scaled extent at opening,
    // twice after a zoom).
    int FitToExtents(const PlanExtents& e, bool afterZoom);
    // The status bar text at client position (x, y) plus scroll position.
    std::string StatusText(int x, int y) const;

    // Picks the last point within 3 pixels; -1 (and no change) when there is none.
    template <class Points> int Pick(Points& points, int x, int y) {
        int i = 0, found = -1;
        for (auto& entry : points) {
            if (plan::HitTest2D(plan::Deref(entry), m_Painter, x, y)) {
                found = i;
                m_SelectedIndex = i;
            }
            ++i;
        }
        return found;
    }

    void Paint(ICanvas2D& canvas, const PlanModel& model);

    // Mouse handling, (x, y) being the client position plus the scroll position. Each returns
    // true when the view must be redrawn. Ctrl with the left button zooms in four times and
    // neither picks nor starts a drag; the caller refits the extents after a zoom.
    template <class Points> bool LeftButtonDown(Points* points, int x, int y, bool ctrl) {
        if (ctrl) {
            for (int i = 0; i < 4; ++i)
                ZoomIn();
            return true;
        }
        m_Drag = 1;
        if (points)
            SelectAt(*points, x, y);
        return true;
    }
    void LeftButtonUp() {
        m_Drag = 0;
        m_Selected = nullptr;
    }
    void MiddleButtonUp(bool ctrl) {
        for (int i = 0; i < (ctrl ? 4 : 1); ++i)
            ZoomOut();
    }
    // Moves the selected point while the drag is on.
    template <class Point> bool MouseMove(int x, int y) {
        if (!m_Selected || !m_Drag)
            return false;
        plan::MoveTo2D(*static_cast<Point*>(m_Selected), m_Painter, x, y);
        return true;
    }
    template <class Points> void SelectAt(Points& points, int x, int y) {
        int i = Pick(points, x, y);
        if (i >= 0)
            m_Selected = &plan::Deref(points[static_cast<std::size_t>(i)]);
    }
    // The point under the last left click, until the button is released.
    void* m_Selected = nullptr;

    Painter2D m_Painter;
    PlanViewSettings m_Settings;
    int m_Drag = 0;
    int m_SelectedIndex = 0;
};
