#pragma once

#include "draw/Painter2D.h"
#include "render/OneColourRun.h"

class QPainter;

// The 2D canvas on a QPainter (an image or a widget). Small opaque shapes of one colour are
// gathered and filled at once (OneColourRun), at the latest as the canvas ends: end it before
// drawing on the painter directly or changing its state.
class QtCanvas2D : public ICanvas2D {
public:
    explicit QtCanvas2D(QPainter& painter);
    ~QtCanvas2D() override;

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
    // Before the painter draws a shape in the pen itself: one the canvas chose, in the run's
    // colour, may go straight on; anything else waits for the run's pixels.
    void BeforeDrawingInPen() {
        if (!m_PenSolid || !m_Run.Accepts(m_PenColour))
            m_Run.Flush();
    }

    QPainter& m_Painter;
    OneColourRun m_Run;
    bool m_PenSolid = false; // a pen the canvas chose; the painter's own is drawn as it is
    int m_PenWidth = 1;
    QRgb m_PenColour = 0xff000000;
    bool m_BrushKnown = false; // none, or solid and opaque
    bool m_BrushSolid = false;
    QRgb m_BrushColour = 0xff000000;
    bool m_HaveLine = false;
    bool m_LightIcons = false;
    int m_Ascent = -1; // of the canvas's font, once a text needs it
    ScreenPoint m_LineFrom, m_LineTo;
};

// Writes the labels of a 3D frame (top-left corners), black unless another colour shows
// better on the frame's background.
void DrawLabels(QPainter& painter, const std::vector<std::pair<ScreenPoint, std::string>>& labels,
                RgbColour colour = {0, 0, 0});
