#pragma once

#include "draw/Painter2D.h"

// Choosing colours that show on the background a view actually has. The drawings' own
// colours are chosen for white paper.

// How bright a colour looks, 0 (black) to 1 (white); components 0 to 1.
float Luminance(float r, float g, float b);
float Luminance(const RgbColour& c);
// Light enough for the drawings' colours as they are.
bool IsLightBackground(const RgbColour& background);

// The colour to draw on `background`: as it is on a light background; on a dark one its
// lightness turned round (black becomes white, a light grey a dark one, the hue kept), and
// then made lighter still if it would not stand out by kMinContrast.
constexpr float kMinContrast = 0.3f;
RgbColour ShownOn(const RgbColour& colour, const RgbColour& background);

// A canvas that draws on another with every pen and brush colour ShownOn the background:
// what a plan drawn for white paper draws on a window of the desktop's palette.
class ContrastCanvas2D : public ICanvas2D {
public:
    // Starts with the surface's stock pen, black, shown on the background.
    ContrastCanvas2D(ICanvas2D& inner, RgbColour background);

    void SetPen(const Pen& pen) override;
    void SetBrush(const Brush& brush) override;
    void Line(ScreenPoint from, ScreenPoint to) override { m_Inner.Line(from, to); }
    void Rectangle(ScreenPoint a, ScreenPoint b) override { m_Inner.Rectangle(a, b); }
    void Polygon(const std::vector<ScreenPoint>& points) override { m_Inner.Polygon(points); }
    void Arc(ScreenPoint topLeft, ScreenPoint bottomRight, ScreenPoint start,
             ScreenPoint end) override {
        m_Inner.Arc(topLeft, bottomRight, start, end);
    }
    void Text(ScreenPoint at, const std::string& text) override { m_Inner.Text(at, text); }
    void Icon(int resource, ScreenPoint at) override { m_Inner.Icon(resource, at); }

private:
    // The last colour asked for and what it became: pens change far more often than colours.
    RgbColour Shown(const RgbColour& colour);

    ICanvas2D& m_Inner;
    RgbColour m_Background;
    RgbColour m_Asked{-1, -1, -1};
    RgbColour m_Given;
};
