#include "draw/Contrast.h"
#include "draw/RecordingCanvas2D.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(Contrast, ColoursForPaperShowOnEveryBackground) {
    const RgbColour black{0, 0, 0}, white{255, 255, 255};
    const RgbColour darks[] = {black, {30, 30, 30}, {53, 53, 53}, {0, 0, 80}, {127, 127, 127}};
    const RgbColour lights[] = {white, {240, 240, 240}, {200, 220, 255}};
    const RgbColour colours[] = {black,          white,       {192, 192, 192}, {0, 0, 255},
                                 {255, 0, 0},    {0, 128, 0}, {64, 64, 64},    {255, 255, 0},
                                 {128, 128, 128}};
    for (const RgbColour& background : lights)
        for (const RgbColour& c : colours)
            EXPECT_EQ(ShownOn(c, background), c) << background.red << " " << c.red;
    for (const RgbColour& background : darks) {
        for (const RgbColour& c : colours) {
            const RgbColour shown = ShownOn(c, background);
            SCOPED_TRACE(testing::Message() << background.red << "," << background.blue << ": "
                                            << c.red << "," << c.green << "," << c.blue);
            // One byte of rounding below the aim at most.
            EXPECT_GE(Luminance(shown) - Luminance(background), kMinContrast - 0.004f);
            // The hue stays: the components keep their order.
            EXPECT_EQ(c.red < c.green, shown.red < shown.green);
            EXPECT_EQ(c.green < c.blue, shown.green < shown.blue);
        }
    }
    // Lightness turned round: black pens write white, and what was faint on paper (a light
    // grey, the paper's own white) stays darker than the pens, though it shows.
    EXPECT_EQ(ShownOn(black, black), white);
    EXPECT_LT(ShownOn({192, 192, 192}, {30, 30, 30}).red, 128);
    EXPECT_LT(ShownOn(white, black).red, 128);
}

TEST(Contrast, TheCanvasShowsPensAndBrushesOnItsBackground) {
    RecordingCanvas2D out;
    ContrastCanvas2D canvas(out, {20, 20, 20});
    canvas.Line({0, 0}, {1, 1}); // the surface's stock pen, before any is chosen
    canvas.SetPen(Pen::Solid(2, {0, 0, 255}));
    canvas.SetBrush(Brush::Solid({0, 0, 0}));
    canvas.Rectangle({0, 0}, {4, 4});
    canvas.SetBrush(Brush::Hollow());
    canvas.Text({1, 1}, "T");
    ASSERT_EQ(out.m_Ops.size(), 3u);
    EXPECT_EQ(out.m_Ops[0].pen, Pen::Solid(1, {255, 255, 255}));
    EXPECT_EQ(out.m_Ops[1].pen.width, 2);
    EXPECT_EQ(out.m_Ops[1].pen.colour, ShownOn({0, 0, 255}, {20, 20, 20}));
    EXPECT_EQ(out.m_Ops[1].brush, Brush::Solid({255, 255, 255}));
    EXPECT_EQ(out.m_Ops[2].brush, Brush::Hollow());
    EXPECT_EQ(out.m_Ops[2].text, "T");
}
