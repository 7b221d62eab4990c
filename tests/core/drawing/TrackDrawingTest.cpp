/*
 * Tracks and cameras are built as bytes, read through the normal stream readers and drawn on
 * recording targets in 2D and 3D. The 2D tests use one pixel per metre, so expected positions can
 * be worked out from the layout, with left of the track being up the screen. DrawTrack2D runs
 * before DrawCameras2D, because the markers are drawn with the pen it leaves current. Most checks
 * address recorded calls by index and so also fix the drawing order.
 */
#include "drawing/TrackDrawing.h"
#include "cameras/Cam.h"
#include "drawing/CameraDrawing.h"
#include "draw/RecordingCanvas2D.h"
#include "draw/RecordingDevice3D.h"
#include "support/TrackBuilders.h"
#include "drawing/PlanView.h"
#include "track/Trk.h"

#include <gtest/gtest.h>

using Op = RecordingCanvas2D::Op;

namespace {
std::unique_ptr<CTrk> ReadTrk(const TrkLayout& layout) {
    auto trk = std::make_unique<CTrk>();
    BinaryReader in = BinaryReader::FromBytes(MakeTrk(layout));
    // ReadFromStream reports its result without the helper checking it; the value is stored in
    // m_Loaded, as the stream is read here directly.
    trk->m_Loaded = trk->ReadFromStream(in);
    return trk;
}

std::unique_ptr<CCam> ReadCam(const std::vector<std::uint8_t>& bytes) {
    auto cam = std::make_unique<CCam>();
    BinaryReader in = BinaryReader::FromBytes(bytes);
    cam->m_Loaded = cam->ReadFromStream(in);
    return cam;
}

// A straight of 100 m along +x with one wall 5 m to its left, then a left quarter circle.
TrkLayout TwoSections(std::int32_t height = 0) {
    TrkLayout layout;
    TrkSectionLayout straight;
    straight.length = 19685 * 100;
    straight.wallCount = 1;
    straight.wallIndexStart = 0;
    TrkSectionLayout curve;
    curve.type = 2;
    // A quarter circle 157 m long has a radius of 157 / (pi / 2), about 99.95 m. That is why its
    // centre is cut to 99 in the arc checks.
    curve.length = 19685 * 157;
    curve.curvature = 536870912;
    curve.wallCount = 2; // only one of these exists in the table
    // The curve asks for walls 1 and 2 while the table ends at 1, so the drawing must skip the
    // second instead of reading past the end.
    curve.wallIndexStart = 1;
    layout.sections = {straight, curve};
    TrkWallLayout wall;
    wall.from = wall.to = 19685 * 5;
    wall.surface = 1;
    wall.height = height;
    layout.walls = {wall, wall};
    return layout;
}

Painter2D UnitPainter(ICanvas2D& canvas) {
    // The painter draws on the caller's canvas, which therefore has to outlive it.
    Painter2D p(&canvas);
    p.m_Scale = 1;
    return p;
}
} // namespace

TEST(DrawTrack2D, AxesCentreLineWallsAndMarkers) {
    auto trk = ReadTrk(TwoSections());
    RecordingCanvas2D canvas;
    Painter2D painter = UnitPainter(canvas);
    TrackDrawOptions options;
    options.showTrackNumbers = true;
    DrawTrack2D(*trk, painter, options, 0, 0);
    auto lines = canvas.Of(Op::Line);
    // Guards the first four indices, which are the axis lines; the centre line and its wall follow
    // at 4 and 5.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].pen, Pen::Solid(1, {192, 192, 192}));
    EXPECT_EQ(lines[0].points[1], (ScreenPoint{4096, 0}));
    EXPECT_EQ(lines[3].points[1], (ScreenPoint{0, 4096})); // (0, -4096) is down the screen
    // Centre line of the straight, then its wall 5 m to the left (up the screen).
    EXPECT_EQ(lines[4].points[1], (ScreenPoint{100, 0}));
    EXPECT_EQ(lines[4].pen, Pen::Solid(2, {0, 0, 255}));
    EXPECT_EQ(lines[5].points[0], (ScreenPoint{0, -5}));
    EXPECT_EQ(lines[5].points[1], (ScreenPoint{100, -5}));
    // The curve's arc and the wall arc of radius R - 5 about the same centre.
    auto arcs = canvas.Of(Op::Arc);
    // One arc for the centre line and one for the wall that exists; the wall missing from the
    // table adds none.
    ASSERT_EQ(arcs.size(), 2u);
    // Box edges: the truncated centre (100, -99) plus or minus the untruncated radius.
    EXPECT_EQ(arcs[0].points[0], (ScreenPoint{0, -198}));
    EXPECT_EQ(arcs[1].points[0], (ScreenPoint{5, -193}));
    // The third point is where the arc meets the end of the straight.
    EXPECT_EQ(arcs[0].points[2], (ScreenPoint{100, 0}));
    auto rects = canvas.Of(Op::Rectangle);
    ASSERT_EQ(rects.size(), 2u);
    // A marker reaches three pixels around the start of its section, here (100, 0), and the
    // section number goes to its upper right.
    EXPECT_EQ(rects[1].points[0], (ScreenPoint{97, 3}));
    EXPECT_EQ(rects[1].brush, Brush::StockBlack());
    auto texts = canvas.Of(Op::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[1].text, "1");
    EXPECT_EQ(texts[1].points[0], (ScreenPoint{103, -3}));
    EXPECT_TRUE(canvas.Of(Op::Polygon).empty());
    // The blue pen stays current for the camera markers.
    EXPECT_EQ(painter.CurrentPen(), Pen::Solid(2, {0, 0, 255}));
}

TEST(DrawTrack2D, SwitchesAndFills) {
    auto trk = ReadTrk(TwoSections());
    RecordingCanvas2D canvas;
    Painter2D painter = UnitPainter(canvas);
    TrackDrawOptions options;
    options.showAxis = false;
    options.showFilled = true;
    DrawTrack2D(*trk, painter, options, 0, 0);
    auto quads = canvas.Of(Op::Polygon);
    // One filled area for each wall present in the table, so again two and not three.
    ASSERT_EQ(quads.size(), 2u);
    // The brush is optional, so it has to be tested before it is dereferenced on the next line.
    ASSERT_TRUE(CTrk::SurfaceBrush(1));
    auto fill = *CTrk::SurfaceBrush(1);
    EXPECT_EQ(quads[0].brush, Brush::Solid({fill.red, fill.green, fill.blue}));
    EXPECT_EQ(quads[0].points[1], (ScreenPoint{0, -5}));
    // With the axis switched off the centre line moves up to index 0.
    EXPECT_EQ(canvas.Of(Op::Line).at(0).points[1], (ScreenPoint{100, 0}));

    RecordingCanvas2D bare;
    Painter2D p2 = UnitPainter(bare);
    // showFilled stays on here: without walls there must be no fills either, since the walls bound
    // them.
    options.showWalls = false;
    DrawTrack2D(*trk, p2, options, 0, 0);
    EXPECT_EQ(bare.Of(Op::Line).size(), 1u);
    EXPECT_EQ(bare.Of(Op::Arc).size(), 1u);
    EXPECT_TRUE(bare.Of(Op::Polygon).empty());
}

TEST(DrawTrack2D, NothingWithoutTables) {
    // A track that was never read has empty tables, and both drawing calls must cope with that
    // without drawing.
    CTrk trk;
    RecordingCanvas2D canvas;
    Painter2D painter = UnitPainter(canvas);
    DrawTrack2D(trk, painter, {}, 0, 0);
    RecordingDevice3D dev;
    DrawTrack3D(trk, dev, 0, 0);
    EXPECT_TRUE(canvas.m_Ops.empty());
    EXPECT_TRUE(dev.m_Primitives.empty());
}

TEST(DrawTrack3D, CentreLineWallsAndStandingWalls) {
    TrkLayout layout = TwoSections(19685 * 2);
    layout.lateralCount = 3;
    // Altitude records: 0..3 walls, 4 the centre lateral; heights 1 m rising by 3 m.
    for (int i = 0; i < 6; ++i)
        layout.altitudes.push_back({19685 * 1, 19685 * 2, 0, 19685 * (i + 1), 0, 0, 0, 0});
    auto trk = ReadTrk(layout);
    // HeightsAt(4) is used below, so the test stops here unless all six altitude records were
    // read.
    ASSERT_EQ(trk->m_Altitudes.size(), 6u);
    RecordingDevice3D dev;
    DrawTrack3D(*trk, dev, 0, 0);
    auto lines = dev.Of(Primitive::Lines);
    auto loops = dev.Of(Primitive::LineLoop);
    ASSERT_FALSE(lines.empty());
    const auto& centre = lines[0].vertices;
    // The centre line is blue in 3D as well.
    EXPECT_EQ(centre[0].b, 1);
    EXPECT_NEAR(centre[0].z, trk->HeightsAt(4).start, 1e-9);
    EXPECT_NEAR(centre[1].z, trk->HeightsAt(4).end, 1e-9);
    EXPECT_NEAR(centre[1].x, 100, 1e-9);
    // Standing walls are red and get their loop h metres up.
    ASSERT_EQ(loops.size(), 2u);
    EXPECT_EQ(loops[0].vertices[0].r, 1);
    // Vertices 1 and 2 form an upright edge, so their z values differ by the wall height of 2 m.
    EXPECT_NEAR(loops[0].vertices[2].z - loops[0].vertices[1].z, 2, 1e-9);
    // In 3D the y axis is not flipped, so a wall to the left is at +5, where the 2D test has -5.
    EXPECT_NEAR(loops[0].vertices[0].y, 5, 1e-9);
}

TEST(DrawCameras2D, MarkerNameAndSkippedCameras) {
    TrkLayout layout;
    TrkSectionLayout s;
    s.length = 19685 * 100;
    layout.sections = {s, s};
    auto trk = ReadTrk(layout);
    CamLayout cams;
    CamLayout::Values at0{};
    // The first value is the distance along the track in metres, the second the offset to its
    // left.
    at0[0] = 0;
    at0[1] = 10;
    CamLayout::Values atSecond{};
    atSecond[0] = 100;
    CamLayout::Values beyond{};
    // Two sections of 100 m end at 200, so a camera at 250 has no place on the track.
    beyond[0] = 250;
    cams.tv1 = {at0, atSecond, beyond};
    auto cam = ReadCam(MakeTvCam(cams));
    ASSERT_EQ(cam->m_First.size(), 3u);

    RecordingCanvas2D canvas;
    Painter2D painter = UnitPainter(canvas);
    // Leaves the blue pen current. Clearing the recorded calls afterwards keeps that pen but
    // removes the track's own lines from the counts.
    DrawTrack2D(*trk, painter, {}, 0, 0);
    canvas.m_Ops.clear();
    DrawCameras2D(*cam, painter, *trk);
    auto icons = canvas.Of(Op::Icon);
    // The pit camera (distance 0) is drawn too; the one beyond the end is not.
    ASSERT_EQ(icons.size(), 3u);
    EXPECT_EQ(icons[0].resource, 136);
    EXPECT_EQ(icons[0].points[0], (ScreenPoint{0, -10}));
    auto lines = canvas.Of(Op::Line);
    EXPECT_EQ(lines[0].points[0], (ScreenPoint{0, 0}));
    // The line joins the point on the track to the camera 10 m to its left.
    EXPECT_EQ(lines[0].points[1], (ScreenPoint{0, -10}));
    EXPECT_EQ(lines[0].pen, Pen::Solid(2, {0, 0, 255}));
    auto texts = canvas.Of(Op::Text);
    // The name goes 20 pixels right of the icon and 16 above it: -10 - 16 = -26.
    EXPECT_EQ(texts[0].points[0], (ScreenPoint{20, -26}));
    EXPECT_EQ(icons[1].points[0], (ScreenPoint{100, 0}));
}

TEST(DrawCameras3D, CarCamerasOnly) {
    std::vector<CamLayout::Values> six(6);
    for (int i = 0; i < 6; ++i)
        six[static_cast<std::size_t>(i)] = {double(i), 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    auto car = ReadCam(MakeCarCam(six));
    ASSERT_EQ(car->m_Variant, CCam::Variant::Car);
    RecordingDevice3D dev(200, 100);
    DrawCameras3D(*car, dev);
    auto pts = dev.Of(Primitive::Points);
    ASSERT_EQ(pts.size(), 1u);
    // All six cameras go out as vertices of a single points primitive.
    EXPECT_EQ(pts[0].vertices.size(), 6u);
    EXPECT_EQ(pts[0].pointSize, 5);
    EXPECT_EQ(pts[0].vertices[5].x, 5);
    EXPECT_EQ(pts[0].vertices[0].g, 1);

    // The aspect of 2 matches the 200 by 100 device. The shift by -100 puts the cameras in front
    // of the eye, which looks along negative z.
    dev.m_Projection = PerspectiveMatrix(45, 2, 0.3, 1000);
    dev.Translate(0, 0, -100);
    // Equal to the position of camera 0. The numbers are placed relative to it, so label 0 lands
    // in the middle of the device at (100, 50) and camera 1, one unit along x, to its right.
    const double centre[3] = {0, 2, 3};
    DrawCameraNumbers(*car, dev, centre, true);
    ASSERT_EQ(dev.m_Labels.size(), 6u);
    EXPECT_EQ(dev.m_Labels[0].text, "0");
    EXPECT_EQ(dev.m_Labels[0].x, 100);
    EXPECT_EQ(dev.m_Labels[0].y, 50);
    EXPECT_GT(dev.m_Labels[1].x, 100);
    // Emptied first, so that labels of the previous call cannot be mistaken for new ones.
    dev.m_Labels.clear();
    DrawCameraNumbers(*car, dev, centre, false);
    EXPECT_TRUE(dev.m_Labels.empty());

    // A TV camera file goes through the same calls, but neither of them draws anything for that
    // variant.
    auto tv = ReadCam(MakeTvCam({}));
    RecordingDevice3D none;
    DrawCameras3D(*tv, none);
    DrawCameraNumbers(*tv, none, centre, true);
    EXPECT_TRUE(none.m_Primitives.empty());
    EXPECT_TRUE(none.m_Labels.empty());
}
