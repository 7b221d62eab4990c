/*
 * Checks the 3D view's settings, camera, point tools, palette, drawing helpers and scene key
 * through small in-memory set-ups. Settings travel through a MemoryProfile, so a test can store
 * values, load them and see which survive. Camera tests send button and mouse events in order,
 * because a move rotates the view only between a press and its release. Drawing goes to a
 * RecordingDevice3D, which keeps the primitives and labels it receives so that vertex counts,
 * positions and colours can be read back.
 */
#include "draw/RecordingDevice3D.h"
#include "foundations/Profile.h"
#include "draw/PointTools.h"
#include "drawing/PolygonPalette.h"
#include "draw/SceneBasics.h"
#include "draw/ViewCamera.h"
#include "view3d/ViewSettings3d.h"

#include "foundations/Log.h"
#include <gtest/gtest.h>
#include <sstream>

namespace {
// The point templates reach coordinates through the names m_X, m_Y and m_Z, so this plain struct
// is enough to exercise them without a model.
struct Pt {
    double m_X = 0, m_Y = 0, m_Z = 0;
};
} // namespace

TEST(ViewSettings3d, DefaultsAndSpritesAlwaysStartHidden) {
    MemoryProfile profile;
    profile.WriteProfileInt("3doPreferences", "showSrbs", 1);
    profile.WriteProfileInt("3doPreferences", "showCar", 0);
    ViewSettings3d s;
    // Set to 50 beforehand so that the later -1 proves Load resets the field instead of leaving it
    // alone.
    s.m_DrawDistance = 50;
    s.Load(profile);
    EXPECT_EQ(s.showSrbs, 0);
    EXPECT_EQ(s.showCar, 0);
    EXPECT_EQ(s.m_DrawDistance, -1);
    EXPECT_EQ(s.CurrentViewType, 1);
    EXPECT_EQ(s.backgroundColor, 0xFFFFFF);
    EXPECT_EQ(s.fullSceneWhileRotating, 0);
}

TEST(ViewSettings3d, OnlySomeSettingsPersist) {
    MemoryProfile profile;
    ViewSettings3d s;
    s.showRoads = 0; // read, never written
    s.showCar = 0;   // written
    s.fullSceneWhileRotating = 1;
    s.m_DrawDistance = -2; // never stored
    s.Save(profile);
    // A fresh object can only receive what Save put in the profile, so showRoads comes back as 1
    // although s held 0.
    ViewSettings3d t;
    t.Load(profile);
    EXPECT_EQ(t.showRoads, 1);
    EXPECT_EQ(t.showCar, 0);
    EXPECT_EQ(t.fullSceneWhileRotating, 1);
    EXPECT_EQ(t.m_DrawDistance, -1);
    // The 7 is the fallback for an absent key; getting it back shows that Save wrote nothing for
    // showRandomColors.
    EXPECT_EQ(profile.GetProfileInt("3doPreferences", "showRandomColors", 7), 7);
}

TEST(ViewSettings3d, SetByKey) {
    ViewSettings3d s;
    EXPECT_TRUE(s.Set("showTextures", "1"));
    EXPECT_TRUE(s.Set("backgroundColor", "0x808080"));
    EXPECT_TRUE(s.Set("m_DrawDistance", "-2"));
    EXPECT_TRUE(s.Set("m_PlaneSquareSize", "0.5"));
    // Set returns false both for an unknown key and for a value that is not a number, while
    // decimal, 0x hexadecimal, negative and fractional text are accepted above.
    EXPECT_FALSE(s.Set("showNothing", "1"));
    EXPECT_FALSE(s.Set("showAxis", "yes"));
    EXPECT_EQ(s.showTextures, 1);
    EXPECT_EQ(s.backgroundColor, 0x808080);
    EXPECT_EQ(s.m_DrawDistance, -2);
    EXPECT_FLOAT_EQ(s.m_PlaneSquareSize, 0.5f);
}

TEST(ViewSettings3d, DisplayClasses) {
    ViewSettings3d s;
    s.showRoads = s.showPeople = s.showFence = s.showGrandstand = 0;
    // The values sit on both sides of each change in visibility: 0 against 1, 14 against 15 and 30
    // against 31. The class -1 belongs to none of the four hidden groups and must stay visible.
    const std::pair<int, bool> cases[] = {{0, false},  {1, true},   {13, true}, {14, true},
                                          {15, false}, {30, false}, {31, true}, {-1, true}};
    for (auto [c, visible] : cases)
        EXPECT_EQ(s.IsClassVisible(c), visible) << c;
}

TEST(ViewCamera, RotationDrag) {
    ViewCamera cam;
    cam.LeftButtonDown(100, 100, false);
    cam.MouseMove(110, 100);
    EXPECT_DOUBLE_EQ(cam.m_RotY, 10);
    // Only y changes here, so this move must leave m_RotY at 10, which is checked again after the
    // next drag. One pixel turns the view by one degree.
    cam.MouseMove(110, 110);
    EXPECT_DOUBLE_EQ(cam.m_RotX, -60);
    cam.LeftButtonUp();
    // With the third argument true, a sideways drag turns m_RotZ and leaves m_RotY untouched.
    cam.LeftButtonDown(0, 0, true);
    cam.MouseMove(-5, 0);
    EXPECT_DOUBLE_EQ(cam.m_RotZ, 135);
    EXPECT_DOUBLE_EQ(cam.m_RotY, 10);
    cam.LeftButtonUp();
    EXPECT_EQ(cam.m_AltAxis, 0);
    EXPECT_FALSE(cam.MouseMove(50, 50));
}

TEST(ViewCamera, ZoomFactorsAndAspect) {
    ViewCamera cam;
    cam.ZoomIn();
    EXPECT_DOUBLE_EQ(cam.m_Distance, 50 * 0.95);
    cam.m_Distance = 50;
    cam.ZoomOut();
    EXPECT_DOUBLE_EQ(cam.m_Distance, 50 * 1.05);
    cam.m_Distance = 50;
    cam.LeftButtonDown(0, 0, true);
    cam.ZoomIn();
    // A zoom while this drag is held is much stronger: 0.8 to the sixth is 0.262144, so 50 becomes
    // 13.1072 instead of 47.5.
    EXPECT_NEAR(cam.m_Distance, 50 * std::pow(0.8, 6), 1e-9);
    // A height of zero must not cause a division by zero; it counts as 1, giving 300 / 1.
    cam.Resize(300, 0);
    EXPECT_DOUBLE_EQ(cam.Aspect(), 300);
}

TEST(PointTools, BoundsAndFitDistance) {
    std::vector<Pt> none;
    auto b = points3d::Corners(none);
    EXPECT_EQ(b.Centre(0), 0);
    // Empty input still yields a finite distance and a centre of 0, so callers need no special
    // case.
    EXPECT_DOUBLE_EQ(points3d::FitDistance(b), 6e9);
    std::vector<Pt> pts = {{-2, 1, 0}, {4, -3, 1}};
    b = points3d::Corners(pts);
    EXPECT_DOUBLE_EQ(b.Centre(0), 1);
    EXPECT_DOUBLE_EQ(b.Centre(1), -1);
    // The x range -2 to 4 has its centre at 1 and the y range -3 to 1 at -1. Six times the largest
    // magnitude, 4, is only 24, and the result is 50; with -20 added below, 6 * 20 gives 120.
    EXPECT_DOUBLE_EQ(points3d::FitDistance(b), 50);
    pts.push_back({0, 0, -20});
    EXPECT_DOUBLE_EQ(points3d::FitDistance(points3d::Corners(pts)), 120);
}

TEST(PointTools, PickNearestFirstOnTieAndNoneOnEmpty) {
    ViewCamera cam;
    cam.Resize(200, 100);
    cam.m_RotX = cam.m_RotY = cam.m_RotZ = 0;
    cam.m_Distance = 10;
    const double centre[3] = {0, 0, 0};
    // Points 1 and 2 coincide at the origin, which projects to the middle of the 200 by 100 view,
    // so picking at (100, 50) must settle the tie on the lower index.
    std::vector<Pt> pts = {{1, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    EXPECT_EQ(points3d::PickPoint(pts, cam, centre, 100, 50), 1);
    // The point at x = 1 is right of the centre on screen.
    EXPECT_EQ(points3d::PickPoint(pts, cam, centre, 180, 50), 0);
    std::vector<Pt> none;
    EXPECT_EQ(points3d::PickPoint(none, cam, centre, 100, 50), -1);
    // Screen y grows downwards: a point above the centre is picked from the top half.
    std::vector<Pt> vertical = {{0, 0.5, 0}, {0, -0.5, 0}};
    EXPECT_EQ(points3d::PickPoint(vertical, cam, centre, 100, 10), 0);
}

TEST(PointTools, MiddleDragMovesBySteps) {
    ViewCamera cam;
    cam.MiddleButtonDown(100, 100);
    Pt p;
    // The pointer goes 10 pixels left and 20 up from (100, 100). At 0.01 per pixel the first
    // becomes +0.1 in Y and the second +0.2 in X.
    EXPECT_TRUE(points3d::DragPoint(&p, cam, 90, 80, false));
    EXPECT_FLOAT_EQ(p.m_Y, 0.1f);
    EXPECT_FLOAT_EQ(p.m_X, 0.2f);
    // Only the 10 pixels since the previous call count, giving 0.1 in Z; measuring from the button
    // press would give 0.3.
    EXPECT_TRUE(points3d::DragPoint(&p, cam, 90, 70, true));
    EXPECT_FLOAT_EQ(p.m_Z, 0.1f);
    // Without a point the call returns false but still advances the last pointer position, so a
    // later drag does not jump.
    EXPECT_FALSE(points3d::DragPoint<Pt>(nullptr, cam, 0, 0, false));
    EXPECT_EQ(cam.m_MiddleLastX, 0);
}

TEST(PointTools, ReplaceWithinOneHundredth) {
    std::vector<Pt> pts = {{0.995, 0, 0}, {1.005, 0, 0}, {1.02, 0, 0}, {0, 1, 1}};
    // 0.995 and 1.005 lie 0.005 from 1 and are replaced, while 1.02 lies 0.02 away and is kept.
    EXPECT_EQ(points3d::ReplaceCoordinate(pts, 0, 1.0f, 7.0f), 2);
    EXPECT_EQ(pts[0].m_X, 7);
    EXPECT_EQ(pts[1].m_X, 7);
    EXPECT_EQ(pts[2].m_X, 1.02);
    // The last point holds 1 in both Y and Z, which shows that only the chosen axis is changed.
    EXPECT_EQ(points3d::ReplaceCoordinate(pts, 2, 1.0f, 3.0f), 1);
    EXPECT_EQ(pts[3].m_Z, 3);
    EXPECT_EQ(pts[3].m_Y, 1);
}

TEST(PolygonPalette, RulesAndCycle) {
    EXPECT_EQ(PolygonPaletteEntry(1), (RgbColour{51, 89, 124}));
    EXPECT_EQ(PolygonPaletteEntry(254), (RgbColour{198, 206, 132}));
    std::ostringstream log;
    {
        ScopedLogs logs(log);
        // Splitting 31 into bytes would give a blue of 31, so black shows a rule that comes before
        // the split. For -1 the low 24 bits are all set, which gives white.
        EXPECT_EQ(PaletteRuleColour(31), (RgbColour{0, 0, 0}));
        EXPECT_EQ(PaletteRuleColour(255), (RgbColour{0, 0, 255}));
        EXPECT_EQ(PaletteRuleColour(-1), (RgbColour{255, 255, 255}));
        EXPECT_EQ(PaletteRuleColour(0x123456), (RgbColour{0x12, 0x34, 0x56}));
    }
    EXPECT_EQ(log.str(), "");
    ColourCycle cycle;
    auto c = cycle.Next();
    EXPECT_EQ(c, (std::array<float, 3>{1, 0, 0}));
    // One call above and eleven here make twelve, so the thirteenth must give the first colour
    // again. Count keeps counting calls and does not wrap.
    for (int i = 0; i < 11; ++i)
        cycle.Next();
    EXPECT_EQ(cycle.Next(), c);
    EXPECT_EQ(cycle.Count(), 13u);
}

TEST(SceneBasics, AxesBoxAndLabels) {
    RecordingDevice3D dev;
    DrawAxes(dev);
    auto lines = dev.Of(Primitive::Lines);
    // Each axis gives two line primitives, the axis itself and then its letter, so index 2 is the
    // green Y axis and index 3 its letter.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2].vertices[1].y, 10);
    EXPECT_EQ(lines[2].vertices[0].g, 1);
    EXPECT_EQ(lines[3].vertices.size(), 6u); // Y: three strokes
    EXPECT_NEAR(lines[3].vertices[0].wy, 10.5, 1e-12);

    RecordingDevice3D box;
    points3d::Bounds b;
    b.min[0] = b.min[1] = b.min[2] = 0;
    b.max[0] = b.max[1] = b.max[2] = 1;
    DrawBoundingBox(box, b);
    // Twelve edges with two vertices each.
    EXPECT_EQ(box.m_Primitives.at(0).vertices.size(), 24u);

    RecordingDevice3D labels(200, 100);
    labels.m_Projection = PerspectiveMatrix(45, 2, 0.3, 100000);
    // The label's point lies straight ahead at depth 10, so it projects to the middle of the view,
    // (100, 50).
    labels.Translate(0, 0, -10);
    DrawNumberLabel(labels, 0, 0, 0, 42);
    ASSERT_EQ(labels.m_Labels.size(), 1u);
    EXPECT_EQ(labels.m_Labels[0].x, 100);
    EXPECT_EQ(labels.m_Labels[0].y, 50);
    EXPECT_EQ(labels.m_Labels[0].text, "42");
}

TEST(SceneBasics, PlaneSquareStandsOnThePlane) {
    RecordingDevice3D dev;
    // The four numbers are the plane's a, b, c and d: 0x + 0y + 1z - 2 = 0. The normal starts on
    // the plane and ends one unit above it, at z = 3.
    DrawPlaneSquare(dev, 0, 0, 1, -2, 0.5f); // z = 2
    auto polys = dev.Of(Primitive::Polygon);
    ASSERT_EQ(polys.size(), 1u);
    for (const auto& v : polys[0].vertices) {
        EXPECT_NEAR(v.wz, 2, 1e-6);
        EXPECT_EQ(v.r, 1);
    }
    auto normal = dev.Of(Primitive::Lines).at(0);
    EXPECT_NEAR(normal.vertices[1].z, 3, 1e-9);
    EXPECT_EQ(normal.vertices[0].r, 0);
}

#include "model3do/C3do.h"
#include "view3d/SceneKey.h"

TEST(SceneKey, ChangesWithWhatTheWalkReads) {
    ViewSettings3d s;
    ViewCamera cam;
    C3do file;
    auto base = SceneKey(s, cam, &file, 0);
    EXPECT_EQ(SceneKey(s, cam, &file, 0), base);
    cam.m_RotY = 30; // the view transform is not part of the recording
    cam.m_Distance = 7;
    EXPECT_EQ(SceneKey(s, cam, &file, 0), base);
    EXPECT_NE(SceneKey(s, cam, &file, 1), base);
    ViewSettings3d t = s;
    t.showFence = 0;
    EXPECT_NE(SceneKey(t, cam, &file, 0), base);
    // Start again from s so that one setting alone differs from the base key.
    t = s;
    t.m_PlaneSquareSize = 0.3f;
    EXPECT_NE(SceneKey(t, cam, &file, 0), base);
    // With fullSceneWhileRotating off, holding the button changes what is drawn, so the key must
    // change with it.
    cam.LeftButtonDown(0, 0, false);
    EXPECT_NE(SceneKey(s, cam, &file, 0), base);
    t = s;
    t.fullSceneWhileRotating = 1;
    auto full = SceneKey(t, cam, &file, 0);
    cam.LeftButtonUp();
    EXPECT_EQ(SceneKey(t, cam, &file, 0), full); // rotating no longer changes the drawing
    EXPECT_FALSE(SceneChangesEveryFrame(s));
    s.showRandomColors = 1;
    EXPECT_TRUE(SceneChangesEveryFrame(s));
}
