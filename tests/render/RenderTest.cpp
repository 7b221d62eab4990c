/*
 * Draws small scenes and reads their pixels back, through OpenGL off screen and through a
 * QPainter. A 3D scene is a function that issues calls to an IDevice3D; RenderFrame3d runs it with
 * a camera, either directly or, when the request also has a cache, a replay and a key, by
 * recording it and playing the record back. Tests hold the two ways to the same pixels. For the 2D
 * canvas, one test likewise compares a canvas kept for all calls with a new canvas for each.
 */
#include "draw/Painter2D.h"
#include "draw/RecordedScene.h"
#include "render/Frame3d.h"
#include "render/GlReplay.h"
#include "render/ImageFile.h"
#include "render/OffscreenGl.h"
#include "render/QtCanvas2D.h"
#include "draw/ViewCamera.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace {
// Looking straight down the -z axis from 10 units away.
ViewCamera Front() {
    ViewCamera cam;
    cam.Resize(64, 48);
    cam.m_Distance = 10;
    // With the rotations at zero, +x is right and +y is up in the picture, while pixel rows count
    // downwards.
    cam.m_RotX = cam.m_RotY = cam.m_RotZ = 0;
    return cam;
}

// The texture coordinate is given before each vertex because a vertex takes the one current at
// that moment. The first coordinate follows x and the second y, and the corners run anticlockwise
// as Front() sees them when x0 < x1 and y0 < y1.
void Quad(IDevice3D& d, double x0, double y0, double x1, double y1, double z) {
    d.Begin(Primitive::Polygon);
    d.TexCoord(0, 0);
    d.Vertex(x0, y0, z);
    d.TexCoord(1, 0);
    d.Vertex(x1, y0, z);
    d.TexCoord(1, 1);
    d.Vertex(x1, y1, z);
    d.TexCoord(0, 1);
    d.Vertex(x0, y1, z);
    d.End();
}

TextureRgb Halves() {
    // Left half green, right half blue.
    TextureRgb t;
    const int n = kTextureSize;
    t.resize(n * n * 3);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Three bytes a texel, red, green, blue, row by row: texel (x, y) starts at byte (y *
            // n + x) * 3.
            std::uint8_t* p = &t[(y * n + x) * 3];
            p[0] = 0;
            p[1] = x < n / 2 ? 255 : 0;
            p[2] = x < n / 2 ? 0 : 255;
        }
    return t;
}

// Each call has its own GL context, so no state passes from one picture to the next. No cache or
// replay is set, which means the scene is drawn directly.
QImage Render(const std::function<void(IDevice3D&)>& scene, int w = 64, int h = 48) {
    OffscreenGl gl;
    EXPECT_TRUE(gl.Create(w, h)) << gl.Error();
    ViewCamera cam = Front();
    // The camera has to match the size of the target, and Front() leaves it at 64 by 48.
    cam.Resize(w, h);
    Frame3dRequest r;
    r.camera = &cam;
    r.scene = scene;
    return RenderFrame3d(gl, r);
}
} // namespace

TEST(OffscreenRender, RedPolygonIsRedWhereExpected) {
    QImage img = Render([](IDevice3D& d) {
        d.Colour(1, 0, 0);
        Quad(d, 0, 0, 3, 3, 0); // upper right of the centre
    });
    ASSERT_EQ(img.width(), 64);
    // The centre is at pixel (32, 24). The point (40, 16) lies 8 to the right and 8 above it,
    // inside the quad; each of the other two lies beyond one of the edges that meet at the centre.
    EXPECT_EQ(img.pixelColor(40, 16), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(20, 16), QColor(255, 255, 255)); // left of the centre
    EXPECT_EQ(img.pixelColor(40, 32), QColor(255, 255, 255)); // below it
}

TEST(OffscreenRender, TextureShows) {
    TextureRgb t = Halves();
    QImage img = Render([&](IDevice3D& d) {
        // This red mustn't tint the texture: in the default style the texels replace the current
        // colour, so the pixels below are pure green and blue.
        d.Colour(1, 0, 0);
        d.UploadTexture(t);
        Quad(d, -3, -3, 3, 3, 0);
        d.DisableTexture();
    });
    // The quad is centred, so the middle of the texture falls on column 32; the points are 6
    // columns to either side.
    EXPECT_EQ(img.pixelColor(26, 24), QColor(0, 255, 0));
    EXPECT_EQ(img.pixelColor(38, 24), QColor(0, 0, 255));
}

TEST(OffscreenRender, DepthHidesTheFartherPolygonInEitherOrder) {
    // The quad at z = 1 is 9 units from the camera and the one at z = -1 is 11. With the near one
    // drawn first, the far one would paint over it if depth weren't tested.
    for (bool nearFirst : {false, true}) {
        QImage img = Render([&](IDevice3D& d) {
            auto nearQuad = [&] {
                d.Colour(0, 0, 1);
                Quad(d, -1, -1, 1, 1, 1);
            };
            if (nearFirst)
                nearQuad();
            d.Colour(1, 0, 0);
            Quad(d, -3, -3, 3, 3, -1);
            if (!nearFirst)
                nearQuad();
        });
        // The centre is covered by both quads; 12 rows above it only the larger, farther one
        // remains.
        EXPECT_EQ(img.pixelColor(32, 24), QColor(0, 0, 255)) << nearFirst;
        EXPECT_EQ(img.pixelColor(32, 12), QColor(255, 0, 0)) << nearFirst;
    }
}

TEST(OffscreenRender, FastPathPixelsMatchTheImmediatePath) {
    TextureRgb t = Halves();
    // Puts a rotated and unevenly scaled matrix, changing colours, textures switched on and off
    // and four kinds of primitive in one scene, so the record has to keep each state change in its
    // place.
    auto scene = [&](IDevice3D& d) {
        d.PushMatrix();
        d.Rotate(17, 0.3f, 1, 0.2f);
        d.Scale(1.1f, 0.9f, 1);
        for (int i = 0; i < 6; ++i) {
            d.Colour(i / 6.0f, 1 - i / 6.0f, 0.5f);
            // Odd rounds are textured, the line loop of round 5 among them.
            if (i % 2)
                d.UploadTexture(t);
            d.Begin(i == 5 ? Primitive::LineLoop : Primitive::Polygon);
            for (int k = 0; k < 5; ++k) {
                // 1.2566 is about a fifth of a full turn in radians, so five vertices go once
                // round; adding i turns each shape one radian further.
                double a = k * 1.2566 + i;
                d.TexCoord(static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a)));
                // Over the six rounds the x radius shrinks from 4 to 1.5 and z rises from -1 to
                // 0.5, so the shapes overlap at different depths.
                d.Vertex(std::cos(a) * (4 - i * 0.5), std::sin(a) * 3, i * 0.3 - 1);
            }
            d.End();
            d.DisableTexture();
        }
        // What follows is drawn without the rotation and scale, so the replay must restore the
        // matrix too.
        d.PopMatrix();
        d.PointSize(5);
        d.Colour(0, 0, 0);
        d.Begin(Primitive::Points);
        d.Vertex(2, 2, 2);
        d.Vertex(-2, -1, 2);
        d.End();
        d.PointSize(1);
        d.Begin(Primitive::Lines);
        d.Vertex(-4, -3, 0);
        d.Vertex(4, 3, 0.5);
        d.End();
    };
    OffscreenGl gl;
    ASSERT_TRUE(gl.Create(160, 120));
    ViewCamera cam = Front();
    cam.Resize(160, 120);
    Frame3dRequest r;
    r.camera = &cam;
    r.scene = scene;
    QImage immediate = RenderFrame3d(gl, r);
    // The frame above had neither cache nor replay and went the direct way. Adding both, with a
    // key, changes the path for the same camera and scene.
    RecordedScene cache;
    GlReplay replay;
    r.cache = &cache;
    r.replay = &replay;
    r.key = {1};
    QImage fast = RenderFrame3d(gl, r);
    QImage again = RenderFrame3d(gl, r);
    // Two frames with one key made one record, so the second was played from the cache. The new
    // key below forces another recording although the scene is the same.
    EXPECT_EQ(cache.RecordCount(), 1);
    int differ = 0;
    for (int y = 0; y < immediate.height(); ++y)
        for (int x = 0; x < immediate.width(); ++x)
            differ += immediate.pixel(x, y) != fast.pixel(x, y);
    EXPECT_EQ(differ, 0);
    EXPECT_TRUE(fast == again);
    r.key = {2};
    RenderFrame3d(gl, r);
    EXPECT_EQ(cache.RecordCount(), 2);
}

TEST(QtCanvas, LinesRectanglesArcsAndText) {
    EnsureGuiApplication();
    QImage img(100, 100, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        // The block ends the canvas and then the painter before any pixel is read.
        QPainter p(&img);
        QtCanvas2D canvas(p);
        canvas.SetPen(Pen::Solid(1, {0, 0, 255}));
        canvas.Line({0, 10}, {99, 10});
        canvas.SetBrush(Brush::Solid({255, 0, 0}));
        canvas.Rectangle({20, 20}, {30, 30});
        // A quarter circle of radius 40 about (50, 90), from its right to its top.
        canvas.Arc({10, 50}, {90, 130}, {90, 90}, {50, 50});
        canvas.Text({0, 80}, "Speed");
    }
    EXPECT_EQ(img.pixelColor(50, 10), QColor(0, 0, 255));
    EXPECT_EQ(img.pixelColor(25, 25), QColor(255, 0, 0));
    EXPECT_EQ(img.pixelColor(20, 25), QColor(0, 0, 255)); // the outline, in the pen
    EXPECT_EQ(img.pixelColor(29, 25), QColor(0, 0, 255)); // right edge inside the corner
    EXPECT_EQ(img.pixelColor(30, 25), QColor(255, 255, 255));
    // On the arc at 45 degrees, and nothing on the other side of the circle.
    int x = 50 + static_cast<int>(40 * std::cos(M_PI / 4)),
        y = 90 - static_cast<int>(40 * std::sin(M_PI / 4));
    // The point works out as (78, 62), since 40 * cos(45 degrees) is 28.28, cut to 28. One pixel
    // of slack each way allows for how the arc is rasterised. Low red is what tells the pen from
    // the white ground, whose blue is high as well.
    bool near = false;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            near |= img.pixelColor(x + dx, y + dy).blue() > 200 &&
                    img.pixelColor(x + dx, y + dy).red() < 100;
    EXPECT_TRUE(near);
    EXPECT_EQ(img.pixelColor(50 - 28, 90 - 28), QColor(255, 255, 255));
    bool text = false;
    // Glyph edges may be blended with the white, so a pixel counts as text once its red has
    // dropped from 255 to below 160.
    for (int yy = 80; yy < 95; ++yy)
        for (int xx = 0; xx < 30; ++xx)
            text |= img.pixelColor(xx, yy).red() < 160; // the pen's blue
    EXPECT_TRUE(text);
}

// The canvas leaves out a line repeated at once; the picture must be what drawing every call
// gives (a canvas per call remembers nothing), even where something was drawn over the line
// in between or the painter blends edges.
TEST(QtCanvas, RepeatedLinesPaintAsDrawn) {
    EnsureGuiApplication();
    using Op = std::function<void(QtCanvas2D&)>;
    const Op line = [](QtCanvas2D& c) { c.Line({3, 5}, {60, 41}); };
    // Covers the whole 64 by 48 picture, hiding the line beneath when the brush is filled.
    const Op cover = [](QtCanvas2D& c) { c.Polygon({{0, 0}, {63, 0}, {63, 47}, {0, 47}}); };
    const Op red = [](QtCanvas2D& c) { c.SetPen(Pen::Solid(2, {255, 0, 0})); };
    const Op green = [](QtCanvas2D& c) { c.SetBrush(Brush::Solid({0, 255, 0})); };
    struct Case {
        const char* what;
        bool antialiased;
        std::vector<Op> ops;
    };
    // In the third case the brush is set before the line, so the polygon alone stands between the
    // line and its repeat and has to make the canvas forget it. In the last, each repeat adds more
    // red to the partly covered edge pixels, so none may be left out.
    const Case cases[] = {
        {"plain repeats", false, {red, line, line, line}},
        {"covered, then drawn again", false, {red, line, green, cover, line, line}},
        {"covered without a brush change", false, {red, green, line, cover, line}},
        {"blended edges add up", true, {red, line, line, line}},
    };
    for (const Case& c : cases) {
        auto paint = [&](bool oneCanvas) {
            QImage img(64, 48, QImage::Format_RGB32);
            img.fill(Qt::white);
            QPainter p(&img);
            p.setRenderHint(QPainter::Antialiasing, c.antialiased);
            QtCanvas2D shared(p);
            for (const Op& op : c.ops) {
                if (oneCanvas) {
                    op(shared);
                } else {
                    // A fresh canvas knows nothing of the op before, so the pen and brush must
                    // reach it through the painter.
                    QtCanvas2D fresh(p);
                    op(fresh);
                }
            }
            p.end();
            return img;
        };
        EXPECT_TRUE(paint(true) == paint(false)) << c.what;
    }
}

TEST(OffscreenRender, SeeThroughTexelsShowWhatLiesBehind) {
    // A cut-out texture: its left half see-through (in a colour that must not show), its
    // right half opaque blue. Then an opaque texture, which nothing may cut.
    TextureRgb cut(kTextureSize * kTextureSize * 4);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            std::uint8_t* p = &cut[4 * (static_cast<std::size_t>(y) * kTextureSize + x)];
            const bool seeThrough = x < kTextureSize / 2;
            // The see-through texels are magenta, a colour used nowhere else in the scene, so one
            // that leaked would show. The fourth byte is the alpha, which the three-byte texels of
            // Halves don't have.
            p[0] = seeThrough ? 255 : 0;
            p[1] = 0;
            p[2] = 255;
            p[3] = seeThrough ? 0 : 255;
        }
    TextureRgb opaque = Halves();
    auto scene = [&](IDevice3D& d) {
        d.Colour(1, 0, 0);
        Quad(d, -4, -4, 4, 4, -1); // behind
        // White leaves the texels unchanged when a style multiplies them by the colour, so both
        // styles share the same expected pixels.
        d.Colour(1, 1, 1);
        d.UploadTexture(cut);
        // The cut-out fills the upper half and the opaque texture the lower, both in front of the
        // red quad.
        Quad(d, -3, 0, 3, 3, 1);
        d.DisableTexture();
        d.UploadTexture(opaque);
        Quad(d, -3, -3, 3, 0, 1);
        d.DisableTexture();
    };
    for (const TextureStyle style : {TextureStyle{}, TextureStyle{true, true}}) {
        OffscreenGl gl;
        ASSERT_TRUE(gl.Create(64, 48));
        ViewCamera cam = Front();
        Frame3dRequest r;
        r.camera = &cam;
        r.scene = scene;
        r.style = style;
        QImage immediate = RenderFrame3d(gl, r);
        RecordedScene cache;
        GlReplay replay;
        r.cache = &cache;
        r.replay = &replay;
        r.key = {1};
        QImage fast = RenderFrame3d(gl, r);
        // Columns 26 and 38 lie in the left and right halves, rows 18 and 30 in the upper and
        // lower quads. Only the upper left point lets the red behind through.
        for (const QImage* img : {&immediate, &fast}) {
            const char* path = img == &immediate ? "immediate" : "replayed";
            EXPECT_EQ(img->pixelColor(26, 18), QColor(255, 0, 0)) << path << style.modulate;
            EXPECT_EQ(img->pixelColor(38, 18), QColor(0, 0, 255)) << path << style.modulate;
            EXPECT_EQ(img->pixelColor(26, 30), QColor(0, 255, 0)) << path << style.modulate;
            EXPECT_EQ(img->pixelColor(38, 30), QColor(0, 0, 255)) << path << style.modulate;
        }
        EXPECT_TRUE(immediate == fast) << style.modulate;
    }
}
