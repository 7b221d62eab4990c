#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>

#include <cstdint>
#include <vector>

class QPainter;

// The pixels a small shape covers, relative to its anchor, as the painter draws it without
// smoothing with a solid pen of the given width and a flat cap. The rasteriser is the same for
// a shape moved by whole pixels, so one drawing on a scratch image serves every place.
struct ShapePixels {
    std::vector<QPoint> pen;   // in the pen's colour
    std::vector<QPoint> brush; // in the brush's colour (rectangles with a brush only)
};
// A line from (0, 0) to (dx, dy).
const ShapePixels& LinePixels(int dx, int dy, int penWidth);
// A rectangle drawn as QPainter::drawRect(QRect(0, 0, width, height)), filled or hollow.
const ShapePixels& RectanglePixels(int width, int height, int penWidth, bool filled);
// Shapes whose pixels are kept: larger ones are drawn by the painter itself.
constexpr int kMaxShapeSpan = 16;
constexpr int kMaxShapePen = 4;

// Opaque shapes of one colour, drawn without smoothing, cover the same pixels in any order and
// however often each is drawn. A run gathers their pixels and fills each row of them once at
// the end: a plan at a small zoom draws millions of lines a pixel or two long, and the
// painter's cost is per shape far more than per pixel. Whatever is drawn in another colour,
// or blended, must wait for Flush.
class OneColourRun {
public:
    explicit OneColourRun(QPainter& painter) : m_Painter(painter) {}
    OneColourRun(const OneColourRun&) = delete;
    OneColourRun& operator=(const OneColourRun&) = delete;

    // Adds the pixels at `at` (the painter's coordinates) in `colour`, after flushing a run of
    // another colour. False when the painter's state or the place does not allow it: the caller
    // then draws the shape itself.
    bool Add(const std::vector<QPoint>& pixels, QPoint at, QRgb colour);
    // Whether pixels of `colour` may be drawn straight onto the painter now (the run is empty,
    // or of that colour).
    bool Accepts(QRgb colour) const { return m_Pixels.empty() || colour == m_Colour; }
    void Flush();

private:
    // A raster device, no smoothing, opaque source-over, moved by whole pixels only.
    bool Ready();

    QPainter& m_Painter;
    QRgb m_Colour = 0;
    QPoint m_Offset; // the painter's translation
    int m_Width = 0, m_Height = 0;
    std::vector<std::uint8_t> m_Mask;   // one byte per device pixel, set once covered
    std::vector<std::uint32_t> m_Pixels; // the covered ones, by row-major index
};
