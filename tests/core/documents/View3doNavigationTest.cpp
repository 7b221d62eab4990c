#include "documents/Document3do.h"
#include "documents/View3doModel.h"
#include "draw/PointTools.h"
#include "foundations/MemoryTreePanel.h"
#include "foundations/Profile.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/Polygons.h"
#include "support/Fixtures.h"
#include "support/ModelPoints.h"
#include "view3d/SceneDraw.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Navigation : ::testing::Test {
    MemoryTreePanel panel;
    C3do file;
    CMy3DOEditorDoc doc{panel, &file};
    MemoryProfile profile;
    RecordingHost host;
    View3doModel view{doc, profile};

    void SetUp() override {
        // A long box off the origin, as objects of a track are.
        for (double x : {100.0, 160.0})
            for (double y : {-20.0, 20.0})
                for (double z : {0.0, 8.0})
                    AddPoint(x, y, z);
        ComputeBounds(file);
        file.m_BoundsDirty = 0;
        view.EnableNavigation();
        view.Resize(800, 600);
    }
    Point3D* AddPoint(double x, double y, double z) { return AddPointTo(file, x, y, z); }
    // Window position (y from the top) and eye depth of a file point.
    struct Seen {
        double x, y, depth;
    };
    Seen See(double x, double y, double z) const {
        const ViewCamera& c = view.Camera();
        Mat4 mv = points3d::FileFrame(c, file.m_Centre);
        auto w = ProjectPoint(x, y, z, mv, c.Projection(), c.GetViewport());
        auto eye = TransformPoint(mv, x, y, z);
        return {w->x, c.m_Height - w->y, -eye[2]};
    }
    bool AllInside() const {
        for (const auto& p : file.m_Points) {
            Seen s = See(p->m_X, p->m_Y, p->m_Z);
            if (s.depth <= ViewCamera::kNear || s.x < 0 || s.x > 800 || s.y < 0 || s.y > 600)
                return false;
        }
        return true;
    }
};

TEST_F(Navigation, WheelZoomsAboutTheMouse) {
    view.Execute(view3do::FrameAll);
    // A point on the pivot's plane under the mouse stays under it; the view comes closer.
    const ViewCamera& c = view.Camera();
    Seen before = See(file.m_Centre[0], file.m_Centre[1], file.m_Centre[2]);
    const double distance = c.m_Distance;
    int redraws = 0;
    view.m_Invalidate = [&] { ++redraws; };
    view.Wheel(static_cast<int>(before.x), static_cast<int>(before.y), 2);
    EXPECT_LT(c.m_Distance, distance);
    EXPECT_EQ(redraws, 1);
    Seen after = See(file.m_Centre[0], file.m_Centre[1], file.m_Centre[2]);
    EXPECT_NEAR(after.x, before.x, 0.5);
    EXPECT_NEAR(after.y, before.y, 0.5);

    // Off centre, the point under the mouse stays too (it lies in the pivot's plane when the
    // view looks straight down).
    view.Execute(view3do::TopView);
    view.Execute(view3do::FrameAll);
    Seen corner = See(100, 20, 4);
    view.Wheel(static_cast<int>(corner.x), static_cast<int>(corner.y), 3);
    Seen moved = See(100, 20, 4);
    // The mouse is on a whole pixel: the point's fraction of a pixel grows with the zoom.
    EXPECT_NEAR(moved.x, std::trunc(corner.x), 2.0);
    EXPECT_NEAR(moved.y, std::trunc(corner.y), 2.0);
    // Back out by as many notches: where it was.
    view.Wheel(static_cast<int>(corner.x), static_cast<int>(corner.y), -3);
    EXPECT_NEAR(view.Camera().m_Distance, distance, 1e-6 * distance);
}

TEST_F(Navigation, ShiftDragPansWithTheMouseAfterPicking) {
    view.Execute(view3do::TopView);
    view.Execute(view3do::FrameAll);
    Point3D* corner = file.m_Points[0].get();
    Seen at = See(corner->m_X, corner->m_Y, corner->m_Z);
    view.LeftButtonDown(static_cast<int>(at.x), static_cast<int>(at.y), true, false);
    EXPECT_EQ(file.m_SelectedPoint, corner);
    const double rx = view.Camera().m_RotX, rz = view.Camera().m_RotZ;
    view.MouseMove(static_cast<int>(at.x) + 40, static_cast<int>(at.y) - 30, false);
    view.LeftButtonUp();
    EXPECT_EQ(view.Camera().m_RotX, rx);
    EXPECT_EQ(view.Camera().m_RotZ, rz);
    // The top of a pivot-plane point moves with the mouse: the corner sits at depth 8 above
    // the plane of the centre, so it follows to within a few pixels.
    Seen centre0 = See(file.m_Centre[0], file.m_Centre[1], file.m_Centre[2]);
    view.LeftButtonDown(400, 300, true, false);
    view.MouseMove(420, 310, false);
    Seen centre1 = See(file.m_Centre[0], file.m_Centre[1], file.m_Centre[2]);
    EXPECT_NEAR(centre1.x - centre0.x, 20, 0.5);
    EXPECT_NEAR(centre1.y - centre0.y, 10, 0.5);
}

TEST_F(Navigation, OrbitTurnsHalfRoundAcrossTheViewAndAboutTheSelection) {
    view.LeftButtonDown(0, 300, false, false);
    view.MouseMove(600, 300, false); // the smaller side is 600 pixels
    view.LeftButtonUp();
    EXPECT_NEAR(view.Camera().m_RotY, 180, 1e-9);
    view.Resize(400, 300);
    view.LeftButtonDown(0, 0, false, false);
    view.MouseMove(0, 150, false);
    EXPECT_NEAR(view.Camera().m_RotX, -70 + 90, 1e-9);
    view.LeftButtonUp();

    // With a point selected, the drag turns about it: it stays where it shows.
    Point3D* p = file.m_Points[7].get();
    file.m_SelectedPoint = p;
    Seen before = See(p->m_X, p->m_Y, p->m_Z);
    view.LeftButtonDown(10, 10, false, false);
    view.MouseMove(70, 45, false);
    view.LeftButtonUp();
    Seen after = See(p->m_X, p->m_Y, p->m_Z);
    EXPECT_NEAR(after.x, before.x, 1e-6);
    EXPECT_NEAR(after.y, before.y, 1e-6);
    EXPECT_NEAR(after.depth, before.depth, 1e-6);
    // Without navigation, a pixel stays a degree.
    View3doModel plain(doc, profile);
    plain.LeftButtonDown(0, 0, false, false);
    plain.MouseMove(10, 0, false);
    EXPECT_EQ(plain.Camera().m_RotY, 10);
}

TEST_F(Navigation, FrameAllFillsTheViewFromAnySide) {
    const int elevations[] = {view3do::TopView,  view3do::BottomView,   view3do::FrontView,
                              view3do::BackView, view3do::LeftSideView, view3do::RightSideView};
    for (int id : elevations) {
        SCOPED_TRACE(id);
        view.Camera().m_Distance = 5000; // far away and off to the side
        view.Camera().m_PanX = 300;
        EXPECT_TRUE(view.Enabled(id));
        EXPECT_TRUE(view.Execute(id));
        EXPECT_TRUE(view.Execute(view3do::FrameAll));
        EXPECT_TRUE(AllInside());
        // And it is no mere speck: the box spans a good part of the smaller side.
        double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
        for (const auto& q : file.m_Points) {
            Seen s = See(q->m_X, q->m_Y, q->m_Z);
            minX = std::fmin(minX, s.x), maxX = std::fmax(maxX, s.x);
            minY = std::fmin(minY, s.y), maxY = std::fmax(maxY, s.y);
        }
        EXPECT_GT(std::fmax((maxX - minX) / 800, (maxY - minY) / 600), 0.4);
    }
}

TEST_F(Navigation, ElevationsLookAlongTheAxes) {
    struct Case {
        int id;
        double eye[3]; // where the camera sits, seen from the object
    };
    const Case cases[] = {
        {view3do::TopView, {0, 0, 1}},      {view3do::BottomView, {0, 0, -1}},
        {view3do::FrontView, {0, -1, 0}},   {view3do::BackView, {0, 1, 0}},
        {view3do::LeftSideView, {-1, 0, 0}}, {view3do::RightSideView, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        view.Execute(c.id);
        view.Execute(view3do::FrameAll);
        // A point towards the camera is nearer; up (+Z) shows up on screen except from above
        // or below.
        const double* m = file.m_Centre;
        Seen centre = See(m[0], m[1], m[2]);
        Seen towards = See(m[0] + c.eye[0], m[1] + c.eye[1], m[2] + c.eye[2]);
        EXPECT_NEAR(centre.depth - towards.depth, 3, 1e-6);
        if (c.eye[2] == 0) {
            EXPECT_LT(See(m[0], m[1], m[2] + 1).y, centre.y);
        }
    }
}

TEST_F(Navigation, ResizesFrameUntilTheUserMovesAndFrameSelectionComesClose) {
    View3doModel fresh(doc, profile);
    fresh.EnableNavigation();
    fresh.OnInitialUpdate();
    fresh.FrameUntilMoved();
    fresh.Resize(0, 0); // not laid out yet
    const double fitted = fresh.Camera().m_Distance;
    fresh.Resize(640, 480);
    EXPECT_NE(fresh.Camera().m_Distance, fitted);
    const double framed = fresh.Camera().m_Distance;
    fresh.Resize(400, 800); // placed again: framed again, farther for the narrow view
    EXPECT_GT(fresh.Camera().m_Distance, framed);
    fresh.Wheel(10, 10, 1); // the user's view from now on
    const double chosen = fresh.Camera().m_Distance;
    fresh.Resize(800, 600);
    EXPECT_EQ(fresh.Camera().m_Distance, chosen);

    view.Execute(view3do::FrameAll);
    const double all = view.Camera().m_Distance;
    file.m_SelectedPoint = file.m_Points[3].get();
    view.Execute(view3do::FrameSelection);
    EXPECT_LT(view.Camera().m_Distance, all / 4);
    Seen s = See(file.m_Points[3]->m_X, file.m_Points[3]->m_Y, file.m_Points[3]->m_Z);
    EXPECT_NEAR(s.x, 400, 1);
    EXPECT_NEAR(s.y, 300, 1);
    // The tree's selection comes first: its box, centred, farther than the point alone.
    const double pointFramed = view.Camera().m_Distance;
    points3d::Bounds box;
    for (int k : {1, 2}) {
        const Point3D& p = *file.m_Points[static_cast<std::size_t>(k)];
        const double c[3] = {p.m_X, p.m_Y, p.m_Z};
        for (int i = 0; i < 3; ++i) {
            box.min[i] = std::fmin(box.min[i], c[i]);
            box.max[i] = std::fmax(box.max[i], c[i]);
        }
    }
    view.m_SelectionBox = [&] { return std::optional(box); };
    view.Execute(view3do::FrameSelection);
    s = See(box.Centre(0), box.Centre(1), box.Centre(2));
    EXPECT_NEAR(s.x, 400, 1);
    EXPECT_NEAR(s.y, 300, 1);
    EXPECT_NE(view.Camera().m_Distance, pointFramed);
    EXPECT_LT(view.Camera().m_Distance, all);
    view.m_SelectionBox = nullptr;
    // Without a selection it frames everything.
    file.m_SelectedPoint = nullptr;
    view.Execute(view3do::FrameSelection);
    EXPECT_DOUBLE_EQ(view.Camera().m_Distance, all);
}

} // namespace

TEST_F(Navigation, StatusTextNamesThePickedPointAndFollowsItsDrag) {
    std::vector<std::string> shown;
    view.m_StatusText = [&](const std::string& t) { shown.push_back(t); };
    EXPECT_EQ(view.SelectionText(), "No point selected");
    view.Execute(view3do::TopView);
    view.Execute(view3do::FrameAll);
    Point3D* p = file.m_Points[5].get();
    Seen at = See(p->m_X, p->m_Y, p->m_Z);
    view.LeftButtonDown(static_cast<int>(at.x), static_cast<int>(at.y), true, false);
    view.LeftButtonUp();
    ASSERT_EQ(file.m_SelectedPoint, p);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Pt[5] = 160.00,-20.00,8.00");
    view.MiddleButtonDown(100, 100);
    view.MouseMove(100, 90, false); // b = 0.1: x grows
    view.MiddleButtonUp();
    EXPECT_EQ(shown.back(), "Pt[5] = 160.10,-20.00,8.00");
}

TEST_F(Navigation, TheEditorsLookStartsLitOnTheDesktopsBackgroundUntilChosen) {
    MemoryProfile fresh;
    View3doModel dark(doc, fresh, View3doModel::EditorDefaults(0x202020));
    EXPECT_EQ(dark.Settings().backgroundColor, 0x202020);
    EXPECT_EQ(dark.Settings().shadePolygons, 1);
    EXPECT_TRUE(dark.Checked(view3do::ShadePolygons));
    EXPECT_TRUE(dark.Execute(view3do::WhiteBackground)); // a background command chooses
    dark.OnDestroy();
    View3doModel again(doc, fresh, View3doModel::EditorDefaults(0x202020));
    EXPECT_EQ(again.Settings().backgroundColor, 0xFFFFFF);
    // The bare model keeps the plain look.
    MemoryProfile none;
    View3doModel plain(doc, none);
    EXPECT_EQ(plain.Settings().shadePolygons, 0);
}

TEST_F(Navigation, MiddleDragPansWhenNoPointIsPickedAndMovesThePickedOneOtherwise) {
    view.Execute(view3do::FrameAll);
    const double panX = view.Camera().m_PanX;
    view.MiddleButtonDown(100, 100);
    view.MouseMove(140, 100, false);
    view.MiddleButtonUp();
    EXPECT_GT(view.Camera().m_PanX, panX);
    view.MouseMove(10, 10, false); // released: nothing moves
    const double after = view.Camera().m_PanX;
    EXPECT_GT(after, panX);

    Point3D* p = file.m_Points[0].get();
    file.m_SelectedPoint = p;
    const double x = p->m_X;
    view.MiddleButtonDown(100, 100);
    view.MouseMove(100, 90, false);
    view.MiddleButtonUp();
    EXPECT_NE(p->m_X, x);
    EXPECT_EQ(view.Camera().m_PanX, after);
}

// A left click that does not drag picks the polygon under it for the tree; a drag, a
// Shift or Ctrl click, or a click on nothing does not.
TEST_F(Navigation, APlainClickPicksThePolygonUnderItAndADragDoesNot) {
    auto* root = new NodeFour(0, nullptr);
    root->SetFile(&file);
    file.m_Repository.Add(root, 0);
    file.m_TopNode = root;
    auto* top = new NodePolygonFlat81b(0, root);
    top->SetFile(&file);
    file.m_Repository.Add(top, 16);
    root->m_Children.push_back(top);
    top->Allocate(4);
    for (int k = 0; k < 4; ++k)
        top->Vertices()[k] = 2 * k + 1; // the box's four upper corners, z = 8
    std::swap(top->Vertices()[2], top->Vertices()[3]);
    view.Execute(view3do::TopView);
    view.Execute(view3do::FrameAll);
    std::vector<Node*> picked;
    view.m_PolygonPicked = [&](Node* polygon) { picked.push_back(polygon); };
    const Seen middle = See(130, 0, 8);
    const int x = static_cast<int>(middle.x), y = static_cast<int>(middle.y);
    const Seen beside = See(200, 0, 8);
    struct Case {
        const char* what;
        bool shift, ctrl;
        int moveX, moveY;
        int atX;
        bool picks;
    };
    const Case cases[] = {
        {"a click", false, false, 0, 0, x, true},
        {"a click with a tremble", false, false, 2, -2, x, true},
        {"a drag", false, false, 40, 0, x, false},
        {"a shift click", true, false, 0, 0, x, false},
        {"a ctrl click", false, true, 0, 0, x, false},
        {"a click beside the object", false, false, 0, 0, static_cast<int>(beside.x), false},
    };
    for (const Case& c : cases) {
        picked.clear();
        view.LeftButtonDown(c.atX, y, c.shift, c.ctrl);
        if (c.moveX || c.moveY)
            view.MouseMove(c.atX + c.moveX, y + c.moveY, false);
        view.LeftButtonUp();
        EXPECT_EQ(picked, c.picks ? std::vector<Node*>{top} : std::vector<Node*>{}) << c.what;
        view.Execute(view3do::TopView);
        view.Execute(view3do::FrameAll);
    }
}
