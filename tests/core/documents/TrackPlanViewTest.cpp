#include "documents/DatDocument.h"
#include "documents/PointEdits.h"
#include "documents/TrackPlanView.h"
#include "draw/Contrast.h"
#include "draw/RecordingCanvas2D.h"
#include "foundations/MemoryTreePanel.h"
#include "foundations/Profile.h"
#include "model3do/C3do.h"
#include "support/Fixtures.h"
#include "support/Model3doBuilder.h"
#include "support/TrackBuilders.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
// A track whose main 3DO has points at (100, -100) and (600, 400).
struct PlanTrack {
    // With a CAM's bytes, the archive holds that camera file too.
    explicit PlanTrack(std::vector<std::uint8_t> cam = {}) {
        std::vector<Member> members{
            {"x.3do", Make3do(0, {{"SZYX", XyzsData({{0, 100, -100, 1}, {0, 600, 400, 2}})}})},
            {"x.trk", MakeTrk(SampleTrkLayout())}};
        if (!cam.empty())
            members.push_back({"x.cam", std::move(cam)});
        WriteFile(dir / "x.dat", MakeArchive(members));
        EXPECT_TRUE(doc.Open(dir / "x.dat"));
    }
    C3do& file() { return *dynamic_cast<C3do*>(doc.m_Main3do); }
    std::string Saved() {
        std::ostringstream out;
        file().WriteToStream(out);
        return out.str();
    }
    TempDir dir;
    RecordingHost host;
    MemoryTreePanel panel;
    CDatDocument doc{panel};
    MemoryProfile profile;
};
} // namespace

TEST(TrackPlanView, TogglesCheckMarksAndTheProfile) {
    PlanTrack t;
    {
        TrackPlanView view(t.doc, t.profile);
        // Defaults: axis, track, walls and cameras on; 3DO, points, filled off.
        for (int id : {32776, 32792, 32790, 32824})
            EXPECT_TRUE(view.IsChecked(id)) << id;
        for (int id : {32772, 32778, 32779, 32781, 32791, 32793})
            EXPECT_FALSE(view.IsChecked(id)) << id;
        EXPECT_TRUE(view.OnCommand(32779));
        EXPECT_TRUE(view.IsChecked(32779));
        EXPECT_TRUE(view.OnCommand(32776));
        EXPECT_FALSE(view.IsChecked(32776));
        // An id the view does not know is answered with false.
        EXPECT_FALSE(view.OnCommand(32999));
        EXPECT_FALSE(view.IsChecked(32774)); // a zoom has no check mark
        EXPECT_TRUE(view.CanCreateTrack3do());
    }
    // The view is gone by now, so it does not matter here whether a toggle is saved at once or at
    // the end. The defaults passed are the opposite of the expected values, so a missing key would
    // fail.
    EXPECT_EQ(t.profile.GetProfileInt("Preferences", "showFilled", 0), 1);
    EXPECT_EQ(t.profile.GetProfileInt("Preferences", "showAxis", 1), 0);
    TrackPlanView next(t.doc, t.profile);
    EXPECT_TRUE(next.IsChecked(32779));
}

TEST(TrackPlanView, ZoomRefitsAndDoublesTheScrollSize) {
    PlanTrack t;
    TrackPlanView view(t.doc, t.profile);
    EXPECT_EQ(view.InitialUpdate(), 100); // 0.2 x the larger extent 500
    // The offsets are the left edge, x 100, and the top edge, y 400, because screen y grows
    // downwards.
    EXPECT_EQ(view.m_View.m_Painter.m_OffsetX, 100);
    EXPECT_EQ(view.m_View.m_Painter.m_OffsetY, 400);
    int size = 0;
    // The scroll size doubles to 2 x 0.2 x 500 = 200 while the scale stays at 0.2.
    EXPECT_TRUE(view.OnCommand(32780, &size));
    EXPECT_EQ(size, 200);
    EXPECT_TRUE(view.OnCommand(32774, &size));
    // Zooming in multiplies by 1.2: the scale becomes 0.24 and the size 2 x 0.24 x 500 = 240.
    EXPECT_NEAR(view.m_View.m_Painter.m_Scale, 0.24, 1e-12);
    EXPECT_EQ(size, 240);
    view.OnCommand(32775, &size);
    // Zooming out multiplies by 0.8, so it does not take back a zoom in: 0.24 x 0.8 = 0.192, not
    // 0.2.
    EXPECT_NEAR(view.m_View.m_Painter.m_Scale, 0.192, 1e-12);
}

TEST(TrackPlanView, ADragIsOneMoveEditThatUndoes) {
    PlanTrack t;
    TrackPlanView view(t.doc, t.profile);
    view.InitialUpdate();
    // At scale 1 a pixel is one track unit: x = 100 + screen x and y = 400 - screen y.
    view.m_View.m_Painter.m_Scale = 1;
    const std::string before = t.Saved();
    // Point 0 sits at screen (0, 500).
    EXPECT_TRUE(view.OnLeftButtonDown(1, 499, false));
    // The click was a pixel off the point in both directions and still picked it. The numbers
    // shown belong to the screen position asked for, not to the picked point.
    EXPECT_EQ(view.StatusText(0, 0), "100.00,400.00 = Pt[0]");
    EXPECT_TRUE(view.OnMouseMove(10, 490));
    EXPECT_TRUE(view.OnMouseMove(20, 480));
    EXPECT_EQ(t.doc.NextUndo(), nullptr); // nothing is done until the button is released
    EXPECT_TRUE(view.OnLeftButtonUp());
    ASSERT_NE(t.doc.NextUndo(), nullptr);
    EXPECT_EQ(t.doc.NextUndo()->Text(), "Move Point");
    // The point goes to where the pointer was last, without the small offset of the grab: 100 + 20
    // = 120 and 400 - 480 = -80. Its z stays as it was.
    EXPECT_FLOAT_EQ(static_cast<float>(t.file().m_Points[0]->m_X), 120);
    EXPECT_FLOAT_EQ(static_cast<float>(t.file().m_Points[0]->m_Y), -80);
    EXPECT_EQ(t.file().m_Points[0]->m_Z, 1);
    EXPECT_EQ(t.file().m_Modified, 1);
    const std::string after = t.Saved();
    ASSERT_TRUE(t.doc.Undo());
    EXPECT_EQ(t.Saved(), before);
    EXPECT_EQ(t.file().m_Modified, 0);
    ASSERT_TRUE(t.doc.Redo());
    EXPECT_EQ(t.Saved(), after);
    EXPECT_FALSE(view.OnMouseMove(50, 50)); // released: no drag
    // A click without moving leaves no edit.
    view.OnLeftButtonDown(20, 480, false);
    EXPECT_FALSE(view.OnLeftButtonUp());
    EXPECT_EQ(t.doc.NextUndo()->Text(), "Move Point");
    // One Undo empties the history, so the click added no step of its own.
    ASSERT_TRUE(t.doc.Undo());
    EXPECT_FALSE(t.doc.Undo());
}

TEST(TrackPlanView, CtrlClickZoomsWithoutPickingAndDoubleClickPicks) {
    PlanTrack t;
    TrackPlanView view(t.doc, t.profile);
    view.InitialUpdate();
    view.m_View.m_Painter.m_Scale = 1;
    EXPECT_TRUE(view.OnLeftButtonDown(0, 500, true));
    // Four zoom steps at once: 1.2 to the fourth power is 2.0736. The click lies exactly on point
    // 0, yet nothing is selected and no drag begins.
    EXPECT_NEAR(view.m_View.m_Painter.m_Scale, 2.0736, 1e-9);
    EXPECT_EQ(view.m_View.m_Selected, nullptr);
    EXPECT_FALSE(view.OnLeftButtonUp());
    view.m_View.m_Painter.m_Scale = 1;
    // Screen (500, 0) is track (600, 400), the place of point 1.
    EXPECT_EQ(view.OnLeftDoubleClick(500, 0), t.file().m_Points[1].get());
    EXPECT_EQ(view.StatusText(0, 0), "100.00,400.00 = Pt[1]");
    view.OnLeftButtonUp();
    // Screen (250, 250) is track (350, 150), far from both points.
    EXPECT_EQ(view.OnLeftDoubleClick(250, 250), nullptr);
}

TEST(TrackPlanView, PaintShowsThe3doOnlyWhenSwitchedOn) {
    PlanTrack t;
    TrackPlanView view(t.doc, t.profile);
    view.InitialUpdate();
    auto rectangles = [&] {
        // A fresh canvas for each count, so the squares of earlier paints are not counted again.
        RecordingCanvas2D canvas;
        view.Paint(canvas);
        int n = 0;
        for (const auto& op : canvas.m_Ops)
            n += op.op == RecordingCanvas2D::Op::Rectangle;
        return n;
    };
    const int trackOnly = rectangles(); // one square per section start
    EXPECT_EQ(trackOnly, 2);
    // Both commands are toggles and start switched off with an empty profile, so one call each
    // turns them on. The two extra squares are the two points.
    view.OnCommand(32793); // show 3DO
    view.OnCommand(32772); // show points
    EXPECT_EQ(rectangles(), trackOnly + 2);
}

TEST(TrackPlanView, AWindowsBackgroundKeepsPaperColoursOrShowsThemOnIt) {
    PlanTrack t;
    TrackPlanView view(t.doc, t.profile);
    view.InitialUpdate();
    view.OnCommand(32793); // show 3DO
    view.OnCommand(32772); // show points
    RecordingCanvas2D paper;
    view.Paint(paper);
    ASSERT_FALSE(paper.m_Ops.empty());
    auto drawnAlike = [](const RecordingCanvas2D::Recorded& a, const RecordingCanvas2D::Recorded& b) {
        return a.op == b.op && a.points == b.points && a.text == b.text;
    };
    for (const RgbColour background : {RgbColour{255, 255, 255}, RgbColour{240, 240, 240}}) {
        RecordingCanvas2D window;
        view.Paint(window, background);
        ASSERT_EQ(window.m_Ops.size(), paper.m_Ops.size());
        for (std::size_t i = 0; i < paper.m_Ops.size(); ++i) {
            EXPECT_TRUE(drawnAlike(window.m_Ops[i], paper.m_Ops[i])) << i;
            EXPECT_EQ(window.m_Ops[i].pen, paper.m_Ops[i].pen) << i;
            EXPECT_EQ(window.m_Ops[i].brush, paper.m_Ops[i].brush) << i;
        }
    }
    const RgbColour dark{45, 45, 45};
    RecordingCanvas2D window;
    view.Paint(window, dark);
    ASSERT_EQ(window.m_Ops.size(), paper.m_Ops.size());
    int faint = 0;
    for (std::size_t i = 0; i < window.m_Ops.size(); ++i) {
        const auto& op = window.m_Ops[i];
        EXPECT_TRUE(drawnAlike(op, paper.m_Ops[i])) << i;
        const bool filled = op.op == RecordingCanvas2D::Op::Rectangle ||
                            op.op == RecordingCanvas2D::Op::Polygon;
        faint += Luminance(op.pen.colour) - Luminance(dark) < kMinContrast - 0.004f;
        if (filled && op.brush.style == Brush::Style::Solid)
            faint += Luminance(op.brush.colour) - Luminance(dark) < kMinContrast - 0.004f;
    }
    EXPECT_EQ(faint, 0);
}

namespace {
// The screen points of the track's drawing (its blue centre line and the section squares),
// without the axes, which run far beyond any track.
std::vector<ScreenPoint> TrackOnScreen(TrackPlanView& view) {
    RecordingCanvas2D canvas;
    view.Paint(canvas);
    std::vector<ScreenPoint> out;
    for (const auto& op : canvas.m_Ops) {
        const bool blue = op.pen == Pen::Solid(2, {0, 0, 255});
        if (op.op == RecordingCanvas2D::Op::Rectangle || (blue && op.op == RecordingCanvas2D::Op::Line))
            out.insert(out.end(), op.points.begin(), op.points.end());
        if (blue && op.op == RecordingCanvas2D::Op::Arc) // its ends, not its circle's box
            out.insert(out.end(), op.points.begin() + 2, op.points.end());
    }
    return out;
}
} // namespace

// A new window's view is placed once before it is drawn: a fit to the window's size places it
// (the first update's walk of every point would be thrown away), and a view drawn or printed
// before any fit is placed as the first update places it.
TEST(TrackPlanView, ANewViewIsPlacedOnceByItsFirstFitOrElseAsTheFirstUpdatePlacesIt) {
    PlanTrack t;
    TrackPlanView fitted(t.doc, t.profile);
    const int fitSize = fitted.FitToWindow(400, 300);
    const Painter2D fit = fitted.m_View.m_Painter;
    EXPECT_FALSE(fitted.PlaceIfNew());
    EXPECT_EQ(fitted.m_View.m_Painter.m_Scale, fit.m_Scale);
    EXPECT_EQ(fitted.m_View.m_Painter.m_OffsetX, fit.m_OffsetX);
    EXPECT_EQ(fitted.m_View.m_Painter.m_OffsetY, fit.m_OffsetY);
    EXPECT_LE(fitSize, 300);
    // A fit without a size places nothing.
    TrackPlanView unsized(t.doc, t.profile);
    EXPECT_EQ(unsized.FitToWindow(0, 300), 0);
    TrackPlanView first(t.doc, t.profile);
    const int initial = first.InitialUpdate();
    const std::optional<int> placed = unsized.PlaceIfNew();
    ASSERT_TRUE(placed);
    EXPECT_EQ(*placed, initial);
    EXPECT_EQ(unsized.m_View.m_Painter.m_OffsetX, first.m_View.m_Painter.m_OffsetX);
    EXPECT_EQ(unsized.m_View.m_Painter.m_OffsetY, first.m_View.m_Painter.m_OffsetY);
    EXPECT_FALSE(unsized.PlaceIfNew()); // once
    EXPECT_FALSE(first.PlaceIfNew());
}

TEST(TrackPlanView, FitToWindowShowsTheWholeTrackCentred) {
    PlanTrack t;
    TrackPlanView view(t.doc, t.profile);
    view.InitialUpdate();
    for (auto [w, h] : {std::pair{400, 300}, std::pair{300, 900}, std::pair{1600, 1000}}) {
        SCOPED_TRACE(w);
        EXPECT_TRUE(view.FollowsWindowSize());
        const int size = view.FitToWindow(w, h);
        EXPECT_LE(size, std::min(w, h)); // nothing to scroll
        auto points = TrackOnScreen(view);
        ASSERT_FALSE(points.empty());
        int minX = w, maxX = 0, minY = h, maxY = 0;
        for (ScreenPoint p : points) {
            EXPECT_TRUE(p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h) << p.x << "," << p.y;
            minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        }
        // Fills the window along one side at least, and sits in its middle.
        EXPECT_TRUE(maxX - minX > 0.8 * w || maxY - minY > 0.8 * h);
        EXPECT_NEAR((minX + maxX) / 2.0, w / 2.0, 0.1 * w);
        EXPECT_NEAR((minY + maxY) / 2.0, h / 2.0, 0.1 * h);
    }
    EXPECT_EQ(view.FitToWindow(0, 0), 0); // not laid out yet: nothing changes
}

// A camera placed far beside the track is fitted in with it, and leaves the fit when hidden.
TEST(TrackPlanView, FitToWindowTakesInTheCamerasShown) {
    CamLayout cams;
    CamLayout::Values far{};
    far[0] = 50;    // metres along the track
    far[1] = 4.0e6; // units to the side
    cams.tv1 = {far};
    PlanTrack t(MakeTvCam(cams));
    TrackPlanView view(t.doc, t.profile);
    view.InitialUpdate();
    const int w = 400, h = 300;
    auto icons = [&] {
        view.FitToWindow(w, h);
        RecordingCanvas2D canvas;
        view.Paint(canvas);
        std::vector<ScreenPoint> at;
        for (const auto& op : canvas.m_Ops)
            if (op.op == RecordingCanvas2D::Op::Icon)
                at.push_back(op.points.front());
        return at;
    };
    const auto shown = icons(); // the far camera and the pit's
    ASSERT_EQ(shown.size(), 2u);
    for (ScreenPoint p : shown)
        EXPECT_TRUE(p.x >= 0 && p.x <= w && p.y >= 0 && p.y <= h) << p.x << "," << p.y;
    const double withCamera = view.m_View.m_Painter.m_Scale;
    EXPECT_TRUE(view.OnCommand(32824)); // Show Cameras off
    EXPECT_TRUE(icons().empty());
    EXPECT_GT(view.m_View.m_Painter.m_Scale, withCamera);
}

// A new window is fitted at each of its first sizes, and the extents are walked once for them;
// any change to the document, its undo, or a switch of what is shown walks them again.
TEST(TrackPlanView, ContentExtentsFollowEditsUndoAndSwitches) {
    PlanTrack t;
    TrackPlanView view(t.doc, t.profile);
    const PlanExtents before = view.ContentExtents();
    // The track starts at the 3DO's first point.
    Point3D& start = *t.file().m_Points[0];
    t.doc.Do(std::make_unique<CPointMoveEdit>("Move Point", start, PositionOf(start),
                                              PointXyz{5100, -100, 1}));
    EXPECT_NEAR(view.ContentExtents().minX, before.minX + 5000, 1);
    EXPECT_TRUE(t.doc.Undo());
    EXPECT_NEAR(view.ContentExtents().minX, before.minX, 1e-3);
    Point3D& far = *t.file().m_Points[1];
    t.doc.Do(std::make_unique<CPointMoveEdit>("Move Point", far, PositionOf(far),
                                              PointXyz{-90000, 400, 2}));
    EXPECT_NEAR(view.ContentExtents().minX, before.minX, 1e-3); // the 3DO is not shown
    EXPECT_TRUE(view.OnCommand(32793));                          // Show 3do
    EXPECT_EQ(view.ContentExtents().minX, -90000);
}

TEST(TrackPlanView, WheelZoomsAboutTheMouseAndMiddleDragPans) {
    PlanTrack t;
    TrackPlanView view(t.doc, t.profile);
    view.FitToWindow(400, 300);
    const Painter2D& p = view.m_View.m_Painter;
    auto world = [&](int x, int y) {
        return std::pair{x / p.m_Scale + p.m_OffsetX, p.m_OffsetY - y / p.m_Scale};
    };
    const auto under = world(120, 80);
    const double scale = p.m_Scale;
    view.Wheel(120, 80, 2);
    EXPECT_NEAR(p.m_Scale, scale * 1.44, 1e-9 * scale);
    EXPECT_NEAR(world(120, 80).first, under.first, 0.01);
    EXPECT_NEAR(world(120, 80).second, under.second, 0.01);
    EXPECT_FALSE(view.FollowsWindowSize()); // the user's view from now on
    view.Wheel(120, 80, -2);
    EXPECT_NEAR(p.m_Scale, scale, 1e-9 * scale);

    // A middle drag moves the world with the mouse and does not zoom out on release.
    const auto grabbed = world(200, 150);
    view.OnMiddleButtonDown(200, 150);
    EXPECT_TRUE(view.OnMouseMove(230, 110));
    EXPECT_FALSE(view.OnMiddleButtonUp(false));
    EXPECT_NEAR(world(230, 110).first, grabbed.first, 0.01);
    EXPECT_NEAR(world(230, 110).second, grabbed.second, 0.01);
    EXPECT_NEAR(p.m_Scale, scale, 1e-9 * scale);
    // A middle click that wanders a pixel or two is still the zoom out.
    view.OnMiddleButtonDown(200, 150);
    view.OnMouseMove(202, 151);
    EXPECT_TRUE(view.OnMiddleButtonUp(false));
    EXPECT_NEAR(p.m_Scale, scale * 0.8, 1e-9 * scale);
}
