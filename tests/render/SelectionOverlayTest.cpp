/*
 * Checks that a selection outline drawn after the scene stays visible through a polygon in front
 * of it, whatever the background. The test renders a small frame, reads the colours along half of
 * its middle row and compares their order with the expected one.
 */
#include "render/Frame3d.h"
#include "render/GlSelection.h"
#include "render/OffscreenGl.h"
#include "draw/ViewCamera.h"
#include "view3d/ViewSettings3d.h"

#include <gtest/gtest.h>

namespace {
// Uses the same ColourByte conversion as the expected background, so colours can be compared
// exactly as bytes.
QColor Byte(const std::array<float, 3>& c) {
    return QColor(ColourByte(c[0]), ColourByte(c[1]), ColourByte(c[2]));
}
} // namespace

// A square's outline behind a red polygon, on a light and a dark background: along the row
// through the square's middle, the background, then the halo, then the line, and red inside.
TEST(SelectionOverlay, OutlineShowsThroughPolygonsOnEveryBackground) {
    for (int background : {0xFFFFFF, 0x000000}) {
        ViewSettings3d settings;
        settings.backgroundColor = background;
        // Taken after the background is set, because the look is worked out from these settings.
        const SelectionLook look = SelectionLookFor(settings);
        SelectionOutline outline;
        // Each pair of points is one edge, so the eight points make the four sides of a square.
        outline.segments = {{-2, -2, -1}, {2, -2, -1}, {2, -2, -1}, {2, 2, -1},
                            {2, 2, -1},   {-2, 2, -1}, {-2, 2, -1}, {-2, -2, -1}};

        OffscreenGl gl;
        ASSERT_TRUE(gl.Create(64, 48)) << gl.Error();
        ViewCamera cam;
        cam.Resize(64, 48);
        cam.m_Distance = 10;
        cam.m_RotX = cam.m_RotY = cam.m_RotZ = 0;
        Frame3dRequest r;
        r.camera = &cam;
        settings.BackgroundRgb(r.background[0], r.background[1], r.background[2]);
        // The red square reaches 3 each way and the outline only 2, which leaves a red band
        // outside the outline.
        r.scene = [](IDevice3D& d) {
            d.Colour(1, 0, 0);
            d.Begin(Primitive::Polygon);
            d.Vertex(-3, -3, 1);
            d.Vertex(3, -3, 1);
            d.Vertex(3, 3, 1);
            d.Vertex(-3, 3, 1);
            d.End();
        };
        // Runs after the scene, so the outline goes over the polygon already painted.
        r.after = [&](IDevice3D&) {
            DrawSelectionOverlay(outline, cam.ViewTransform(), look, 1);
        };
        const QImage img = RenderFrame3d(gl, r);
        const QColor bg = QColor(ColourByte(r.background[0]), ColourByte(r.background[1]),
                                 ColourByte(r.background[2]));
        std::vector<QColor> seen; // the row's colours, each run once
        // Column 32 is the middle of the 64 pixel row, so the walk crosses only the left side of
        // the outline.
        for (int x = 0; x <= 32; ++x) {
            const QColor c = img.pixelColor(x, 24);
            // Dropping repeats makes the test independent of how wide the line and halo are, but a
            // blended colour between two runs would add an entry and fail it.
            if (seen.empty() || seen.back() != c)
                seen.push_back(c);
        }
        // From the left: background, the red band, halo, line and halo across the edge, then red
        // inside.
        const std::vector<QColor> expected = {bg, QColor(255, 0, 0), Byte(look.halo),
                                              Byte(look.line), Byte(look.halo),
                                              QColor(255, 0, 0)};
        EXPECT_EQ(seen, expected) << std::hex << background;
    }
}
