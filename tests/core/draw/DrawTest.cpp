/*
 * Checks the drawing layer without a screen: the painter and the recorders write into lists that
 * the tests read back. The painter turns world coordinates into whole pixels, while the recorders
 * turn begin, vertex and end calls into stored primitives or a short list of draw commands. Exact
 * counts and orders matter, because they show when state changes are merged and when they split a
 * draw.
 */
#include "draw/Matrix.h"
#include "draw/Painter2D.h"
#include "draw/RecordingCanvas2D.h"
#include "draw/RecordingDevice3D.h"
#include "draw/SceneRecording.h"

#include <cmath>
#include <gtest/gtest.h>

using Op = RecordingCanvas2D::Op;

TEST(Painter2D, TransformsAndTruncatesTowardZero) {
    RecordingCanvas2D canvas;
    Painter2D p(&canvas);
    p.m_Scale = 0.5;
    p.m_OffsetX = 10;
    p.m_OffsetY = 20;
    // Screen x is (x - offset) * scale and screen y is (offset - y) * scale, which flips y: (20 -
    // 17.1) * 0.5 is 1.45. The -2.5 tells cutting toward zero, which gives -2, from rounding down,
    // which would give -3.
    p.Line(13.9, 17.1, 5, 30);
    ASSERT_EQ(canvas.m_Ops.size(), 1u);
    EXPECT_EQ(canvas.m_Ops[0].points[0], (ScreenPoint{1, 1}));   // 1.95, 1.45
    EXPECT_EQ(canvas.m_Ops[0].points[1], (ScreenPoint{-2, -5})); // -2.5, -5
}

TEST(Painter2D, PenAndBrushSelectionReturnsThePrevious) {
    RecordingCanvas2D canvas;
    Painter2D p(&canvas);
    p.SelectDefaultPen();
    EXPECT_EQ(canvas.m_Pen, Pen::Solid(1, {192, 192, 192}));
    // The pen in use is handed back so that a caller can select it again after drawing.
    Pen before = p.SelectPen(Pen::Solid(2, {0, 0, 255}));
    EXPECT_EQ(before, Pen::Solid(1, {192, 192, 192}));
    p.SelectPointBrush();
    Brush previous = p.SelectBrush(Brush::Hollow());
    EXPECT_EQ(previous, Brush::Solid({255, 0, 0}));
}

TEST(Painter2D, ArcSkipsDegenerateCasesAndOrdersRaysByTurn) {
    struct Case {
        double r, d, scale;
        double ex;
        bool drawn;
    };
    const Case cases[] = {
        {100, 90, 1, 100, true},   // left turn
        {-100, -90, 1, 100, true}, // right turn: rays swapped
        {100, 0, 1, 100, false},   // no turn
        {3, 90, 0.2, 100, false},  // screen radius truncates to 0
        {100, 90, 1, 0.5, false},  // start and end on the same pixel
    };
    for (const Case& c : cases) {
        RecordingCanvas2D canvas;
        Painter2D p(&canvas);
        p.m_Scale = c.scale;
        // The arc runs from (0, 0) to (100, 100) around (0, 100). In the last case the end is
        // (0.5, 0.5), which is cut to the same pixel as the start.
        p.Arc(0, 0, c.ex, c.ex == 0.5 ? 0.5 : 100, 0, 100, 0, c.d, c.r);
        ASSERT_EQ(canvas.m_Ops.size(), c.drawn ? 1u : 0u) << c.r << " " << c.d;
        if (!c.drawn)
            continue;
        const auto& a = canvas.m_Ops[0];
        EXPECT_EQ(a.op, Op::Arc);
        // A right turn comes with a negative radius, so the box around the centre, at (0, -100) on
        // screen, is built from the absolute value.
        int w = static_cast<int>(std::fabs(c.r));
        EXPECT_EQ(a.points[0], (ScreenPoint{-w, -100 - w}));
        EXPECT_EQ(a.points[1], (ScreenPoint{w, -100 + w}));
        ScreenPoint s{0, 0}, e{100, -100};
        // A positive turn lists the start ray first and a negative one the end ray.
        EXPECT_EQ(a.points[2], c.d > 0 ? s : e);
        EXPECT_EQ(a.points[3], c.d > 0 ? e : s);
    }
}

TEST(Matrix, ProjectMatchesTheFixedPipeline) {
    // The 45 degrees are the full vertical angle, so the top edge lies 22.5 degrees above the
    // axis. The aspect of 2 matches the 200 by 100 viewport.
    Mat4 proj = PerspectiveMatrix(45, 2, 0.3, 100000);
    Mat4 mv = TranslationMatrix(0, 0, -10);
    auto centre = ProjectPoint(0, 0, 0, mv, proj, {0, 0, 200, 100});
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 100, 1e-9);
    EXPECT_NEAR(centre->y, 50, 1e-9);
    // tan(22.5 deg) * 10 up reaches the top edge.
    auto top = ProjectPoint(0, 10 * std::tan(M_PI / 8), 0, mv, proj, {0, 0, 200, 100});
    // The top edge is y = 100, so projected y grows upwards from the bottom.
    EXPECT_NEAR(top->y, 100, 1e-9);
    auto r = TransformPoint(RotationMatrix(90, 0, 0, 1), 1, 0, 0);
    EXPECT_NEAR(r[0], 0, 1e-12);
    EXPECT_NEAR(r[1], 1, 1e-12);
}

TEST(SceneRecorder, SplitsPolygonsAndLoopsAndMergesRuns) {
    SceneRecording rec;
    SceneRecorder dev(rec);
    dev.Colour(1, 0, 0);
    dev.Begin(Primitive::Polygon);
    for (int i = 0; i < 5; ++i)
        dev.Vertex(i, 0, 0);
    dev.End();
    dev.Begin(Primitive::Polygon); // a second polygon joins the same draw
    for (int i = 0; i < 3; ++i)
        dev.Vertex(i, 1, 0);
    dev.End();
    dev.Begin(Primitive::Polygon); // two vertices draw nothing
    dev.Vertex(0, 0, 0);
    dev.Vertex(1, 0, 0);
    dev.End();
    dev.Begin(Primitive::LineLoop);
    for (int i = 0; i < 3; ++i)
        dev.Vertex(i, 2, 0);
    dev.End();
    ASSERT_EQ(rec.m_Commands.size(), 2u);
    EXPECT_EQ(rec.m_Commands[0].mode, SceneRecording::Mode::Triangles);
    // A polygon of n corners becomes n - 2 triangles: five corners give 9 vertices and three give
    // 3.
    EXPECT_EQ(rec.m_Commands[0].count, 3 * 3 + 3);
    EXPECT_EQ(rec.m_Commands[1].mode, SceneRecording::Mode::Lines);
    // A closed loop of three corners has three edges with two vertices each.
    EXPECT_EQ(rec.m_Commands[1].count, 6);
    // The fan keeps vertex 0 as the last corner of every triangle.
    EXPECT_EQ(rec.m_Positions[0], 1);
    EXPECT_EQ(rec.m_Positions[3], 2);
    EXPECT_EQ(rec.m_Positions[6], 0);
    // The closing edge of the loop goes back to its first vertex.
    EXPECT_EQ(rec.m_Positions[(12 + 5) * 3], 0);
    EXPECT_EQ(rec.m_Colours[0], 255);
}

TEST(SceneRecorder, TextureSwitchesThatCancelOutDoNotSplitTheDraw) {
    TextureRgb a, b;
    SceneRecording rec;
    SceneRecorder dev(rec);
    auto poly = [&] {
        dev.Begin(Primitive::Polygon);
        dev.Vertex(0, 0, 0);
        dev.Vertex(1, 0, 0);
        dev.Vertex(1, 1, 0);
        dev.End();
    };
    // A texture change only takes effect at the next draw. Each disable is cancelled by the next
    // upload of a, so the three triangles share one draw of 9 vertices.
    for (int i = 0; i < 3; ++i) {
        dev.UploadTexture(a);
        poly();
        dev.DisableTexture();
    }
    dev.UploadTexture(b);
    poly();
    dev.DisableTexture();
    poly();
    using K = SceneRecording::Kind;
    std::vector<K> kinds;
    for (const auto& c : rec.m_Commands)
        kinds.push_back(c.kind);
    // Going from a to b needs only a bind, because no draw came between the disable and the
    // upload. The disable shows up only for the last polygon, which has no texture.
    EXPECT_EQ(kinds, (std::vector<K>{K::BindTexture, K::EnableTexture, K::Draw, K::BindTexture,
                                     K::Draw, K::DisableTexture, K::Draw}));
    EXPECT_EQ(rec.m_Commands[2].count, 9);
    EXPECT_EQ(rec.m_Textures.size(), 2u);
}

TEST(SceneRecorder, MatrixCallsSplitAndPointSizeOnlyMattersForPoints) {
    SceneRecording rec;
    SceneRecorder dev(rec);
    // Set before the lines, but recorded only just ahead of the points, after the push and the
    // translation.
    dev.PointSize(5);
    dev.Begin(Primitive::Lines);
    dev.Vertex(0, 0, 0);
    dev.Vertex(1, 0, 0);
    dev.Vertex(2, 0, 0); // odd vertex dropped
    dev.End();
    dev.PushMatrix();
    dev.Translate(1, 2, 3);
    dev.Begin(Primitive::Points);
    dev.Vertex(0, 0, 0);
    dev.End();
    dev.PopMatrix();
    using K = SceneRecording::Kind;
    std::vector<K> kinds;
    for (const auto& c : rec.m_Commands)
        kinds.push_back(c.kind);
    EXPECT_EQ(kinds,
              (std::vector<K>{K::Draw, K::Push, K::Translate, K::PointSize, K::Draw, K::Pop}));
    EXPECT_EQ(rec.m_Commands[0].count, 2);
    EXPECT_EQ(rec.m_Commands[3].args[0], 5);
}

TEST(RecordingDevice3D, RecordsWorldPositionsUnderTheMatrixStack) {
    RecordingDevice3D dev;
    dev.PushMatrix();
    dev.Translate(1, 2, 3);
    dev.Rotate(90, 0, 0, 1);
    dev.Begin(Primitive::Points);
    // The latest matrix call applies first: the turn takes (1, 0, 0) to (0, 1, 0), and the shift
    // then gives (1, 3, 3). The other order would give (-2, 2, 3).
    dev.Vertex(1, 0, 0);
    dev.End();
    dev.PopMatrix();
    dev.Begin(Primitive::Points);
    dev.Vertex(1, 0, 0);
    dev.End();
    ASSERT_EQ(dev.m_Primitives.size(), 2u);
    const auto& v = dev.m_Primitives[0].vertices[0];
    EXPECT_NEAR(v.wx, 1, 1e-9);
    EXPECT_NEAR(v.wy, 3, 1e-9);
    EXPECT_NEAR(v.wz, 3, 1e-9);
    EXPECT_NEAR(dev.m_Primitives[1].vertices[0].wx, 1, 1e-9);
}
