/*
 * Runs a 3D view of an object without its window: settings, commands, mouse and framing. Execute
 * looks an id up among the switches, then the fixed choices, then the actions; Handles and Checked
 * read the same tables, so menus agree with what a command does. Mouse events go to m_Camera, with
 * point selection, point drags and polygon clicks handled around it. A finished drag reaches the
 * document as one edit. While m_FramePending is set, a new size frames the object again; zooming
 * or pressing a button in the view ends that. Settings are loaded on construction and saved once
 * by OnDestroy.
 */
#include "documents/View3doModel.h"

#include "documents/Document3do.h"
#include "draw/PointTools.h"
#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/Profile.h"
#include "documents/PointEdits.h"
#include "documents/PointsEditor.h"
#include "foundations/ValueDialogs.h"
#include "model3do/C3do.h"
#include "view3d/SceneDraw.h"
#include "view3d/PolygonPick.h"
#include "view3d/SelectionOutline.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>

namespace {
using Flag = int ViewSettings3d::*;

struct Toggle {
    int id;
    // A pointer to member, so one table entry serves both Execute, which flips the setting, and
    // Checked, which reads it.
    Flag flag;
    bool checkedOnlyAtOne; // checked while exactly 1, not while any non-zero value
};

// The display classes use consecutive ids from FirstDisplayClass, so the offset ties a menu item
// to its setting: FirstDisplayClass + 2 flips showWalls. Changing the order of those ids means
// changing these offsets too.
const Toggle kToggles[] = {
    {view3do::ShowPoints, &ViewSettings3d::showPoints, false},
    {view3do::ShowTextures, &ViewSettings3d::showTextures, false},
    {view3do::ShowAxis, &ViewSettings3d::showAxis, false},
    {view3do::RandomColors, &ViewSettings3d::showRandomColors, false},
    {view3do::ShowPointNumbers, &ViewSettings3d::showPointNumbers, false},
    {view3do::ShowObjects, &ViewSettings3d::showObjects, false},
    {view3do::ShowSrbs, &ViewSettings3d::showSrbs, true},
    {view3do::ShowSubObjectLocations, &ViewSettings3d::showSubObjectLocations, false},
    {view3do::FirstDisplayClass + 0, &ViewSettings3d::showRoads, false},
    {view3do::FirstDisplayClass + 1, &ViewSettings3d::showGrass, false},
    {view3do::FirstDisplayClass + 2, &ViewSettings3d::showWalls, false},
    {view3do::FirstDisplayClass + 3, &ViewSettings3d::showSubObjects, false},
    {view3do::FirstDisplayClass + 4, &ViewSettings3d::showCar, false},
    {view3do::FirstDisplayClass + 5, &ViewSettings3d::showHorizon, false},
    {view3do::FirstDisplayClass + 6, &ViewSettings3d::showCrowds, false},
    {view3do::FirstDisplayClass + 7, &ViewSettings3d::showClouds, false},
    {view3do::FirstDisplayClass + 8, &ViewSettings3d::showTrees, false},
    {view3do::FirstDisplayClass + 9, &ViewSettings3d::showBillboard, false},
    {view3do::FirstDisplayClass + 10, &ViewSettings3d::showBrakeMarks, false},
    {view3do::FirstDisplayClass + 11, &ViewSettings3d::showVehicles, false},
    {view3do::FirstDisplayClass + 12, &ViewSettings3d::showInfield, false},
    {view3do::FirstDisplayClass + 13, &ViewSettings3d::showGrandstand, false},
    {view3do::FirstDisplayClass + 14, &ViewSettings3d::showPeople, false},
    {view3do::FirstDisplayClass + 15, &ViewSettings3d::showFence, false},
    {view3do::ShowCameras, &ViewSettings3d::showCameras, false},
    {view3do::ShowCameraNumbers, &ViewSettings3d::showCameraNumbers, false},
    {view3do::ShowTrk, &ViewSettings3d::showTrk, false},
    {view3do::Show3doParts, &ViewSettings3d::m_Show3doParts, false},
    {view3do::ShowPlanes, &ViewSettings3d::showPlanes, false},
    {view3do::ShowRooms, &ViewSettings3d::showRooms, false},
    {view3do::FullSceneWhileRotating, &ViewSettings3d::fullSceneWhileRotating, false},
    {view3do::ShadePolygons, &ViewSettings3d::shadePolygons, false},
    {view3do::SmoothTextures, &ViewSettings3d::smoothTextures, false},
};

// Commands that set a setting to a value, checked while it holds that value (the backgrounds
// are never checked).
struct Choice {
    int id;
    Flag setting;
    int value;
    bool checkable;
};

// Rows that share a setting act as a radio group: choosing 32873 stores 100 in m_DrawDistance,
// which checks that item and unchecks 32859, since 200 no longer matches.
const Choice kChoices[] = {
    {view3do::Wireframe, &ViewSettings3d::CurrentViewType, 0, true},
    {view3do::FilledPolygons, &ViewSettings3d::CurrentViewType, 1, true},
    {view3do::TexturePolygons, &ViewSettings3d::CurrentViewType, 2, true},
    {view3do::OutlinedPolygons, &ViewSettings3d::CurrentViewType, 3, true},
    {view3do::BlackBackground, &ViewSettings3d::backgroundColor, 0x000000, false},
    {view3do::WhiteBackground, &ViewSettings3d::backgroundColor, 0xFFFFFF, false},
    {view3do::GreyBackground, &ViewSettings3d::backgroundColor, 0x808080, false},
    {32859, &ViewSettings3d::m_DrawDistance, 200, true}, // "200 Meters"
    {32872, &ViewSettings3d::m_DrawDistance, 150, true},
    {32873, &ViewSettings3d::m_DrawDistance, 100, true},
    {32874, &ViewSettings3d::m_DrawDistance, 50, true},
    {32875, &ViewSettings3d::m_DrawDistance, 30, true},
    {32876, &ViewSettings3d::m_DrawDistance, 20, true},
    {32877, &ViewSettings3d::m_DrawDistance, 10, true},
    {32878, &ViewSettings3d::m_DrawDistance, 5, true},
    {32860, &ViewSettings3d::m_DrawDistance, 0, true},  // "0 Min distance"
    {32879, &ViewSettings3d::m_DrawDistance, -1, true}, // "Last In View Distance Arrays"
    {32880, &ViewSettings3d::m_DrawDistance, -2, true}, // "Everything (v slow)"
};

// Commands with an action of their own, never checked (the sort orders aside).
const int kActions[] = {
    view3do::ZoomIn,          view3do::ZoomOut,        view3do::UpdateTrack,
    view3do::SelectViewpoint, view3do::DoubleBuffering, view3do::SortByReadOrder,
    view3do::SortByType,      view3do::ReplaceXs,      view3do::ReplaceYs,
    view3do::ReplaceZs,       view3do::SetNormalSquareSize, view3do::FrameAll,
    view3do::FrameSelection,  view3do::TopView,        view3do::BottomView,
    view3do::FrontView,       view3do::BackView,       view3do::LeftSideView,
    view3do::RightSideView,
};

// The rotations (X, Y, Z) of each elevation. Z is up in a 3DO; the front looks along +Y.
struct Elevation {
    int id;
    double rx, ry, rz;
};
// The four side views share the X rotation of -90 and differ only in the turn about Z.
const Elevation kElevations[] = {
    {view3do::TopView, 0, 0, 0},          {view3do::BottomView, 180, 0, 0},
    {view3do::FrontView, -90, 0, 0},      {view3do::BackView, -90, 0, 180},
    {view3do::LeftSideView, -90, 0, 90},  {view3do::RightSideView, -90, 0, -90},
};

const Toggle* FindToggle(int id) {
    for (const Toggle& t : kToggles)
        if (t.id == id)
            return &t;
    return nullptr;
}

const Choice* FindChoice(int id) {
    for (const Choice& c : kChoices)
        if (c.id == id)
            return &c;
    return nullptr;
}

bool IsAction(int id) {
    for (int a : kActions)
        if (a == id)
            return true;
    return false;
}

// The point's place in its file's table (its own index field is only set when it is added).
int IndexOf(const C3do* file, const Point3D* point) {
    // Compares addresses without reading through the point, so a pointer whose point has left the
    // table gives -1 instead of being followed. Callers use this to test a remembered point before
    // they touch it. The search is linear in the number of points.
    if (!file)
        return -1;
    for (std::size_t i = 0; i < file->m_Points.size(); ++i)
        if (file->m_Points[i].get() == point)
            return static_cast<int>(i);
    return -1;
}

void CopyPosition(const Point3D& p, double out[3]) {
    out[0] = p.m_X;
    out[1] = p.m_Y;
    out[2] = p.m_Z;
}
} // namespace

View3doModel::View3doModel(CMy3DOEditorDoc& document, IProfile& profile,
                           const ViewSettings3d& defaults)
    : m_Document(document), m_Profile(profile), m_Settings(defaults) {
    // Loading comes after the defaults are copied in, so the profile has the last word.
    m_Settings.Load(m_Profile);
}

ViewSettings3d View3doModel::EditorDefaults(int desktopBackground) {
    ViewSettings3d s;
    // Keeps the low 24 bits, the three colour bytes: 0xFF808080 becomes 0x808080.
    s.backgroundColor = desktopBackground & 0xFFFFFF;
    s.shadePolygons = 1;
    s.smoothTextures = 1;
    s.m_ContrastLines = 1;
    return s;
}

View3doModel::~View3doModel() {
    // Covers a view whose window never reported its end; after an earlier OnDestroy this does
    // nothing.
    OnDestroy();
}

void View3doModel::OnInitialUpdate() {
    // The sort order is kept in the profile but applied to the file, so each newly shown file has
    // to be given it here.
    int sort = m_Profile.GetProfileInt(ViewSettings3d::kSection, "sortRepositoryType", 0);
    if (C3do* file = File()) {
        m_Camera.m_Distance = FitViewDistance(*file);
        file->m_SortRepositoryByType = sort;
    }
}

void View3doModel::OnDestroy() {
    if (m_Destroyed)
        return;
    // Set before saving, so a second call, such as the destructor's, cannot write the settings
    // over newer ones in the profile.
    m_Destroyed = true;
    m_Settings.Save(m_Profile);
}

C3do* View3doModel::File() const {
    // Asked of the document at each use instead of being kept, as the file can change or go away
    // while the view lives; callers must expect null.
    return m_Document.m_3do;
}

bool View3doModel::Handles(int id) const {
    // This command exists only while a callback for it is installed, and Execute refuses it on the
    // same condition.
    if (id == view3do::SetTopOfDrawingTree)
        return static_cast<bool>(m_SetTopOfDrawingTree);
    return FindToggle(id) || FindChoice(id) || IsAction(id);
}

bool View3doModel::Checked(int id) const {
    if (const Toggle* t = FindToggle(id)) {
        int v = m_Settings.*t->flag;
        // For a checkedOnlyAtOne switch a value of 2 shows no check mark, while any other switch
        // would show one.
        return t->checkedOnlyAtOne ? v == 1 : v != 0;
    }
    if (const Choice* c = FindChoice(id))
        return c->checkable && m_Settings.*c->setting == c->value;
    if (id == view3do::DoubleBuffering)
        return m_Settings.doubleBuffered == 1;
    if (id == view3do::SortByReadOrder || id == view3do::SortByType) {
        // The sort mark comes from the file, not from m_Settings, so without a file neither order
        // is checked.
        const C3do* file = File();
        return file && file->m_SortRepositoryByType == (id == view3do::SortByType ? 1 : 0);
    }
    return false;
}

bool View3doModel::Execute(int id) {
    if (const Toggle* t = FindToggle(id)) {
        int& v = m_Settings.*t->flag;
        // Any non-zero value goes to 0, so a setting of 2 becomes 0 and the next call makes it 1;
        // the 2 does not come back.
        v = v ? 0 : 1;
        Redraw();
        return true;
    }
    if (const Choice* c = FindChoice(id)) {
        m_Settings.*c->setting = c->value;
        Redraw();
        return true;
    }
    switch (id) {
    case view3do::ZoomIn:
        // Without this the next change of the window's size would frame the whole object and throw
        // the user's zoom away.
        m_FramePending = false;
        m_Camera.ZoomIn();
        Redraw();
        return true;
    case view3do::ZoomOut:
        m_FramePending = false;
        m_Camera.ZoomOut();
        Redraw();
        return true;
    case view3do::UpdateTrack:
        // Without a file the command still counts as handled, so true is returned either way.
        if (C3do* file = File()) {
            ComputeBounds(*file);
            Redraw();
        }
        return true;
    case view3do::SelectViewpoint:
        SelectViewpoint();
        return true;
    case view3do::DoubleBuffering:
        m_Settings.doubleBuffered = m_Settings.doubleBuffered ? 0 : 1;
        // Written to the profile at once, where the switches above wait for OnDestroy. The user
        // gets a message in place of a redraw.
        m_Profile.WriteProfileInt(ViewSettings3d::kSection, "doubleBuffered",
                                  m_Settings.doubleBuffered);
        ShowMessage(kDoubleBufferingMessage);
        return true;
    case view3do::SortByReadOrder:
        SetSortOrder(0);
        return true;
    case view3do::SortByType:
        SetSortOrder(1);
        return true;
    case view3do::ReplaceXs:
        ReplaceCoordinates(0);
        return true;
    case view3do::ReplaceYs:
        ReplaceCoordinates(1);
        return true;
    case view3do::ReplaceZs:
        ReplaceCoordinates(2);
        return true;
    case view3do::SetNormalSquareSize:
        SetNormalSquareSize();
        return true;
    case view3do::FrameAll:
        // m_FramePending is left as it is: if still set, the next new size frames again, and if
        // already cleared, this fit happens once.
        FrameAll();
        Redraw();
        return true;
    case view3do::FrameSelection:
        // Cleared so that a later resize does not replace the close view of the selection with the
        // whole object.
        m_FramePending = false;
        FrameSelection();
        Redraw();
        return true;
    case view3do::TopView:
    case view3do::BottomView:
    case view3do::FrontView:
    case view3do::BackView:
    case view3do::LeftSideView:
    case view3do::RightSideView:
        SetElevation(id);
        Redraw();
        return true;
    case view3do::SetTopOfDrawingTree:
        if (!m_SetTopOfDrawingTree)
            return false;
        m_SetTopOfDrawingTree();
        return true;
    default:
        return false;
    }
}

void View3doModel::SetSortOrder(int value) {
    C3do* file = File();
    if (!file)
        return;
    file->m_SortRepositoryByType = value;
    // Saved now because OnInitialUpdate reads the order from the profile for the next view.
    m_Profile.WriteProfileInt(ViewSettings3d::kSection, "sortRepositoryType", value);
}

void View3doModel::SelectViewpoint() {
    C3do* file = File();
    if (!file)
        return;
    CPtsEdit dialog = CPtsEdit::ForViewpoint(m_Document, *file);
    // The dialog's values take effect only in OnOk, so cancelling leaves the document alone.
    if (RunDialog(dialog))
        dialog.OnOk();
    Redraw();
}

void View3doModel::ReplaceCoordinates(int axis) {
    CEditTwoFVar dialog;
    dialog.m_Label1 = ReplaceOldLabel(axis);
    dialog.m_Label2 = ReplaceNewLabel(axis);
    if (!RunDialog(dialog))
        return;
    // Fetched after the dialog has closed, so the edit is built on the file the document holds at
    // that moment.
    C3do* file = File();
    if (!file)
        return;
    auto edit = std::make_unique<CReplaceCoordinatesEdit>(*file, axis, dialog.m_Value1,
                                                          dialog.m_Value2);
    // An edit with nothing to replace is dropped, which spares the document an empty undo step.
    if (edit->Count() > 0)
        m_Document.Do(std::move(edit));
}

void View3doModel::SetNormalSquareSize() {
    CEditOneFVar dialog;
    dialog.m_Value = m_Settings.m_PlaneSquareSize;
    dialog.m_Label = "Plane Square Size";
    dialog.m_Description = "Change this value to make the square that represents the Plane smaller";
    if (!RunDialog(dialog))
        return;
    m_Settings.m_PlaneSquareSize = dialog.m_Value;
    Redraw();
}

void View3doModel::LeftButtonDown(int x, int y, bool shift, bool ctrl) {
    m_FramePending = false;
    // Only a plain press with navigation on can become a polygon click; Shift picks a point and
    // pans, and Ctrl is passed to the camera. MouseMove withdraws the click once the mouse
    // travels, and LeftButtonUp acts on what is left.
    m_Clicking = m_Camera.m_Navigation && !shift && !ctrl;
    m_ClickX = x;
    m_ClickY = y;
    // Picks before the camera hears of the press, so the pick uses the view as the user saw it.
    if (shift)
        PickPoint(x, y);
    m_Camera.LeftButtonDown(x, y, shift || ctrl);
    if (!m_Camera.m_Navigation)
        return;
    if (shift) {
        m_Camera.StartPan(x, y);
        return;
    }
    // Orbit about the selected point, when there is one.
    C3do* file = File();
    // The selected point is looked up in the table first, because ScenePosition reads its
    // coordinates. The pivot must be in scene units, not in the file's own.
    if (file && file->m_SelectedPoint && IndexOf(file, file->m_SelectedPoint) >= 0) {
        double pivot[3];
        ScenePosition(*file->m_SelectedPoint, pivot);
        m_Camera.SetPivot(pivot);
    }
}

void View3doModel::Resize(int width, int height) {
    // The paint passes its size every frame: frame again only when it changed.
    const bool changed = width != m_Camera.m_Width || height != m_Camera.m_Height || !m_Framed;
    m_Camera.Resize(width, height);
    // An empty size is passed over and leaves m_Framed unset, so the first real size always counts
    // as a change. With framing pending, 800 by 600 frames, the same size again does not, and 900
    // by 600 does.
    if (m_FramePending && changed && width > 0 && height > 0) {
        FrameAll();
        m_Framed = true;
    }
}

void View3doModel::EnableNavigation() {
    m_Camera.m_Navigation = true;
}

void View3doModel::Wheel(int x, int y, double notches) {
    // A wheel event without movement must not end the pending framing.
    if (notches == 0)
        return;
    m_FramePending = false;
    m_Camera.Wheel(x, y, notches);
    Redraw();
}

// Scene coordinates are measured from the object's centre and enlarged three times: x 110 with a
// centre at 100 gives 30. FrameAll and FrameSelection apply the same shift and factor, so a change
// to the 3 has to be made in all of them. Without a file the centre counts as zero.
void View3doModel::ScenePosition(const Point3D& point, double out[3]) const {
    const C3do* file = File();
    const double c[3] = {file ? file->m_Centre[0] : 0, file ? file->m_Centre[1] : 0,
                         file ? file->m_Centre[2] : 0};
    out[0] = 3 * (point.m_X - c[0]);
    out[1] = 3 * (point.m_Y - c[1]);
    out[2] = 3 * (point.m_Z - c[2]);
}

void View3doModel::FrameAll() {
    C3do* file = File();
    const double origin[3] = {0, 0, 0};
    // With no points there is no box to measure, so the camera gets a fixed radius of 10 about the
    // origin.
    if (!file || file->m_Points.empty()) {
        m_Camera.Frame(origin, 10);
        return;
    }
    // Out-of-date bounds are computed again before m_Centre is used below, and the flag is cleared
    // so that the next framing can skip the work.
    if (file->m_BoundsDirty) {
        ComputeBounds(*file);
        file->m_BoundsDirty = 0;
    }
    points3d::Bounds b = points3d::Corners(file->m_Points);
    double centre[3], radius = 0;
    for (int i = 0; i < 3; ++i) {
        centre[i] = 3 * (b.Centre(i) - file->m_Centre[i]);
        double half = 3 * (b.max[i] - b.min[i]) / 2;
        // Sums the squares of the half sides; the root taken below is half the box's diagonal, a
        // sphere that holds the box from any angle. Sides of 20, 10 and 0 give halves of 30, 15
        // and 0 in scene units, and a radius of about 33.5.
        radius += half * half;
    }
    m_Camera.Frame(centre, std::sqrt(radius));
}

void View3doModel::FrameSelection() {
    C3do* file = File();
    const std::optional<points3d::Bounds> selected =
        m_SelectionBox ? m_SelectionBox() : std::nullopt;
    // A box whose minimum exceeds its maximum holds nothing and does not count as a selection.
    const bool boxed = selected && selected->min[0] <= selected->max[0];
    const bool picked = file && file->m_SelectedPoint && IndexOf(file, file->m_SelectedPoint) >= 0;
    // A box is preferred to a picked point; with neither, the command falls back to the whole
    // object.
    if (!file || (!boxed && !picked)) {
        FrameAll();
        return;
    }
    // A point has no size: at least a twentieth of the object around it.
    points3d::Bounds b = points3d::Corners(file->m_Points);
    // The object's longest side in scene units, the measure for the smallest radius allowed below.
    double size = 0;
    for (int i = 0; i < 3; ++i)
        size = std::fmax(size, 3 * (b.max[i] - b.min[i]));
    double centre[3], radius = 0;
    if (boxed) {
        const points3d::Bounds& s = *selected;
        for (int i = 0; i < 3; ++i) {
            centre[i] = 3 * (s.Centre(i) - file->m_Centre[i]);
            const double half = 3 * (s.max[i] - s.min[i]) / 2;
            radius += half * half;
        }
        radius = std::sqrt(radius);
    } else {
        ScenePosition(*file->m_SelectedPoint, centre);
    }
    // With a longest side of 200 units, size is 600 and a lone point gets a radius of 30, while a
    // box of radius 50 keeps its 50. The floor of 1 covers an object whose points all coincide.
    m_Camera.Frame(centre, std::fmax(radius, std::fmax(size / 20, 1.0)));
}

void View3doModel::SetElevation(int id) {
    for (const Elevation& e : kElevations)
        if (e.id == id) {
            // Only the rotations are replaced, so the camera's distance and pivot stay as they
            // were.
            m_Camera.m_RotX = e.rx;
            m_Camera.m_RotY = e.ry;
            m_Camera.m_RotZ = e.rz;
        }
}

void View3doModel::PickPoint(int x, int y) {
    int best = -1;
    C3do* file = File();
    if (file)
        best = points3d::PickPoint(file->m_Points, m_Camera, file->m_Centre, x, y);
    // A pick that hits nothing clears the selection, so Shift and a click on empty space
    // deselects. The status text is renewed in both cases, but m_PointPicked hears only of a hit.
    if (file)
        file->m_SelectedPoint =
            best < 0 ? nullptr : file->m_Points[static_cast<std::size_t>(best)].get();
    Redraw();
    if (m_StatusText)
        m_StatusText(SelectionText());
    if (best >= 0 && m_PointPicked)
        m_PointPicked(best);
}

std::string View3doModel::SelectionText() const {
    C3do* file = File();
    Point3D* point = file ? file->m_SelectedPoint : nullptr;
    const int index = IndexOf(file, point);
    // A remembered point that is no longer in the file's table reads as no selection, and its
    // coordinates are not touched.
    if (!point || index < 0)
        return "No point selected";
    return PointStatusText(index, point->m_X, point->m_Y, point->m_Z);
}

void View3doModel::LeftButtonUp() {
    // Copied and cleared first, so the press is used up even when the method returns early or the
    // callback brings in further mouse events.
    const bool click = m_Clicking;
    m_Clicking = false;
    m_Camera.LeftButtonUp();
    Redraw();
    C3do* file = File();
    if (!click || !file || !m_PolygonPicked)
        return;
    // Picks where the button went down, not where it came up; the two can differ by the slack
    // MouseMove allows.
    if (Node* polygon = PickPolygon(*file, m_Settings, m_Camera, m_PickCaches, m_ClickX, m_ClickY))
        m_PolygonPicked(polygon);
}

void View3doModel::MiddleButtonDown(int x, int y) {
    m_FramePending = false;
    // Closes a drag whose release did not arrive, so its move is not merged with the one that
    // starts now.
    FinishDrag();
    m_Camera.MiddleButtonDown(x, y);
    // With no point to move, a middle drag moves the view.
    C3do* file = File();
    if (m_Camera.m_Navigation && !(file && file->m_SelectedPoint))
        m_Camera.StartPan(x, y);
}

void View3doModel::MiddleButtonUp() {
    m_Camera.MiddleButtonUp();
    // Shift and the left button can pan as well, so the pan is ended here only when that button is
    // up.
    if (!m_Camera.m_LeftDown)
        m_Camera.m_PanDrag = 0;
    FinishDrag();
}

void View3doModel::MouseMove(int x, int y, bool ctrl) {
    // A hand's tremble is still a click; more is a drag.
    constexpr int kClickSlack = 2;
    // A press at (100, 100) is still a click at (102, 98), but reaching 103 on either axis makes
    // it a drag. The flag is not set again when the mouse comes back.
    if (m_Clicking && (std::abs(x - m_ClickX) > kClickSlack || std::abs(y - m_ClickY) > kClickSlack))
        m_Clicking = false;
    if (m_Camera.m_MiddleDown) {
        C3do* file = File();
        Point3D* point = file ? file->m_SelectedPoint : nullptr;
        // This also starts a drag: FinishDrag left m_DragPoint null, so the first move with a
        // selected point arrives here. The start position has to be copied before DragPoint below
        // moves the point, or the edit would have no true "before".
        if (point != m_DragPoint) {
            // The selection changed during the drag: the earlier point's move is one step.
            FinishDrag();
            m_DragPoint = point;
            if (point)
                CopyPosition(*point, m_DragStart);
        }
        if (file && points3d::DragPoint(point, m_Camera, x, y, ctrl)) {
            Redraw();
            if (m_StatusText)
                m_StatusText(SelectionText());
        }
    }
    // The camera gets the move as well, since orbiting and panning are its own work.
    if (m_Camera.MouseMove(x, y))
        Redraw();
}

void View3doModel::FinishDrag() {
    Point3D* point = m_DragPoint;
    // Cleared before anything else, so a repeated call finds nothing to finish and one drag yields
    // at most one edit.
    m_DragPoint = nullptr;
    // The point is gone with its file when the file went away during the drag.
    if (!point || IndexOf(File(), point) < 0)
        return;
    // Start and end are compared as whole positions, so a middle click that moved nothing leaves
    // no step in the document.
    const PointXyz before = {m_DragStart[0], m_DragStart[1], m_DragStart[2]};
    const PointXyz after = PositionOf(*point);
    // The drag has moved the point already; the edit keeps the step.
    if (before != after)
        m_Document.Do(std::make_unique<CPointMoveEdit>("Move Point", *point, before, after));
}

void View3doModel::LeftDoubleClick() {
    C3do* file = File();
    Point3D* point = file ? file->m_SelectedPoint : nullptr;
    if (!point)
        return;
    CPtsEdit dialog(m_Document, *point, &m_Document);
    // The number shown is the point's place in the table, the same one SelectionText gives in the
    // status line.
    dialog.m_IndexText = std::to_string(IndexOf(file, point));
    if (RunDialog(dialog))
        dialog.OnOk();
    Redraw();
}

void View3doModel::Redraw() {
    // The callback is optional, so the model also works with no window attached.
    if (m_Invalidate)
        m_Invalidate();
}
