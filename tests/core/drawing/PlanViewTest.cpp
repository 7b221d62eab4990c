/*
 * Covers the plan view from its stored settings through picking, zooming and painting to mouse
 * handling. Screen and world are tied by the scale and offset in m_Painter, with y growing upwards
 * in the world and downwards on the screen, so most expected values differ in the sign of y. A
 * button press picks a point and remembers it, moves then change that point, and the release
 * forgets it. Paint takes its content from a PlanModel of flags and callbacks.
 */
#include "drawing/PlanView.h"
#include "draw/RecordingCanvas2D.h"
#include "foundations/Profile.h"
#include "support/TrackBuilders.h"
#include "track/Trk.h"

#include <gtest/gtest.h>

using Op = RecordingCanvas2D::Op;

namespace {
// A minimal point type: the view's templates work on its coordinates and mark, so no real track
// file is needed.
struct Pt {
    double m_X = 0, m_Y = 0, m_Z = 0;
    int m_Mark = 0;
};
} // namespace

TEST(PlanViewSettings, DefaultsAndProfileRoundTrip) {
    MemoryProfile profile;
    PlanViewSettings s;
    // The profile is still empty, so this load must leave the default of every switch in place.
    s.Load(profile);
    EXPECT_EQ(s.showAxis, 1);
    EXPECT_EQ(s.showTrk, 1);
    EXPECT_EQ(s.showWalls, 1);
    EXPECT_EQ(s.showCameras, 1);
    EXPECT_EQ(s.show3do, 0);
    EXPECT_EQ(s.showFilled, 0);
    s.showFilled = 1;
    s.Save(profile);
    PlanViewSettings t;
    t.Load(profile);
    EXPECT_EQ(t.showFilled, 1);
    EXPECT_TRUE(t.Set("showTrackNumbers", "1"));
    EXPECT_FALSE(t.Set("showNothing", "1"));
}

TEST(PlanView, PickingLastMatchWinsAndMoving) {
    PlanView view;
    view.m_Painter.m_Scale = 1;
    std::vector<Pt> pts = {{10, -10, 0, 0}, {10, -10, 0, 0}, {50, -50, 0, 0}};
    // Point (10, -10) lies at pixel (10, 10), two pixels from the click in both directions, which
    // still counts. Points 0 and 1 coincide and the higher index wins.
    EXPECT_EQ(view.Pick(pts, 12, 8), 1);
    EXPECT_EQ(view.Pick(pts, 13, 10), -1); // 3 pixels away is outside
    // The miss returned -1 but did not clear the index of the earlier hit.
    EXPECT_EQ(view.m_SelectedIndex, 1);
    plan::MoveTo2D(pts[1], view.m_Painter, 30, 40);
    EXPECT_FLOAT_EQ(pts[1].m_X, 30);
    EXPECT_FLOAT_EQ(pts[1].m_Y, -40);
    EXPECT_EQ(view.Pick(pts, 30, 40), 1);
}

TEST(PlanView, ZoomScrollSizesAndStatus) {
    PlanView view;
    EXPECT_EQ(view.StatusText(0, 0), "0.00,0.00 = Pt[0]");
    std::vector<Pt> pts = {{-100, 0, 0, 0}, {400, 200, 0, 0}};
    PlanExtents e = ComputePlanExtents(pts);
    // The points span 500 units in x, and 500 * 0.2 = 100. The offset becomes the top left corner,
    // the smallest x and the largest y.
    EXPECT_EQ(view.FitToExtents(e, false), 100);
    EXPECT_EQ(view.m_Painter.m_OffsetX, -100);
    EXPECT_EQ(view.m_Painter.m_OffsetY, 200);
    for (int i = 0; i < 4; ++i)
        view.ZoomIn(); // Ctrl + left click
    // Each step multiplies the scale by 1.2, and 1.2 to the fourth power is 2.0736.
    EXPECT_NEAR(view.m_Painter.m_Scale, 0.2 * 2.0736, 1e-12);
    // The width is now 500 * 0.41472 = 207.36, cut to 207 and doubled because of the true
    // argument.
    EXPECT_EQ(view.FitToExtents(e, true), 2 * 207);
    std::vector<Pt> none;
    PlanExtents empty = ComputePlanExtents(none);
    EXPECT_EQ(empty.minX, -1024);
    EXPECT_EQ(empty.maxY, 1024);
    view.ResetZoom();
    // The offset survives the reset while the scale returns to 0.2: -100 + 10 / 0.2 = -50 and 200
    // - 20 / 0.2 = 100.
    EXPECT_EQ(view.StatusText(10, 20), "-50.00,100.00 = Pt[0]");
}

TEST(PlanView, PointsDrawWithMarkBrushes) {
    RecordingCanvas2D canvas;
    Painter2D painter(&canvas);
    painter.m_Scale = 1;
    // The fractions are cut off, not rounded: 10.9 becomes pixel 10, and the box reaches two
    // pixels to either side, from 8 to 12.
    Pt marked{10.9, -10.9, 0, 1}, plain{0, 0, 0, 0};
    plan::Draw2D(marked, painter);
    plan::Draw2D(plain, painter);
    plan::Draw2DSelected(plain, painter);
    ASSERT_EQ(canvas.m_Ops.size(), 3u);
    EXPECT_EQ(canvas.m_Ops[0].brush, Brush::Solid({255, 0, 0}));
    EXPECT_EQ(canvas.m_Ops[0].points[0], (ScreenPoint{8, 8}));
    EXPECT_EQ(canvas.m_Ops[0].points[1], (ScreenPoint{12, 12}));
    EXPECT_EQ(canvas.m_Ops[1].brush, Brush::Hollow());
    EXPECT_EQ(canvas.m_Ops[2].brush, Brush::StockBlack());
}

TEST(PlanView, PaintOrderAndDefaults) {
    TrkLayout layout;
    TrkSectionLayout s;
    s.length = 19685 * 100;
    layout.sections = {s};
    auto trk = std::make_unique<CTrk>();
    BinaryReader in = BinaryReader::FromBytes(MakeTrk(layout));
    trk->ReadFromStream(in);

    PlanView view;
    view.m_Painter.m_Scale = 1;
    PlanModel model;
    model.trk = trk.get();
    std::vector<std::string> order;
    model.hasMain3do = true;
    model.drawNodes = [&](Painter2D&, bool) { order.push_back("nodes"); };
    RecordingCanvas2D canvas;
    view.Paint(canvas, model);
    EXPECT_TRUE(order.empty()); // show3do is off by default
    // Without points the track starts at (1024, -1024).
    auto lines = canvas.Of(Op::Line);
    // Four axis lines come first, so the centre line of the track is at index 4.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[4].points[0], (ScreenPoint{1024, 1024}));

    view.m_Settings.show3do = 1;
    view.m_Settings.showPoints = 1;
    model.drawSelected = [&](Painter2D&) { order.push_back("selected"); };
    model.hasPoints = true;
    model.firstX = 5;
    model.firstY = 6;
    model.drawPoints = [&](Painter2D& p) {
        order.push_back("points");
        // Checked inside the callback because the pen matters at the moment Paint hands over the
        // painter.
        EXPECT_EQ(p.CurrentPen(), Pen::StockBlack());
    };
    RecordingCanvas2D second;
    view.Paint(second, model);
    EXPECT_EQ(order, (std::vector<std::string>{"nodes", "points", "selected"}));
    // With points present the track starts at the first one, (5, 6), shown at y = -6.
    EXPECT_EQ(second.Of(Op::Line).at(4).points[0], (ScreenPoint{5, -6}));
}

TEST(PlanView, MouseCtrlZoomsDragMovesAndReleaseDrops) {
    PlanView view;
    view.m_Painter.m_Scale = 1;
    std::vector<Pt> pts = {{10, -10, 0, 0}, {50, -50, 0, 0}};
    EXPECT_TRUE(view.LeftButtonDown(&pts, 10, 10, true));
    // One Ctrl click zooms by as much as four calls of ZoomIn, and it picks nothing although a
    // point lies under the mouse.
    EXPECT_NEAR(view.m_Painter.m_Scale, 2.0736, 1e-12);
    EXPECT_EQ(view.m_Drag, 0);
    EXPECT_EQ(view.m_Selected, nullptr);
    view.m_Painter.m_Scale = 1;
    view.LeftButtonDown(&pts, 51, 49, false);
    // The view keeps the address of an element, so the vector must not reallocate while a point is
    // being dragged.
    EXPECT_EQ(view.m_Selected, &pts[1]);
    EXPECT_EQ(view.m_SelectedIndex, 1);
    // The point type has to be named, as it cannot be deduced from two pixel positions.
    EXPECT_TRUE(view.MouseMove<Pt>(70, 80));
    EXPECT_FLOAT_EQ(pts[1].m_X, 70);
    EXPECT_FLOAT_EQ(pts[1].m_Y, -80);
    EXPECT_EQ(pts[1].m_Z, 0);
    view.LeftButtonUp();
    EXPECT_FALSE(view.MouseMove<Pt>(0, 0));
    EXPECT_EQ(view.m_SelectedIndex, 1); // the index stays for the status text
    view.MiddleButtonUp(false);
    EXPECT_DOUBLE_EQ(view.m_Painter.m_Scale, 0.8);
    // A click on nothing keeps no point.
    view.LeftButtonDown(&pts, 500, 500, false);
    EXPECT_EQ(view.m_Selected, nullptr);
}
