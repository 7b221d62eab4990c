#include "render/QtCanvas2D.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>

namespace {
QColor ToQt(const RgbColour& c) {
    return QColor(c.red, c.green, c.blue);
}

QFont SystemFont() {
    QFont font("DejaVu Sans");
    font.setPixelSize(12);
    return font;
}

// Counter-clockwise angle on the screen, in 1/16 degree, of the ray from the centre.
double ScreenAngle(double cx, double cy, ScreenPoint p) {
    return std::atan2(-(p.y - cy), p.x - cx) * 180.0 / M_PI;
}
} // namespace

QtCanvas2D::QtCanvas2D(QPainter& painter) : m_Painter(painter), m_Run(painter) {
    m_Painter.setFont(SystemFont());
    m_Painter.setBackgroundMode(Qt::TransparentMode);
    // Until the canvas is given a brush, rectangles are filled with the painter's own.
    const QBrush& brush = m_Painter.brush();
    m_BrushSolid = brush.style() == Qt::SolidPattern;
    m_BrushColour = brush.color().rgba();
    m_BrushKnown = brush.style() == Qt::NoBrush || (m_BrushSolid && brush.color().alpha() == 255);
}

QtCanvas2D::~QtCanvas2D() {
    m_Run.Flush();
}

void QtCanvas2D::SetPen(const Pen& pen) {
    ForgetLine();
    if (pen.style == Pen::Style::Null) {
        m_PenSolid = false;
        m_Painter.setPen(Qt::NoPen);
        return;
    }
    const QColor colour = ToQt(pen.colour);
    QPen p(colour);
    p.setWidth(pen.width);
    p.setCapStyle(Qt::FlatCap);
    m_Painter.setPen(p);
    m_PenSolid = true;
    m_PenWidth = pen.width;
    m_PenColour = colour.rgba();
}

void QtCanvas2D::SetBrush(const Brush& brush) {
    ForgetLine();
    // The plan sets the same brush at every section; a painter's brush is made anew each time.
    const bool solid = brush.style != Brush::Style::Hollow;
    if (m_BrushKnown && solid == m_BrushSolid &&
        (!solid || ToQt(brush.colour).rgba() == m_BrushColour))
        return;
    m_BrushKnown = true;
    m_BrushSolid = brush.style != Brush::Style::Hollow;
    if (!m_BrushSolid) {
        m_Painter.setBrush(Qt::NoBrush);
        return;
    }
    const QColor colour = ToQt(brush.colour);
    m_Painter.setBrush(colour);
    m_BrushColour = colour.rgba();
}

void QtCanvas2D::Line(ScreenPoint from, ScreenPoint to) {
    // The plan's short sections give the same wall-to-centre line over and over; drawn again
    // at once with the same opaque pen and no blending of edges, it changes no pixel.
    if (m_HaveLine && from == m_LineFrom && to == m_LineTo &&
        !m_Painter.testRenderHint(QPainter::Antialiasing))
        return;
    m_HaveLine = true;
    m_LineFrom = from;
    m_LineTo = to;
    const int dx = to.x - from.x, dy = to.y - from.y;
    if (m_PenSolid && m_PenWidth >= 1 && m_PenWidth <= kMaxShapePen && std::abs(dx) <= kMaxShapeSpan &&
        std::abs(dy) <= kMaxShapeSpan &&
        m_Run.Add(LinePixels(dx, dy, m_PenWidth).pen, QPoint(from.x, from.y), m_PenColour))
        return;
    BeforeDrawingInPen();
    m_Painter.drawLine(from.x, from.y, to.x, to.y);
}

void QtCanvas2D::Rectangle(ScreenPoint a, ScreenPoint b) {
    ForgetLine();
    // As the window system draws it: the right and bottom edges lie just inside the corners.
    // A painter strokes one pixel beyond the rectangle's size.
    QRect r = QRect(QPoint(a.x, a.y), QPoint(b.x, b.y)).normalized();
    const QRect drawn(r.topLeft(), QSize(std::max(r.width() - 2, 0), std::max(r.height() - 2, 0)));
    if (m_PenSolid && m_BrushKnown && m_PenWidth >= 1 && m_PenWidth <= kMaxShapePen &&
        drawn.width() <= kMaxShapeSpan && drawn.height() <= kMaxShapeSpan) {
        // Small enough for the pen to cover it, or filled in the pen's colour: one colour.
        const ShapePixels& shape =
            RectanglePixels(drawn.width(), drawn.height(), m_PenWidth, m_BrushSolid);
        if ((shape.brush.empty() || m_BrushColour == m_PenColour) &&
            m_Run.Add(shape.pen, drawn.topLeft(), m_PenColour)) {
            m_Run.Add(shape.brush, drawn.topLeft(), m_PenColour);
            return;
        }
    }
    if (m_BrushKnown && (!m_BrushSolid || m_BrushColour == m_PenColour))
        BeforeDrawingInPen();
    else
        m_Run.Flush();
    m_Painter.drawRect(drawn);
}

void QtCanvas2D::Polygon(const std::vector<ScreenPoint>& points) {
    ForgetLine();
    m_Run.Flush();
    QPolygon poly;
    for (const ScreenPoint& p : points)
        poly << QPoint(p.x, p.y);
    m_Painter.drawPolygon(poly);
}

void QtCanvas2D::Arc(ScreenPoint topLeft, ScreenPoint bottomRight, ScreenPoint start,
                     ScreenPoint end) {
    ForgetLine();
    BeforeDrawingInPen();
    QRectF box(QPointF(topLeft.x, topLeft.y), QPointF(bottomRight.x, bottomRight.y));
    box = box.normalized();
    double cx = box.center().x(), cy = box.center().y();
    double a0 = ScreenAngle(cx, cy, start);
    double a1 = ScreenAngle(cx, cy, end);
    double span = a1 - a0;
    while (span <= 0)
        span += 360;
    m_Painter.drawArc(box, static_cast<int>(std::lround(a0 * 16)),
                      static_cast<int>(std::lround(span * 16)));
}

void QtCanvas2D::Text(ScreenPoint at, const std::string& text) {
    ForgetLine();
    m_Run.Flush(); // its edges are blended with what lies under them
    // The canvas set the font as it began and nothing else sets one on its painter.
    if (m_Ascent < 0)
        m_Ascent = QFontMetrics(m_Painter.font()).ascent();
    m_Painter.drawText(at.x, at.y + m_Ascent, QString::fromStdString(text));
}

void QtCanvas2D::Icon(int resource, ScreenPoint at) {
    ForgetLine();
    m_Run.Flush();
    // The editor's bitmaps are not part of the tool; a dark 16 x 15 glyph takes their place,
    // ANDed onto the picture as they would be.
    // Only these three change: a whole save and restore of the painter, for each of the
    // thousands of cameras of a big track, cost more than drawing the icon.
    const QPainter::CompositionMode mode = m_Painter.compositionMode();
    const QPen pen = m_Painter.pen();
    const QBrush brush = m_Painter.brush();
    m_Painter.setCompositionMode(m_LightIcons ? QPainter::RasterOp_SourceOrDestination
                                              : QPainter::RasterOp_SourceAndDestination);
    m_Painter.setPen(Qt::NoPen);
    m_Painter.setBrush(m_LightIcons ? QColor(191, 191, 191) : QColor(64, 64, 64));
    if (resource == 136) { // camera: body and lens
        m_Painter.drawRect(at.x + 1, at.y + 4, 10, 8);
        m_Painter.drawRect(at.x + 11, at.y + 6, 4, 4);
    } else {
        m_Painter.drawRect(at.x + 2, at.y + 2, 12, 11);
    }
    m_Painter.setPen(pen);
    m_Painter.setBrush(brush);
    m_Painter.setCompositionMode(mode);
}

void DrawLabels(QPainter& painter, const std::vector<std::pair<ScreenPoint, std::string>>& labels,
                RgbColour colour) {
    painter.setFont(SystemFont());
    painter.setPen(ToQt(colour));
    QFontMetrics metrics(painter.font());
    for (const auto& [at, text] : labels)
        painter.drawText(at.x, at.y + metrics.ascent(), QString::fromStdString(text));
}
