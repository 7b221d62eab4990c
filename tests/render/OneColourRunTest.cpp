// The canvas gathers small shapes of one colour and fills their pixels at once. The picture must
// be what the painter gives drawing every call as it comes: the reference is the same calls on
// a painter that copies its source (the same pixels from opaque colours), where the canvas
// draws call by call.
#include "render/ImageFile.h"
#include "render/QtCanvas2D.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
using Op = std::function<void(QtCanvas2D&)>;
using Prepare = std::function<void(QPainter&)>;

constexpr int kWidth = 160, kHeight = 120;

// Starts from a fresh white picture each time. The ops are functions of the canvas alone, so the
// same list can be run for both ways of drawing.
QImage Paint(const std::vector<Op>& ops, const Prepare& prepare, bool callByCall) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    if (callByCall)
        p.setCompositionMode(QPainter::CompositionMode_Source);
    // The painter is set up before the canvas is made, so the canvas finds the transform, clip,
    // hints, pen and brush already in place.
    prepare(p);
    QtCanvas2D canvas(p);
    for (const Op& op : ops)
        op(canvas);
    return image;
}

// A plan at a small zoom: short lines in every direction, many repeated, the small squares
// of section starts, now and then something longer or off the edge.
std::vector<Op> Scribble(int penWidth, unsigned seed) {
    std::vector<Op> ops;
    // Captures are by value because the ops run after Scribble has returned.
    ops.push_back([=](QtCanvas2D& c) { c.SetPen(Pen::Solid(penWidth, {0, 0, 255})); });
    unsigned s = seed;
    auto next = [&s](int n) {
        // Unsigned arithmetic wraps, so a seed gives the same scribble on each run. The lowest
        // eight bits are dropped, as they repeat soonest in this kind of generator. The result is
        // 0 to n - 1: seed 1 gives s = 1103527590, s >> 8 = 4310654 and next(9) = 5, which moves x
        // from 80 to 81.
        s = s * 1103515245u + 12345u;
        return static_cast<int>((s >> 8) % static_cast<unsigned>(n));
    };
    int x = kWidth / 2, y = kHeight / 2;
    for (int i = 0; i < 400; ++i) {
        // A step is -4 to 4 pixels each way, and the clamp lets the path run up to 10 pixels
        // outside the picture.
        const int nx = std::clamp(x + next(9) - 4, -10, kWidth + 10);
        const int ny = std::clamp(y + next(9) - 4, -10, kHeight + 10);
        // Each op keeps its own copy of the end points, since x and y move on below.
        ops.push_back([=](QtCanvas2D& c) { c.Line({x, y}, {nx, ny}); });
        if (next(4) == 0)
            ops.push_back([=](QtCanvas2D& c) { c.Line({x, y}, {nx, ny}); });
        if (next(6) == 0) {
            // The size runs from 0 to 6; at 0 both corners of the square are the same point.
            const int size = next(7);
            ops.push_back([](QtCanvas2D& c) { c.SetBrush(Brush::StockBlack()); });
            ops.push_back([=](QtCanvas2D& c) { c.Rectangle({nx - size, ny - size}, {nx + size, ny + size}); });
        }
        if (next(40) == 0) {
            // The end lies on a slope across the picture: far = 0 gives (0, 120) and far = 159
            // gives (159, 41).
            const int far = next(kWidth);
            ops.push_back([=](QtCanvas2D& c) { c.Line({x, y}, {far, kHeight - far / 2}); });
        }
        x = nx;
        y = ny;
    }
    return ops;
}
} // namespace

TEST(OneColourRun, GatheredShapesPaintAsEachCallDrawn) {
    EnsureGuiApplication();
    const Op red = [](QtCanvas2D& c) { c.SetPen(Pen::Solid(2, {255, 0, 0})); };
    const Op blue = [](QtCanvas2D& c) { c.SetPen(Pen::Solid(2, {0, 0, 255})); };
    const Op black = [](QtCanvas2D& c) { c.SetBrush(Brush::StockBlack()); };
    const Op sameAsPen = [](QtCanvas2D& c) { c.SetBrush(Brush::Solid({0, 0, 255})); };
    const Op hollow = [](QtCanvas2D& c) { c.SetBrush(Brush::Hollow()); };
    // The square, the small one and the long line below all overlap these three lines, so painting
    // them in the wrong order changes pixels.
    const Op cross = [](QtCanvas2D& c) {
        c.Line({40, 40}, {44, 42});
        c.Line({44, 38}, {40, 44});
        c.Line({50, 38}, {52, 44});
    };
    const Op square = [](QtCanvas2D& c) { c.Rectangle({38, 37}, {46, 45}); };
    const Op tiny = [](QtCanvas2D& c) { c.Rectangle({41, 40}, {43, 42}); };
    const Op label = [](QtCanvas2D& c) { c.Text({36, 34}, "Cam 7"); };
    const Op arc = [](QtCanvas2D& c) { c.Arc({32, 32}, {52, 52}, {52, 42}, {42, 32}); };
    const Op through = [](QtCanvas2D& c) { c.Line({10, 41}, {90, 40}); }; // too long to gather
    const Prepare plain = [](QPainter&) {};
    struct Case {
        std::string what;
        std::vector<Op> ops;
        Prepare prepare;
    };
    // Where cross comes back after another shape or colour, its second drawing has to end up on
    // top; a run put down too early or too late shows as differing pixels.
    std::vector<Case> cases = {
        {"another colour over the run, then the run's again", {blue, cross, red, cross, blue, cross}, plain},
        {"a filled square over lines, lines over it", {blue, black, cross, square, cross}, plain},
        {"a square filled in the pen's colour", {blue, sameAsPen, cross, square, cross}, plain},
        {"a hollow square and a small one", {blue, hollow, square, black, tiny, cross}, plain},
        {"blended text between lines", {blue, cross, label, cross}, plain},
        {"an arc among lines", {blue, cross, arc, cross, red, arc}, plain},
        {"a long line of another colour over the run", {blue, cross, red, through, blue, cross}, plain},
        {"moved by whole pixels", {blue, black, cross, square, label, cross}, [](QPainter& p) { p.translate(-7, 5); }},
        {"moved by part of a pixel", {blue, cross, square}, [](QPainter& p) { p.translate(0.5, 0.25); }},
        {"scaled", {blue, cross, tiny}, [](QPainter& p) { p.scale(2, 2); }},
        {"smoothed", {blue, cross, tiny, cross}, [](QPainter& p) { p.setRenderHint(QPainter::Antialiasing); }},
        {"clipped", {blue, cross, square, cross}, [](QPainter& p) { p.setClipRect(41, 0, 60, 41); }},
        {"the painter's own pen and brush", {cross, square}, [](QPainter& p) {
             // The ops of this case set no pen or brush, so the canvas has to take the green ones
             // from the painter.
             p.setPen(QPen(QColor(0, 128, 0), 3));
             p.setBrush(QColor(0, 128, 0));
         }},
    };
    // Two seeds for each of five widths add ten cases. Seed 2 is also shifted by whole pixels, so
    // each width is tried with and without an offset.
    for (int width = 1; width <= 5; ++width)
        for (unsigned seed : {1u, 2u})
            cases.push_back({"scribble, pen " + std::to_string(width) + ", seed " + std::to_string(seed),
                             Scribble(width, seed),
                             seed == 1 ? plain : Prepare([](QPainter& p) { p.translate(3, -4); })});
    for (const Case& c : cases) {
        const QImage gathered = Paint(c.ops, c.prepare, false);
        const QImage drawn = Paint(c.ops, c.prepare, true);
        int differ = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                differ += gathered.pixel(x, y) != drawn.pixel(x, y);
        EXPECT_EQ(differ, 0) << c.what;
        // Two blank pictures would agree as well, so the reference is also compared with one made
        // by the same preparation and no ops.
        EXPECT_NE(drawn, Paint({}, c.prepare, true)) << c.what << ": nothing was drawn";
    }
}
