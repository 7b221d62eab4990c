/*
 * Drives the model behind a 3D view with commands and mouse calls, with no window, and reads the
 * outcome back from its settings, camera, file, profile and undo steps. The cases keep apart three
 * homes of state: display settings and camera belong to one view, the selected point, centre and
 * sort order belong to the file that views share, and preferences belong to the profile. A view
 * loads the profile and stores most of it again when it ends, so tests about stored values build a
 * second view or let the first go out of scope. Dialog answers are queued before the command that
 * opens the dialog, since the call returns only when the dialog is done.
 */
#include "documents/Document3do.h"
#include "documents/View3doModel.h"
#include "draw/PointTools.h"
#include "foundations/MemoryTreePanel.h"
#include "foundations/Profile.h"
#include "documents/PointsEditor.h"
#include "model3do/C3do.h"
#include "support/Fixtures.h"
#include "support/ModelPoints.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A profile that remembers the order of its reads and writes.
class OrderedProfile : public MemoryProfile {
public:
    // The key is noted before the call is passed on, so the list shows the order of requests even
    // for keys that have no stored value. The section is checked here, which lets the later
    // comparison deal with keys alone.
    int GetProfileInt(const std::string& section, const std::string& key, int def) override {
        reads.push_back(key);
        EXPECT_EQ(section, "3doPreferences");
        return MemoryProfile::GetProfileInt(section, key, def);
    }
    void WriteProfileInt(const std::string& section, const std::string& key, int value) override {
        writes.push_back(key);
        EXPECT_EQ(section, "3doPreferences");
        MemoryProfile::WriteProfileInt(section, key, value);
    }
    std::vector<std::string> reads, writes;
};

// Members are built in the order written and destroyed in reverse. The document takes the panel
// and the file's address, so both must stay declared above it.
struct View3doFixture : ::testing::Test {
    MemoryTreePanel panel;
    C3do file;
    CMy3DOEditorDoc doc{panel, &file};
    MemoryProfile profile;
    RecordingHost host;
    RecordingDialogs dialogs;

    Point3D* AddPoint(double x, double y, double z) { return AddPointTo(file, x, y, z); }
    // Where a point shows in the view's client area, as the picking sees it.
    static std::pair<int, int> OnScreen(const View3doModel& view, const C3do& f, const Point3D& p) {
        // Projects with the view's own camera and the file's centre, so the camera must be fitted
        // and sized first. The projected x is cut to a whole pixel, and y is mirrored about half
        // the height because projection counts from the bottom while the mouse counts from the
        // top. The point must have a projection, as the result is used directly.
        const ViewCamera& cam = view.Camera();
        auto w = ProjectPoint(p.m_X, p.m_Y, p.m_Z, points3d::FileFrame(cam, f.m_Centre),
                              cam.Projection(), cam.GetViewport());
        return {static_cast<int>(std::trunc(w->x)), points3d::MirrorY(cam.m_Height / 2, w->y)};
    }
};

} // namespace

// Having a handler and having a check mark are separate answers. Zoom In and Select Viewpoint can
// be run but carry no mark, so they are listed as enabled and unchecked. The profile is empty
// here, which makes the other marks those of the defaults.
TEST_F(View3doFixture, CheckMarksOfAFreshView) {
    View3doModel view(doc, profile);
    const std::pair<int, bool> cases[] = {
        {view3do::ShowPoints, false},      {view3do::ShowAxis, true},
        {view3do::FilledPolygons, true},   {view3do::Wireframe, false},
        {32879, true} /* Last In View */,  {32880, false},
        {32860, false} /* 0 Min */,        {view3do::WhiteBackground, false},
        {view3do::SortByReadOrder, true},  {view3do::SortByType, false},
        {view3do::DoubleBuffering, true},  {view3do::ShowSrbs, false},
        {view3do::FirstDisplayClass, true}, {view3do::FirstDisplayClass + 15, true},
        {view3do::Show3doParts, true},     {view3do::ShowRooms, true},
        {view3do::FullSceneWhileRotating, false},
        {view3do::ZoomIn, false},          {view3do::SelectViewpoint, false},
    };
    for (auto [id, checked] : cases) {
        EXPECT_TRUE(view.Enabled(id)) << id;
        EXPECT_EQ(view.Checked(id), checked) << id;
    }
    // Vertex normals have no handler; the tree panel's command only when the panel is bound.
    for (int id : {32897, 32825}) {
        EXPECT_FALSE(view.Enabled(id)) << id;
        EXPECT_FALSE(view.Execute(id)) << id;
    }
    int ran = 0;
    // Setting the callback on an existing model is enough for it to accept the command. The
    // counter shows that one Execute calls it once.
    view.m_SetTopOfDrawingTree = [&] { ++ran; };
    EXPECT_TRUE(view.Execute(view3do::SetTopOfDrawingTree));
    EXPECT_EQ(ran, 1);
}

TEST_F(View3doFixture, TogglesInvertAndRedraw) {
    View3doModel view(doc, profile);
    int redraws = 0;
    view.m_Invalidate = [&] { ++redraws; };
    // Pointers to members let one loop cover settings of different names. A command wired to the
    // wrong setting fails here, because the named member would not change.
    const std::pair<int, int ViewSettings3d::*> toggles[] = {
        {view3do::ShowPoints, &ViewSettings3d::showPoints},
        {view3do::ShowTextures, &ViewSettings3d::showTextures},
        {view3do::RandomColors, &ViewSettings3d::showRandomColors},
        {view3do::ShowSrbs, &ViewSettings3d::showSrbs},
        {view3do::FirstDisplayClass + 3, &ViewSettings3d::showSubObjects},
        {view3do::FirstDisplayClass + 13, &ViewSettings3d::showGrandstand},
        {view3do::Show3doParts, &ViewSettings3d::m_Show3doParts},
        {view3do::ShowCameraNumbers, &ViewSettings3d::showCameraNumbers},
        {view3do::ShowTrk, &ViewSettings3d::showTrk},
        {view3do::FullSceneWhileRotating, &ViewSettings3d::fullSceneWhileRotating},
    };
    for (auto [id, member] : toggles) {
        const int before = view.Settings().*member;
        ASSERT_TRUE(view.Execute(id));
        // The expected value comes from the one read before, so the table can mix settings that
        // start on and off: showPoints goes from 0 to 1, m_Show3doParts from 1 to 0.
        EXPECT_EQ(view.Settings().*member, before ? 0 : 1) << id;
        EXPECT_EQ(view.Checked(id), !before) << id;
    }
    // Ten entries, one Execute for each, so a toggle that redrew twice or not at all would show in
    // the sum.
    EXPECT_EQ(redraws, 10);
}

TEST_F(View3doFixture, SpritesAndDoubleBufferingAreCheckedOnlyAtOne) {
    // Stored before the view is built, because the constructor is what loads it. The 2 is kept as
    // it is and is not taken as "on" by the check mark.
    profile.WriteProfileInt("3doPreferences", "doubleBuffered", 2);
    View3doModel view(doc, profile);
    EXPECT_FALSE(view.Checked(view3do::DoubleBuffering));
    view.Settings().showSrbs = 3;
    EXPECT_FALSE(view.Checked(view3do::ShowSrbs));
    // The mark asks for exactly 1, but the toggle asks only whether the value is nonzero. So 3
    // shows no mark and still goes to 0, not to 1.
    view.Execute(view3do::ShowSrbs);
    EXPECT_EQ(view.Settings().showSrbs, 0);
}

TEST_F(View3doFixture, ChoicesOfModeDistanceAndBackground) {
    View3doModel view(doc, profile);
    // The draw distance also carries two negative choices, -2 and -1, which are modes and not
    // lengths. They share one setting with the real distances, so choosing any of them clears the
    // mark of the one before.
    view.Execute(32880); // "Everything (v slow)"
    EXPECT_EQ(view.Settings().m_DrawDistance, -2);
    EXPECT_TRUE(view.Checked(32880));
    EXPECT_FALSE(view.Checked(32879));
    view.Execute(32879);
    EXPECT_EQ(view.Settings().m_DrawDistance, -1);
    const std::pair<int, int> distances[] = {{32859, 200}, {32872, 150}, {32873, 100}, {32874, 50},
                                             {32875, 30},  {32876, 20},  {32877, 10},  {32878, 5},
                                             {32860, 0}};
    for (auto [id, d] : distances) {
        view.Execute(id);
        EXPECT_EQ(view.Settings().m_DrawDistance, d);
        EXPECT_TRUE(view.Checked(id));
        // Checked again for each distance, 0 included: a distance of 0 must not be mistaken for
        // the -1 mode.
        EXPECT_FALSE(view.Checked(32879));
    }
    view.Execute(view3do::OutlinedPolygons);
    EXPECT_EQ(view.Settings().CurrentViewType, 3);
    EXPECT_TRUE(view.Checked(view3do::OutlinedPolygons));
    EXPECT_FALSE(view.Checked(view3do::FilledPolygons));

    float r, g, b;
    view.Execute(view3do::GreyBackground);
    view.ClearColour(r, g, b);
    // The packed colour is split into three parts scaled to 0..1, so 0x80 becomes 128 / 255, about
    // 0.502.
    EXPECT_EQ(view.Settings().backgroundColor, 0x808080);
    EXPECT_FLOAT_EQ(r, 128.0f / 255);
    EXPECT_FLOAT_EQ(b, 128.0f / 255);
    // The grey command has no check mark even right after it was chosen.
    EXPECT_FALSE(view.Checked(view3do::GreyBackground));
    view.Execute(view3do::BlackBackground);
    view.ClearColour(r, g, b);
    EXPECT_EQ(r + g + b, 0.0f);
}

TEST_F(View3doFixture, DoubleBufferingIsStoredAtOnceWithItsMessage) {
    View3doModel view(doc, profile);
    view.Execute(view3do::DoubleBuffering);
    // Read while the view is still alive, so the value was written by the command itself and not
    // when the view ended. The default of 9 tells a stored 0 from a missing key.
    EXPECT_EQ(profile.GetProfileInt("3doPreferences", "doubleBuffered", 9), 0);
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"you must reopen a new display for this setting will to effect"});
    EXPECT_FALSE(view.Checked(view3do::DoubleBuffering));
}

TEST_F(View3doFixture, SortOrderLivesInTheFileAndTheProfile) {
    View3doModel view(doc, profile);
    view.Execute(view3do::SortByType);
    // The command writes two places: the file, from which the check marks are answered, and the
    // profile, from which later views start.
    EXPECT_EQ(file.m_SortRepositoryByType, 1);
    EXPECT_EQ(profile.GetProfileInt("3doPreferences", "sortRepositoryType", 9), 1);
    EXPECT_TRUE(view.Checked(view3do::SortByType));
    EXPECT_FALSE(view.Checked(view3do::SortByReadOrder));

    // A document without a file has no sort order to change. The command must then leave the
    // profile's 1 alone, and neither of the two marks is shown.
    CMy3DOEditorDoc empty(panel);
    View3doModel none(empty, profile);
    none.Execute(view3do::SortByReadOrder);
    EXPECT_EQ(profile.GetProfileInt("3doPreferences", "sortRepositoryType", 9), 1);
    EXPECT_FALSE(none.Checked(view3do::SortByReadOrder));
    EXPECT_FALSE(none.Checked(view3do::SortByType));
}

TEST_F(View3doFixture, ProfileIsReadAndWrittenInTheViewsOrders) {
    OrderedProfile ordered;
    // The qualified call goes round the recording override, so these two starting values do not
    // appear in the list of writes compared below.
    ordered.MemoryProfile::WriteProfileInt("3doPreferences", "showSrbs", 1);
    ordered.MemoryProfile::WriteProfileInt("3doPreferences", "sortRepositoryType", 1);
    {
        View3doModel view(doc, ordered);
        // The stored 1 is read, as the list below shows, but not taken over: a view starts with
        // sprites off whatever the profile says.
        EXPECT_EQ(view.Settings().showSrbs, 0);
        EXPECT_EQ(view.Settings().fullSceneWhileRotating, 0);
        view.OnInitialUpdate();
        // The stored sort order has to reach the file by the end of the initial update, since the
        // file and not the view holds it.
        EXPECT_EQ(file.m_SortRepositoryByType, 1);
    }
    const std::vector<std::string> reads = {
        "showPoints", "showTextures", "showAxis", "showRandomColors", "backgroundColor",
        "doubleBuffered", "showSubObjectLocations", "showCameras", "CurrentViewType",
        "showPointNumbers", "showObjects", "showSrbs", "showRoads", "showGrass", "showWalls",
        "showCar", "showHorizon", "showCrowds", "showClouds", "showTrees", "showBillboard",
        "showBrakeMarks", "showVehicles", "showInfield", "showGrandstand", "showPeople",
        "showFence", "showCameraNumbers", "showPlanes", "showTrk", "showRooms", "showSubObjects",
        "fullSceneWhileRotating", "shadePolygons", "smoothTextures", "sortRepositoryType"};
    const std::vector<std::string> writes = {
        "showPoints", "showTextures", "showAxis", "CurrentViewType", "showPointNumbers",
        "showObjects", "showSrbs", "backgroundColor", "doubleBuffered", "showSubObjectLocations",
        "showCameraNumbers", "showCar", "showHorizon", "showCrowds", "showClouds", "showTrees",
        "showBillboard", "showBrakeMarks", "showVehicles", "showInfield", "showGrandstand",
        "showPeople", "showFence", "showCameras", "fullSceneWhileRotating", "shadePolygons",
        "smoothTextures"};
    // Whole lists are compared, so order, repeats and extra keys all count. Nine of the keys read
    // are not written back, among them showRoads and showTrk; sortRepositoryType is another, as
    // its own command stores it.
    EXPECT_EQ(ordered.reads, reads);
    EXPECT_EQ(ordered.writes, writes);
}

TEST_F(View3doFixture, ReopenedViewKeepsOnlyStoredSettings) {
    {
        View3doModel view(doc, profile);
        view.Execute(view3do::FirstDisplayClass);     // showRoads: never written
        view.Execute(view3do::FirstDisplayClass + 4); // showCar: written
        view.Execute(view3do::ShowSrbs);
        view.Execute(32880);
        // Stores the settings once. The model's destructor must not store them a second time, or
        // the showPoints change made next would reach the profile.
        view.OnDestroy();
        view.Execute(view3do::ShowPoints); // after destruction: not stored again
    }
    View3doModel again(doc, profile);
    // Switched off in the first view but back at its default of 1, because its key is not among
    // those written. showCar, toggled in the same way, does come back as 0.
    EXPECT_EQ(again.Settings().showRoads, 1);
    EXPECT_EQ(again.Settings().showCar, 0);
    // This key is written, yet a new view ignores the stored value and starts at 0.
    EXPECT_EQ(again.Settings().showSrbs, 0);
    EXPECT_EQ(again.Settings().showPoints, 0);
    // The draw distance has no key in the profile, so the -2 chosen before is lost and the default
    // returns.
    EXPECT_EQ(again.Settings().m_DrawDistance, -1);
}

TEST_F(View3doFixture, InitialUpdateFitsTheFile) {
    AddPoint(-2, 1, 0);
    // With the first point this gives a box of 6 by 4 by 20. The fitted distance of 120 is well
    // away from the starting 50, so a fit that did nothing would be seen.
    AddPoint(4, -3, -20);
    View3doModel view(doc, profile);
    view.OnInitialUpdate();
    EXPECT_DOUBLE_EQ(view.Camera().m_Distance, 120);

    CMy3DOEditorDoc empty(panel);
    View3doModel none(empty, profile);
    none.OnInitialUpdate();
    // Without a file there is nothing to fit, and the camera keeps its starting distance.
    EXPECT_DOUBLE_EQ(none.Camera().m_Distance, 50);
}

TEST_F(View3doFixture, ZoomIsSixFoldOnlyDuringAShiftOrCtrlDrag) {
    View3doModel view(doc, profile);
    view.Execute(view3do::ZoomIn);
    EXPECT_DOUBLE_EQ(view.Camera().m_Distance, 50 * 0.95);
    // Put back to 50 before each zoom, so that the factors are tested one at a time and do not
    // multiply up.
    view.Camera().m_Distance = 50;
    view.Execute(view3do::ZoomOut);
    EXPECT_DOUBLE_EQ(view.Camera().m_Distance, 50 * 1.05);
    // Exactly one of the two keys is held in each round. The drag makes one command count as six
    // steps of 1.2, so 50 becomes about 149.3 where a plain zoom out gives 52.5.
    for (bool shift : {true, false}) {
        view.Camera().m_Distance = 50;
        view.LeftButtonDown(5, 5, shift, !shift);
        view.Execute(view3do::ZoomOut);
        EXPECT_NEAR(view.Camera().m_Distance, 50 * std::pow(1.2, 6), 1e-9);
        view.LeftButtonUp();
    }
    view.Camera().m_Distance = 50;
    // Run after the button is up: the larger step must end with the drag and not stay for later
    // commands.
    view.Execute(view3do::ZoomIn);
    EXPECT_DOUBLE_EQ(view.Camera().m_Distance, 50 * 0.95);
}

TEST_F(View3doFixture, RotationDragTurnsAboutZWhileCtrlWasHeld) {
    View3doModel view(doc, profile);
    view.LeftButtonDown(100, 100, false, false);
    // Without navigation switched on, one pixel is one degree. Moving across turns RotY from 0 to
    // 10, and moving down changes RotX.
    view.MouseMove(110, 110, false);
    EXPECT_DOUBLE_EQ(view.Camera().m_RotY, 10);
    EXPECT_DOUBLE_EQ(view.Camera().m_RotX, -60);
    view.LeftButtonUp();
    view.LeftButtonDown(0, 0, false, true);
    // The move itself reports Ctrl as not held. The axis is fixed when the button goes down, so
    // the drag still turns RotZ and leaves RotY at 10.
    view.MouseMove(10, 0, false);
    EXPECT_DOUBLE_EQ(view.Camera().m_RotZ, 150);
    EXPECT_DOUBLE_EQ(view.Camera().m_RotY, 10);
}

TEST_F(View3doFixture, ShiftClickPicksTheNearestPointForEveryViewOfTheFile) {
    Point3D* a = AddPoint(0, 0, 0);
    Point3D* b = AddPoint(5, 0, 0);
    Point3D* c = AddPoint(0, 5, 3);
    View3doModel view(doc, profile), other(doc, profile);
    // Size and fit come before OnScreen is used, because it works from the camera as it stands. A
    // later change of either would move the points away from the computed pixels.
    view.Resize(400, 300);
    view.OnInitialUpdate();
    for (Point3D* p : {a, b, c}) {
        auto [x, y] = OnScreen(view, file, *p);
        // The click is one pixel off in both directions, so the pick has to look for the nearest
        // point and cannot rely on an exact hit.
        view.LeftButtonDown(x + 1, y - 1, true, false);
        view.LeftButtonUp();
        EXPECT_EQ(file.m_SelectedPoint, p);
    }
    // A click without Shift only turns the scene.
    auto [x, y] = OnScreen(view, file, *a);
    view.LeftButtonDown(x, y, false, true);
    view.LeftButtonUp();
    // Still the last point picked in the loop, although the click was right on another one.
    EXPECT_EQ(file.m_SelectedPoint, c);
    // The selection is the file's: the other view draws it and can change it.
    other.LeftButtonDown(0, 0, true, false);
    EXPECT_NE(file.m_SelectedPoint, nullptr);

    C3do emptyFile;
    // This point is made for the file but not added to its list, so the pick finds no candidates.
    // It must then clear the old selection and not leave it standing.
    Point3D stale(&emptyFile, 0);
    emptyFile.m_SelectedPoint = &stale;
    CMy3DOEditorDoc emptyDoc(panel, &emptyFile);
    View3doModel empty(emptyDoc, profile);
    empty.LeftButtonDown(10, 10, true, false);
    EXPECT_EQ(emptyFile.m_SelectedPoint, nullptr);
}

TEST_F(View3doFixture, MiddleDragMovesTheSelectedPointAsOneStep) {
    Point3D* p = AddPoint(1, 2, 3);
    file.m_SelectedPoint = p;
    View3doModel view(doc, profile);
    view.MiddleButtonDown(10, 10);
    // A pixel is worth 0.01, measured from the previous mouse position and not from where the
    // button went down. Ten pixels left take y from 2 to 2.1, ten up take x from 1 to 1.1, and
    // twenty up with Ctrl take z from 3 to 3.2.
    view.MouseMove(0, 10, false); // a = 0.1: y grows
    view.MouseMove(0, 0, false);  // b = 0.1: x grows
    view.MouseMove(0, -20, true); // b = 0.2 with Ctrl: z grows
    EXPECT_NEAR(p->m_X, 1.1, 1e-6);
    EXPECT_NEAR(p->m_Y, 2.1, 1e-6);
    EXPECT_NEAR(p->m_Z, 3.2, 1e-6);
    // The point has already moved, but the step is made only when the button is released. That is
    // how three moves become one undo.
    EXPECT_EQ(doc.NextUndo(), nullptr);
    EXPECT_EQ(view.Camera().m_RotY, 0); // the left button is up: no rotation
    view.MiddleButtonUp();
    ASSERT_NE(doc.NextUndo(), nullptr);
    EXPECT_EQ(doc.NextUndo()->Text(), "Move Point");
    EXPECT_EQ(file.m_Modified, 1);
    // Kept so that redo can be compared exactly with the value the drag produced, which need not
    // be precisely 3.2.
    const double movedZ = p->m_Z;
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(p->m_X, 1);
    EXPECT_EQ(p->m_Z, 3);
    EXPECT_EQ(file.m_Modified, 0);
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(p->m_Z, movedZ);

    // A drag without a selection, or one that moved nothing, is no step.
    view.MiddleButtonDown(0, 0);
    view.MiddleButtonUp();
    file.m_SelectedPoint = nullptr;
    view.MiddleButtonDown(0, 0);
    view.MouseMove(30, 30, false);
    view.MiddleButtonUp();
    // After the redo there was one step on the stack. If this single undo empties it, neither of
    // the two drags above added another.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.NextUndo(), nullptr);
}

// A drag whose file goes away before the button is up (its track closed) leaves no step
// pointing at the gone point.
TEST_F(View3doFixture, ADragOfAFileThatWentAwayIsNoStep) {
    Point3D* p = AddPoint(1, 2, 3);
    file.m_SelectedPoint = p;
    View3doModel view(doc, profile);
    view.MiddleButtonDown(10, 10);
    view.MouseMove(0, 10, false);
    // Makes sure the drag did move the point. Otherwise the missing step could be explained by a
    // drag that changed nothing, and the test would prove nothing about the detached file.
    ASSERT_NE(p->m_Y, 2);
    doc.m_3do = nullptr; // as a member's document is detached from its closing track
    view.MiddleButtonUp();
    EXPECT_EQ(doc.NextUndo(), nullptr);
    // The file is attached again before the view and the fixture are taken down.
    doc.m_3do = &file;
}

TEST_F(View3doFixture, ADraggedPointIsAnnouncedAndMarksItsFile) {
    Point3D* p = AddPoint(0, 0, 0);
    file.m_SelectedPoint = p;
    View3doModel view(doc, profile);
    std::vector<Change> heard;
    doc.Changed().Subscribe([&](const Change& c) { heard.push_back(c); });
    view.MiddleButtonDown(0, 0);
    // A hundred pixels up at 0.01 each move x from 0 to 1.
    view.MouseMove(0, -100, false);
    view.MiddleButtonUp();
    EXPECT_DOUBLE_EQ(p->m_X, 1);
    EXPECT_EQ(file.m_Modified, 1);
    // Press, move and release together give one announcement, which names the point itself, so
    // listeners can refresh just that record.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].target, ChangeTarget::Record);
    EXPECT_EQ(heard[0].object, p);
}

TEST_F(View3doFixture, DoubleClickEditsTheSelectedPoint) {
    View3doModel view(doc, profile);
    view.LeftDoubleClick();
    EXPECT_TRUE(dialogs.shown.empty()); // no selection: no editor

    // An unselected point goes first, so the edited one has index 1 and an editor that showed a
    // fixed 0 would be caught.
    AddPoint(0, 0, 0);
    Point3D* p = AddPoint(1, 2, 3);
    file.m_SelectedPoint = p;
    dialogs.Cancel();
    view.LeftDoubleClick();
    EXPECT_EQ(p->m_X, 1);
    EXPECT_EQ(doc.NextUndo(), nullptr);

    // "Update" moves the point at once; OK stores the fields again.
    RecordingDialogs::Answer update;
    // The dialog is closed without OK, so whatever changed must come from the calls made while it
    // was open.
    update.ok = false;
    update.act = [](CValueDialog& d) {
        // The cast to a reference throws if some other dialog was opened, which fails the test at
        // once.
        auto& pts = dynamic_cast<CPtsEdit&>(d);
        EXPECT_EQ(pts.m_IndexText, "1");
        EXPECT_EQ(pts.m_Alias, "");
        pts.Update({"7", "8", "9"});
        pts.OnAliasChanged("corner");
    };
    dialogs.answers.push_back(update);
    view.LeftDoubleClick();
    EXPECT_EQ(p->m_X, 7);
    EXPECT_EQ(p->AliasText(), "corner");
    EXPECT_EQ(p->m_Z, 9);

    dialogs.Ok({"4", "5", "6"});
    view.LeftDoubleClick();
    // The fields start from the point as Update left it, not from the values it had when it was
    // first selected.
    EXPECT_EQ(dialogs.shown.back().texts, (std::vector<std::string>{"7", "8", "9"}));
    EXPECT_EQ(dialogs.shown.back().labels, (std::vector<std::string>{"X:", "Y:", "Z:"}));
    EXPECT_EQ(p->m_Y, 5);
    EXPECT_EQ(doc.NextUndo()->Text(), "Edit Point");
    // Undone in turn: the OK, the alias, the update.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(p->m_Y, 8);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(p->AliasText(), "");
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(p->m_X, 1);
}

TEST_F(View3doFixture, SelectViewpointSetsTheSharedCentre) {
    AddPoint(0, 0, 0);
    AddPoint(2, 4, 6);
    View3doModel view(doc, profile), other(doc, profile);
    // Works out the centre from the points: the box from (0, 0, 0) to (2, 4, 6) has its middle at
    // (1, 2, 3), the same values the dialog offers below.
    view.Execute(view3do::UpdateTrack);
    EXPECT_EQ(file.m_Centre[1], 2);
    // Two answers for one dialog. The "x" is refused with a message and the dialog stays open to
    // take the second, which is why only one dialog is counted as shown.
    dialogs.Ok({"10", "20", "x"});
    dialogs.Ok({"10", "20", "30"});
    view.Execute(view3do::SelectViewpoint);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].texts, (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"Please enter a number in Z."});
    EXPECT_EQ(file.m_Centre[2], 30);
    EXPECT_EQ(file.m_Modified, 0); // the centre is not saved with the file

    // "Update" of the viewpoint editor has no point to change.
    RecordingDialogs::Answer update;
    update.ok = false;
    update.act = [](CValueDialog& d) { dynamic_cast<CPtsEdit&>(d).Update({"0", "0", "0"}); };
    dialogs.answers.push_back(update);
    other.Execute(view3do::SelectViewpoint);
    // Update in this editor changes neither the centre nor a point: the centre keeps the 30 set
    // through the first view, and the last point keeps its x of 2.
    EXPECT_EQ(file.m_Centre[2], 30);
    EXPECT_EQ(file.m_Points[1]->m_X, 2);

    CMy3DOEditorDoc empty(panel);
    View3doModel none(empty, profile);
    none.Execute(view3do::SelectViewpoint);
    // Still two, one from each of the earlier views: without a file the command opens no dialog.
    EXPECT_EQ(dialogs.shown.size(), 2u);
}

TEST_F(View3doFixture, NormalSquareSizeDialog) {
    View3doModel view(doc, profile), other(doc, profile);
    // The text is not a number, so the same dialog goes on to the next answer, the cancel, and the
    // size stays at 0.2.
    dialogs.Ok({"big"});
    dialogs.Cancel();
    view.Execute(view3do::SetNormalSquareSize);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].labels, std::vector<std::string>{"Plane Square Size"});
    EXPECT_EQ(dialogs.shown[0].description,
              "Change this value to make the square that represents the Plane smaller");
    EXPECT_EQ(dialogs.shown[0].texts, std::vector<std::string>{"0.2"});
    EXPECT_FLOAT_EQ(view.Settings().m_PlaneSquareSize, 0.2f);
    dialogs.Ok({"0.05"});
    view.Execute(view3do::SetNormalSquareSize);
    EXPECT_FLOAT_EQ(view.Settings().m_PlaneSquareSize, 0.05f);
    // The size is a setting of one view, unlike the centre, so the second view of the same
    // document keeps its own.
    EXPECT_FLOAT_EQ(other.Settings().m_PlaneSquareSize, 0.2f);
}

TEST_F(View3doFixture, ReplaceCoordinatesWithinAHundredth) {
    AddPoint(0.995, 0, 0);
    AddPoint(1.005, 1, 0);
    AddPoint(1.02, 1, 1);
    View3doModel view(doc, profile);
    // The old value is matched within a tolerance: 0.995 and 1.005 are 0.005 away from 1.0 and are
    // replaced, while 1.02 is 0.02 away and stays.
    dialogs.Ok({"1.0", "5"});
    view.Execute(view3do::ReplaceXs);
    EXPECT_EQ(dialogs.shown[0].labels, (std::vector<std::string>{"Old X Value", "New X Value"}));
    EXPECT_EQ(dialogs.shown[0].texts, (std::vector<std::string>{"0", "0"}));
    EXPECT_EQ(file.m_Points[0]->m_X, 5);
    EXPECT_EQ(file.m_Points[1]->m_X, 5);
    EXPECT_DOUBLE_EQ(file.m_Points[2]->m_X, 1.02);
    EXPECT_EQ(doc.NextUndo()->Text(), "Replace X's");

    dialogs.Ok({"1", "-1"});
    view.Execute(view3do::ReplaceZs);
    EXPECT_EQ(dialogs.shown[1].labels[1], "New Z Value");
    EXPECT_EQ(file.m_Points[2]->m_Z, -1);
    // Its z of 0 is not near the old value 1, so only the third point is changed by this command.
    EXPECT_EQ(file.m_Points[1]->m_Z, 0);
    dialogs.Ok({"1", "-1"});
    view.Execute(view3do::ReplaceYs);
    EXPECT_EQ(dialogs.shown[2].labels[0], "Old Y Value");
    EXPECT_EQ(doc.NextUndo()->Text(), "Replace Y's");
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    ASSERT_TRUE(doc.Undo());
    // Three commands, three undos. The point returns to its own 1.005 and not to the 1.0 that was
    // searched for, so the step has to remember the value of each point it changed.
    EXPECT_DOUBLE_EQ(file.m_Points[1]->m_X, 1.005);
    EXPECT_EQ(file.m_Points[2]->m_Z, 1);
}

TEST_F(View3doFixture, ViewsOfOneDocumentKeepTheirOwnSettings) {
    // Both views are built before anything changes, so a difference cannot come from what one of
    // them loaded. They share the document and the profile, and still none of the four commands on
    // the first may show in the second.
    View3doModel a(doc, profile), b(doc, profile);
    a.Execute(view3do::ShowPoints);
    a.Execute(view3do::Wireframe);
    a.Execute(view3do::ZoomIn);
    a.Execute(32874);
    EXPECT_EQ(b.Settings().showPoints, 0);
    EXPECT_EQ(b.Settings().CurrentViewType, 1);
    EXPECT_EQ(b.Settings().m_DrawDistance, -1);
    EXPECT_DOUBLE_EQ(b.Camera().m_Distance, 50);
    EXPECT_TRUE(a.Checked(view3do::ShowPoints));
    EXPECT_FALSE(b.Checked(view3do::ShowPoints));
}
