/*
 * Speeds up the drawing of many small shapes by working with the pixels they cover. LinePixels and
 * RectanglePixels draw a shape once on a scratch image and keep its pixel offsets for the thread's
 * later calls. OneColourRun::Add places such offsets on the device and marks them in a mask, and
 * Flush fills the gathered pixels as horizontal strips. The painter's state is checked only when a
 * run starts, so it must stay unchanged until Flush, and the caller must flush before the painter
 * goes away.
 */
#include "render/OneColourRun.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

namespace {
// Room for the largest shape in any direction from the centre: 2 * (16 + 4) + 8 = 48 pixels a
// side, with the anchor at 24.
constexpr int kScratchSize = 2 * (kMaxShapeSpan + kMaxShapePen) + 8;
constexpr int kOrigin = kScratchSize / 2;

// Draws the shape once on a white scratch image, the pen black and the brush red, and reads
// back what changed.
template <typename Draw>
ShapePixels Capture(int penWidth, bool filled, Draw draw) {
    QImage image(kScratchSize, kScratchSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QPen pen(QColor(0, 0, 0));
        pen.setWidth(penWidth);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        if (filled)
            painter.setBrush(QColor(255, 0, 0));
        draw(painter);
    }
    ShapePixels shape;
    for (int y = 0; y < kScratchSize; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < kScratchSize; ++x) {
            // The mask drops the unused top byte of RGB32, leaving black as 0 and red as 0xff0000;
            // white is background and is skipped.
            const QRgb c = row[x] & 0xffffff;
            if (c == 0)
                shape.pen.emplace_back(x - kOrigin, y - kOrigin);
            else if (c == 0xff0000)
                shape.brush.emplace_back(x - kOrigin, y - kOrigin);
        }
    }
    return shape;
}

using Key = std::tuple<int, int, int>; // width, height, pen and fill
// Map entries do not move when others are added, so references handed out earlier stay valid on
// this thread.
thread_local std::map<Key, ShapePixels> t_Shapes;
} // namespace

const ShapePixels& LinePixels(int dx, int dy, int penWidth) {
    // Looked up once per line of a plan: a table, not a search.
    constexpr int side = 2 * kMaxShapeSpan + 1;
    thread_local std::vector<std::unique_ptr<ShapePixels>> lines(
        static_cast<std::size_t>(kMaxShapePen * side * side));
    // There is no range check: dx and dy must lie in -16 to 16 and penWidth in 1 to 4. For dx 1,
    // dy -2 and pen 1 the index is (0 + 14) * 33 + 17 = 479.
    std::unique_ptr<ShapePixels>& line = lines[static_cast<std::size_t>(
        ((penWidth - 1) * side + dy + kMaxShapeSpan) * side + dx + kMaxShapeSpan)];
    if (!line)
        line = std::make_unique<ShapePixels>(Capture(penWidth, false, [&](QPainter& p) {
            p.drawLine(kOrigin, kOrigin, kOrigin + dx, kOrigin + dy);
        }));
    return *line;
}

const ShapePixels& RectanglePixels(int width, int height, int penWidth, bool filled) {
    // Pen and fill share one number without clashing: pen 2 gives 4 hollow and 5 filled, pen 3
    // starts at 6.
    auto [it, added] = t_Shapes.try_emplace(Key{width, height, penWidth * 2 + filled});
    if (added)
        it->second = Capture(penWidth, filled, [&](QPainter& p) {
            p.drawRect(QRect(kOrigin, kOrigin, width, height));
        });
    return it->second;
}

bool OneColourRun::Ready() {
    const QPaintEngine* engine = m_Painter.paintEngine();
    const QPaintDevice* device = m_Painter.device();
    // The world transform places the shapes on the device; the device transform adds where
    // the device lies in what is drawn on (a widget in its window).
    const QTransform world = m_Painter.worldTransform();
    const QTransform whole = m_Painter.deviceTransform();
    auto byWholePixels = [](const QTransform& t) {
        return t.type() <= QTransform::TxTranslate && t.dx() == std::round(t.dx()) &&
               t.dy() == std::round(t.dy()) && std::abs(t.dx()) < 1e6 && std::abs(t.dy()) < 1e6;
    };
    if (!engine || engine->type() != QPaintEngine::Raster || !device ||
        m_Painter.testRenderHint(QPainter::Antialiasing) ||
        m_Painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        m_Painter.opacity() != 1.0 || !byWholePixels(world) || !byWholePixels(whole))
        return false;
    // Only the world translation counts here, since the mask is indexed by the device's own
    // pixels.
    m_Offset = QPoint(static_cast<int>(world.dx()), static_cast<int>(world.dy()));
    // Replacing the mask loses no marks, because Add calls this only while the run is empty.
    if (device->width() != m_Width || device->height() != m_Height || m_Mask.empty()) {
        m_Width = std::max(device->width(), 0);
        m_Height = std::max(device->height(), 0);
        m_Mask.assign(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height), 0);
    }
    return !m_Mask.empty();
}

bool OneColourRun::Add(const std::vector<QPoint>& pixels, QPoint at, QRgb colour) {
    if (!m_Pixels.empty() && colour != m_Colour)
        Flush();
    // The painter's state is the run's from its first shape to its flush.
    if (m_Pixels.empty() && !Ready())
        return false;
    m_Colour = colour;
    // Shapes are small: their anchor well inside the device means every pixel is too.
    const QPoint device = at + m_Offset;
    // The margin is 16 + 4 + 2 = 22, so a device 100 pixels wide takes anchors with x from 22 to
    // 77. This also keeps the unchecked mask index below in range.
    constexpr int margin = kMaxShapeSpan + kMaxShapePen + 2;
    if (device.x() < margin || device.y() < margin || device.x() >= m_Width - margin ||
        device.y() >= m_Height - margin)
        return false;
    for (const QPoint& p : pixels) {
        const auto i = static_cast<std::uint32_t>((device.y() + p.y()) * m_Width + device.x() + p.x());
        if (!m_Mask[i]) {
            m_Mask[i] = 1;
            m_Pixels.push_back(i);
        }
    }
    return true;
}

void OneColourRun::Flush() {
    if (m_Pixels.empty())
        return;
    // Sorting row-major indices brings neighbours in a row together, whatever order the shapes
    // came in.
    std::sort(m_Pixels.begin(), m_Pixels.end());
    const QColor colour = QColor::fromRgb(m_Colour);
    const auto width = static_cast<std::uint32_t>(m_Width);
    for (std::size_t i = 0; i < m_Pixels.size();) {
        const std::uint32_t first = m_Pixels[i];
        const std::uint32_t row = first / width;
        std::size_t j = i + 1;
        // The row test stops a strip at the device's edge: at width 10, pixels 8, 9 and 10 give a
        // strip of two in row 0 and one in row 1.
        while (j < m_Pixels.size() && m_Pixels[j] == m_Pixels[j - 1] + 1 && m_Pixels[j] / width == row)
            ++j;
        // The painter adds its translation again in fillRect, so it is taken off here.
        const int x = static_cast<int>(first % width) - m_Offset.x();
        const int y = static_cast<int>(row) - m_Offset.y();
        m_Painter.fillRect(QRect(x, y, static_cast<int>(j - i), 1), colour);
        // Clearing just the pixels of this strip leaves the mask all zero after the loop, at a
        // cost that follows the run and not the device size.
        for (std::size_t k = i; k < j; ++k)
            m_Mask[m_Pixels[k]] = 0;
        i = j;
    }
    m_Pixels.clear();
}
