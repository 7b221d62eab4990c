#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbColour {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const RgbColour&) const = default;
};

struct Pen {
    enum class Style { Solid, Null };
    Style style = Style::Solid;
    int width = 1;
    RgbColour colour;
    bool operator==(const Pen&) const = default;
    static Pen Solid(int width, RgbColour colour) { return {Style::Solid, width, colour}; }
    static Pen StockBlack() { return Solid(1, {0, 0, 0}); }
};

struct Brush {
    enum class Style { Solid, Hollow };
    Style style = Style::Hollow;
    RgbColour colour;
    bool operator==(const Brush&) const = default;
    static Brush Solid(RgbColour colour) { return {Style::Solid, colour}; }
    static Brush Hollow() { return {Style::Hollow, {}}; }
    static Brush StockBlack() { return Solid({0, 0, 0}); }
};

struct ScreenPoint {
    int x = 0;
    int y = 0;
    bool operator==(const ScreenPoint&) const = default;
};

// A 2D surface in device pixels (y down), with a current pen and brush. The render library
// draws it with a painter onto an image; tests record it.
class ICanvas2D {
public:
    virtual ~ICanvas2D() = default;
    virtual void SetPen(const Pen& pen) = 0;
    virtual void SetBrush(const Brush& brush) = 0;
    virtual void Line(ScreenPoint from, ScreenPoint to) = 0;
    // Outline with the pen, inside with the brush.
    virtual void Rectangle(ScreenPoint a, ScreenPoint b) = 0;
    virtual void Polygon(const std::vector<ScreenPoint>& points) = 0;
    // The part of the ellipse inside the box that runs counter-clockwise (as seen on the
    // screen) from the ray through `start` to the ray through `end`, both rays from its centre.
    virtual void Arc(ScreenPoint topLeft, ScreenPoint bottomRight, ScreenPoint start,
                     ScreenPoint end) = 0;
    // Variable-width system font, transparent background, top-left corner at the point.
    virtual void Text(ScreenPoint at, const std::string& text) = 0;
    // 16 x 15 pixels of a bitmap resource ANDed onto the surface, top-left at the point.
    virtual void Icon(int resource, ScreenPoint at) = 0;
};

// The plan drawing surface: world metres in, device pixels out. Screen x = scale * (x - ox),
// screen y = -scale * (y - oy), truncated toward zero.
class Painter2D {
public:
    static constexpr double kInitialScale = 0.2;

    explicit Painter2D(ICanvas2D* canvas = nullptr) : m_Canvas(canvas) {}

    void SetCanvas(ICanvas2D* canvas) { m_Canvas = canvas; }
    ICanvas2D* Canvas() const { return m_Canvas; }

    double ScreenX(double x) const { return m_Scale * (x - m_OffsetX); }
    double ScreenY(double y) const { return -m_Scale * (y - m_OffsetY); }
    ScreenPoint ToScreen(double x, double y) const;

    void Line(double x0, double y0, double x1, double y1);
    void Rectangle(double x0, double y0, double x1, double y1);
    void Quadrilateral(const double (&xy)[8]);
    // Circular arc about (mx, my) of radius r from S to E; `d` is the signed turn (length x
    // curvature) that tells which way the track runs.
    void Arc(double sx, double sy, double ex, double ey, double mx, double my, double a, double d,
             double r);
    void Text(double x, double y, const std::string& text);
    void Icon(int resource, double x, double y);
    void SelectDefaultPen() { SelectPen(m_DefaultPen); }
    void SelectPointBrush() { SelectBrush(m_PointBrush); }
    // Makes the pen (brush) current and returns the previous one.
    Pen SelectPen(const Pen& pen);
    Brush SelectBrush(const Brush& brush);
    const Pen& CurrentPen() const { return m_Pen; }
    const Brush& CurrentBrush() const { return m_Brush; }

    Brush m_PointBrush = Brush::Solid({255, 0, 0});
    Pen m_DefaultPen = Pen::Solid(1, {192, 192, 192});
    double m_Scale = kInitialScale;
    float m_OffsetX = 0;
    float m_OffsetY = 0;

private:
    ICanvas2D* m_Canvas;
    Pen m_Pen = Pen::StockBlack();
    Brush m_Brush = Brush::Solid({255, 255, 255});
};
