/*
 * Converts world coordinates to whole screen pixels and forwards the shapes to the canvas. Without
 * a canvas nothing is drawn, yet the selected pen and brush are still remembered.
 */
#include "draw/Painter2D.h"

#include <cmath>

namespace {
int Trunc(double v) {
    // Casting an out-of-range double to int is undefined, so such values are clamped. The negated
    // test also catches NaN, which becomes -2147483647.
    if (!(v > -2147483648.0 && v < 2147483647.0))
        return v > 0 ? 2147483647 : -2147483647; // far off screen, or not a number
    return static_cast<int>(v);
}
} // namespace

ScreenPoint Painter2D::ToScreen(double x, double y) const {
    return {Trunc(ScreenX(x)), Trunc(ScreenY(y))};
}

void Painter2D::Line(double x0, double y0, double x1, double y1) {
    if (m_Canvas)
        m_Canvas->Line(ToScreen(x0, y0), ToScreen(x1, y1));
}

void Painter2D::Rectangle(double x0, double y0, double x1, double y1) {
    if (m_Canvas)
        m_Canvas->Rectangle(ToScreen(x0, y0), ToScreen(x1, y1));
}

void Painter2D::Quadrilateral(const double (&xy)[8]) {
    if (!m_Canvas)
        return;
    std::vector<ScreenPoint> points;
    // The array holds four x, y pairs in corner order.
    for (int i = 0; i < 4; ++i)
        points.push_back(ToScreen(xy[2 * i], xy[2 * i + 1]));
    m_Canvas->Polygon(points);
}

void Painter2D::Arc(double sx, double sy, double ex, double ey, double mx, double my, double,
                    double d, double r) {
    if (!m_Canvas)
        return;
    ScreenPoint s = ToScreen(sx, sy);
    ScreenPoint e = ToScreen(ex, ey);
    ScreenPoint m = ToScreen(mx, my);
    double w = r * m_Scale;
    // A radius under one pixel, such as 0.6, truncates to 0 and is skipped, as are equal end
    // pixels and a zero d, which gives no turn direction.
    if (Trunc(w) == 0 || s == e || d == 0)
        return;
    // The radius may be negative, but the bounding box needs its size.
    double aw = std::fabs(w);
    ScreenPoint topLeft{Trunc(m.x - aw), Trunc(m.y - aw)};
    ScreenPoint bottomRight{Trunc(m.x + aw), Trunc(m.y + aw)};
    // A NaN radius passes the earlier test and makes both corners equal, so it stops here.
    if (topLeft.x == bottomRight.x)
        return;
    // A left turn runs counter-clockwise from S to E; a right turn the other way round.
    if (d > 0)
        m_Canvas->Arc(topLeft, bottomRight, s, e);
    else
        m_Canvas->Arc(topLeft, bottomRight, e, s);
}

void Painter2D::Text(double x, double y, const std::string& text) {
    if (m_Canvas)
        m_Canvas->Text(ToScreen(x, y), text);
}

void Painter2D::Icon(int resource, double x, double y) {
    if (m_Canvas)
        m_Canvas->Icon(resource, ToScreen(x, y));
}

Pen Painter2D::SelectPen(const Pen& pen) {
    // The previous pen is returned so a caller can select it again afterwards.
    Pen previous = m_Pen;
    m_Pen = pen;
    if (m_Canvas)
        m_Canvas->SetPen(pen);
    return previous;
}

Brush Painter2D::SelectBrush(const Brush& brush) {
    // Works like SelectPen: callers restore the old brush by passing back the result.
    Brush previous = m_Brush;
    m_Brush = brush;
    if (m_Canvas)
        m_Canvas->SetBrush(brush);
    return previous;
}
