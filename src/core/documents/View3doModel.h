#pragma once

#include "draw/PointTools.h"
#include "draw/ViewCamera.h"
#include "view3d/SceneDraw.h"
#include "view3d/ViewSettings3d.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class C3do;
class CMy3DOEditorDoc;
class IProfile;
class Node;
class Point3D;

// The 3DO view's command ids (menus and toolbars).
namespace view3do {
constexpr int ShowPoints = 32772;
constexpr int ShowTextures = 32773;
constexpr int ZoomIn = 32774;
constexpr int ZoomOut = 32775;
constexpr int ShowAxis = 32776;
constexpr int ShowObjects = 32781;
constexpr int RandomColors = 32782;
constexpr int Wireframe = 32783;
constexpr int FilledPolygons = 32784;
constexpr int TexturePolygons = 32785;
constexpr int OutlinedPolygons = 32858;
constexpr int BlackBackground = 32786;
constexpr int WhiteBackground = 32787;
constexpr int GreyBackground = 32856;
constexpr int ShowPointNumbers = 32788;
constexpr int ShowTrk = 32792;
constexpr int Show3doParts = 32793;
constexpr int UpdateTrack = 32822;
constexpr int ShowCameras = 32824;
constexpr int SetTopOfDrawingTree = 32825;
constexpr int SelectViewpoint = 32838;
constexpr int FirstDisplayClass = 32840; // "Asphalt" ... "Fence": 32840-32855
constexpr int ShowSrbs = 32861;
constexpr int DoubleBuffering = 32881;
constexpr int SortByReadOrder = 32882;
constexpr int SortByType = 32883;
constexpr int ShowSubObjectLocations = 32887;
constexpr int ShowCameraNumbers = 32888;
constexpr int ReplaceYs = 32889;
constexpr int ReplaceXs = 32890;
constexpr int ReplaceZs = 32891;
constexpr int ShowPlanes = 32892;
constexpr int SetNormalSquareSize = 32893;
constexpr int ShowRooms = 32894;
// The editor's own: the whole scene, not its bounding box, while the mouse rotates it.
constexpr int FullSceneWhileRotating = 32900;
// The editor's own: lit polygons, filtered textures.
constexpr int ShadePolygons = 32903;
constexpr int SmoothTextures = 32904;
// The elevations: the rotations that look along an axis.
constexpr int TopView = 32865, BottomView = 32866, FrontView = 32867, BackView = 32868;
constexpr int LeftSideView = 32869, RightSideView = 32870;
// The editor's own: the whole object, or the selection, fills the view (Home, F).
constexpr int FrameAll = 32901;
constexpr int FrameSelection = 32902;
// No handler: always disabled.
constexpr int ShowVertexNormals = 32897;
} // namespace view3do

inline constexpr const char* kDoubleBufferingMessage =
    "you must reopen a new display for this setting will to effect";

// The 3DO view without its window: display settings (read from the profile at creation and
// written back at destruction), camera, commands with their check marks, picking, the point
// drag and the dialogs it opens. Views of one document keep their own settings and camera;
// the selected point and the centre belong to the file, so they share those.
class View3doModel {
public:
    // Reads the settings as the view's constructor does; a setting the profile lacks keeps
    // its value in `defaults`.
    View3doModel(CMy3DOEditorDoc& document, IProfile& profile,
                 const ViewSettings3d& defaults = ViewSettings3d());
    // The defaults of the editor's windows: the lit, filtered look, and the desktop's
    // background (a colour word, bits 0-7 red) until a background command chooses one.
    static ViewSettings3d EditorDefaults(int desktopBackground = 0xFFFFFF);
    // Writes the settings, unless OnDestroy did already.
    ~View3doModel();
    View3doModel(const View3doModel&) = delete;
    View3doModel& operator=(const View3doModel&) = delete;

    // The sort order from the profile, and the distance that fits the file.
    void OnInitialUpdate();
    // Writes the settings the view stores when it is destroyed.
    void OnDestroy();

    C3do* File() const;
    ViewSettings3d& Settings() { return m_Settings; }
    const ViewSettings3d& Settings() const { return m_Settings; }
    ViewCamera& Camera() { return m_Camera; }
    const ViewCamera& Camera() const { return m_Camera; }
    // The clear colour, 0-1, from the background colour word.
    void ClearColour(float& r, float& g, float& b) const { m_Settings.BackgroundRgb(r, g, b); }

    // Commands. An id the view has no handler for is not handled and shows disabled.
    bool Handles(int id) const;
    bool Enabled(int id) const { return Handles(id); }
    bool Checked(int id) const;
    // False when the view does not handle the command.
    bool Execute(int id);

    // Mouse, in client coordinates.
    void Resize(int width, int height);
    void LeftButtonDown(int x, int y, bool shift, bool ctrl);
    void LeftButtonUp();
    void MiddleButtonDown(int x, int y);
    // Ends a point drag: the move it made, if any, becomes one edit of the document.
    void MiddleButtonUp();
    void MouseMove(int x, int y, bool ctrl);
    void LeftDoubleClick();
    // Wheel notches at (x, y), positive away from the user.
    void Wheel(int x, int y, double notches);

    // The editor's navigation: orbit by the view's size and about the selection, Shift with
    // the left button pans (after picking), the wheel zooms about the mouse. Off by default,
    // so the model alone behaves as the view always did.
    void EnableNavigation();
    bool NavigationEnabled() const { return m_Camera.m_Navigation; }
    // Frames the whole object at every Resize from now on (a window opened, placed and
    // maximised), until the user moves the view.
    void FrameUntilMoved(bool on = true) {
        m_FramePending = on;
        m_Framed = false;
    }
    // The scene-frame position of a file point (what the view turns about).
    void ScenePosition(const Point3D& point, double out[3]) const;

    // The window repaints itself. Changes to the file are edits of the document, which the
    // editor's undo stack keeps.
    std::function<void()> m_Invalidate;
    // The status bar: what a pick selected and where it is, after each pick and point drag.
    std::function<void(const std::string&)> m_StatusText;
    // "Pt[index] = x,y,z" of the file's selected point, or "No point selected".
    std::string SelectionText() const;
    // A pick found the file's point of this index (the tree panel shows its row).
    std::function<void(int index)> m_PointPicked;
    // With navigation on, a left click that does not drag found this polygon of the file's
    // tree under the pointer (the tree panel shows its row).
    std::function<void(Node* polygon)> m_PolygonPicked;
    // The box of what the tree's selection outlines, in the file's frame (nothing when no row
    // of this file is selected): Frame Selection frames it ahead of the picked point. Asked
    // only when framing, so a selection costs nothing until then.
    std::function<std::optional<points3d::Bounds>()> m_SelectionBox;
    // "Set Top of Drawing Tree" is the tree panel's; offered while it is set.
    std::function<void()> m_SetTopOfDrawingTree;

private:
    void Redraw();
    void FinishDrag();
    void PickPoint(int x, int y);
    void SelectViewpoint();
    void ReplaceCoordinates(int axis);
    void SetNormalSquareSize();
    void SetSortOrder(int value);
    void FrameAll();
    void FrameSelection();
    void SetElevation(int id);

    CMy3DOEditorDoc& m_Document;
    IProfile& m_Profile;
    ViewSettings3d m_Settings;
    ViewCamera m_Camera;
    bool m_Destroyed = false;
    bool m_FramePending = false;
    bool m_Framed = false;
    // A plain left press that has not yet moved far enough to be a drag, and where it was.
    bool m_Clicking = false;
    int m_ClickX = 0, m_ClickY = 0;
    // What the polygon picks' walks remember (sub-objects looked up once).
    SceneCaches m_PickCaches;
    // The point a middle drag is moving, and where it stood when the drag began.
    Point3D* m_DragPoint = nullptr;
    double m_DragStart[3] = {0, 0, 0};
};
