#pragma once

#include "draw/Painter2D.h"

class QPainter;

// The 2D canvas on a QPainter (an image or a widget).
class QtCanvas2D : public ICanvas2D {
public:
    explicit QtCanvas2D(QPainter& painter);

    void SetPen(const Pen& pen) override;
    void SetBrush(const Brush& brush) override;
    void Line(ScreenPoint from, ScreenPoint to) override;
    void Rectangle(ScreenPoint a, ScreenPoint b) override;
    void Polygon(const std::vector<ScreenPoint>& points) override;
    void Arc(ScreenPoint topLeft, ScreenPoint bottomRight, ScreenPoint start,
             ScreenPoint end) override;
    void Text(ScreenPoint at, const std::string& text) override;
    void Icon(int resource, ScreenPoint at) override;
    // On a dark surface the glyph is ORed on in a light grey, as the AND of a dark one shows on
    // a light surface.
    void SetLightIcons(bool on) { m_LightIcons = on; }

private:
    // Forgets the last line: anything drawn after it may lie under a repeat of it.
    void ForgetLine() { m_HaveLine = false; }

    QPainter& m_Painter;
    bool m_HaveLine = false;
    bool m_LightIcons = false;
    ScreenPoint m_LineFrom, m_LineTo;
};

// Writes the labels of a 3D frame (top-left corners), black unless another colour shows
// better on the frame's background.
void DrawLabels(QPainter& painter, const std::vector<std::pair<ScreenPoint, std::string>>& labels,
                RgbColour colour = {0, 0, 0});
