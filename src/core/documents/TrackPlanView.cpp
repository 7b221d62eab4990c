/*
 * Drives the plan view of a track: commands, mouse and wheel change the view's scale and offsets,
 * and painting gathers the document's track, cameras and 3DO model. The painter's offset is the
 * world position of the window's top left corner and its scale is pixels per world unit, with
 * world y running up and screen y down. Panning, the wheel and FitToWindow rewrite these directly.
 * Zooming or panning by hand clears m_FollowSize. A dragged point becomes an undoable edit only
 * when the button is released.
 */
#include "documents/TrackPlanView.h"

#include "ailines/LpSet.h"
#include "archive/Dat.h"
#include "cameras/Cam.h"
#include "cameras/CameraPlacement.h"
#include "documents/DatDocument.h"
#include "documents/PointEdits.h"
#include "draw/Contrast.h"
#include "drawing/PlanDraw.h"
#include "foundations/Profile.h"
#include "model3do/C3do.h"
#include "track/Trk.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
constexpr double kWheelStep = 1.2; // a notch, as a zoom button
// The lower bound also keeps the divisions by the scale away from zero.
constexpr double kMinScale = 1e-6, kMaxScale = 1e4;
constexpr int kPanThreshold = 3; // pixels a middle press may wander and still be a click

// The first finite point replaces the box outright, so its starting values do not count: (5, 5)
// alone gives a box at 5, 5 and not one stretched to the origin. Points with a NaN or infinite
// coordinate are skipped, as one would spoil the whole box.
void Include(PlanExtents& e, bool& any, double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    const float fx = static_cast<float>(x), fy = static_cast<float>(y);
    if (!any) {
        e = {fx, fy, fx, fy};
        any = true;
        return;
    }
    e.minX = std::min(e.minX, fx);
    e.minY = std::min(e.minY, fy);
    e.maxX = std::max(e.maxX, fx);
    e.maxY = std::max(e.maxY, fy);
}
} // namespace

namespace {
using Switch = int PlanViewSettings::*;
// OnCommand, Handles and IsChecked all go through this table, so a row here is enough to make a
// command switch a setting.
const std::pair<int, Switch> kToggles[] = {
    {32772, &PlanViewSettings::showPoints},       {32778, &PlanViewSettings::showLines},
    {32779, &PlanViewSettings::showFilled},       {32781, &PlanViewSettings::showObjects},
    {32790, &PlanViewSettings::showWalls},        {32791, &PlanViewSettings::showTrackNumbers},
    {32792, &PlanViewSettings::showTrk},          {32793, &PlanViewSettings::show3do},
    {32776, &PlanViewSettings::showAxis},         {32824, &PlanViewSettings::showCameras},
};
constexpr int kZoomIn = 32774, kZoomOut = 32775, kZoomReset = 32780;

const Switch* ToggleOf(int id) {
    // Bound by reference, so the address returned points into the static table and not at a loop
    // copy.
    for (const auto& [command, member] : kToggles)
        if (command == id)
            return &member;
    return nullptr;
}
} // namespace

TrackPlanView::TrackPlanView(CDatDocument& document, IProfile& profile)
    : m_Document(document), m_Profile(profile) {
    m_View.m_Settings.Load(profile);
}

TrackPlanView::~TrackPlanView() {
    m_View.m_Settings.Save(m_Profile);
}

// Null when there is no main file or it is not a C3do, so callers have to test it.
C3do* TrackPlanView::Main3do() const {
    return dynamic_cast<C3do*>(m_Document.m_Main3do);
}

// Fits to the 3DO's points alone, while FitToWindow also counts the track and the cameras.
int TrackPlanView::Refit(bool afterZoom) {
    m_Placed = true;
    C3do* file = Main3do();
    PlanExtents extents = file ? ComputePlanExtents(file->m_Points) : PlanExtents{};
    return m_View.FitToExtents(extents, afterZoom);
}

int TrackPlanView::InitialUpdate() {
    m_Placed = true;
    C3do* file = Main3do();
    // Without points there is nothing to fit, so a fixed size is returned and the view is left as
    // it was. m_Placed is already set, so PlaceIfNew does not come back here.
    if (!file || file->m_Points.empty())
        return 1000;
    return Refit(false);
}

std::optional<int> TrackPlanView::PlaceIfNew() {
    if (m_Placed)
        return std::nullopt;
    return InitialUpdate();
}

bool TrackPlanView::OnCommand(int id, int* scrollSize) {
    // A toggle returns early: it does not refit, and the caller's scroll size stays unwritten.
    if (const Switch* member = ToggleOf(id)) {
        m_View.m_Settings.*(*member) = !(m_View.m_Settings.*(*member));
        return true;
    }
    m_FollowSize = false;
    if (id == kZoomIn)
        m_View.ZoomIn();
    else if (id == kZoomOut)
        m_View.ZoomOut();
    else if (id == kZoomReset)
        m_View.ResetZoom();
    else
        return false;
    int size = Refit(true);
    if (scrollSize)
        *scrollSize = size;
    return true;
}

bool TrackPlanView::Handles(int id) const {
    return IsToggle(id) || id == kZoomIn || id == kZoomOut || id == kZoomReset;
}

bool TrackPlanView::IsToggle(int id) {
    return ToggleOf(id) != nullptr;
}

bool TrackPlanView::IsChecked(int id) const {
    const Switch* member = ToggleOf(id);
    return member && m_View.m_Settings.*(*member) != 0;
}

bool TrackPlanView::CanOpenLpCharts() const {
    return m_Document.m_Dat && m_Document.m_Dat->m_LpSet;
}

bool TrackPlanView::CanCreateTrack3do() const {
    return m_Document.MainTrk() != nullptr;
}

bool TrackPlanView::OnLeftButtonDown(int x, int y, bool ctrl) {
    if (ctrl)
        m_FollowSize = false;
    C3do* file = Main3do();
    bool redraw = m_View.LeftButtonDown(file ? &file->m_Points : nullptr, x, y, ctrl);
    // The cast is unchecked, so the selection must be a Point3D. Its position is noted now because
    // the drag overwrites the coordinates and the undo needs the old ones.
    m_Dragged = static_cast<Point3D*>(m_View.m_Selected);
    if (m_Dragged) {
        m_DragFrom[0] = m_Dragged->m_X;
        m_DragFrom[1] = m_Dragged->m_Y;
        m_DragFrom[2] = m_Dragged->m_Z;
    }
    return redraw;
}

// The point already stands at its new place here. A press and release without movement leaves both
// positions equal, and no edit is recorded.
bool TrackPlanView::OnLeftButtonUp() {
    m_View.LeftButtonUp();
    Point3D* point = m_Dragged;
    m_Dragged = nullptr;
    if (!point)
        return false;
    const PointXyz before = {m_DragFrom[0], m_DragFrom[1], m_DragFrom[2]};
    const PointXyz after = PositionOf(*point);
    if (before == after)
        return false;
    m_Document.Do(std::make_unique<CPointMoveEdit>("Move Point", *point, before, after));
    return true;
}

bool TrackPlanView::OnMiddleButtonUp(bool ctrl) {
    // Copied before the reset on the next line. After a pan the view has already moved, so the
    // release must not count as a click too.
    const bool panned = m_Panned;
    m_MiddleDown = m_Panned = false;
    if (panned)
        return false;
    m_FollowSize = false;
    m_View.MiddleButtonUp(ctrl);
    return true;
}

void TrackPlanView::OnMiddleButtonDown(int x, int y) {
    m_MiddleDown = true;
    m_Panned = false;
    m_PanStartX = m_PanLastX = x;
    m_PanStartY = m_PanLastY = y;
}

bool TrackPlanView::OnMouseMove(int x, int y) {
    if (m_MiddleDown) {
        // Either axis must pass the threshold: (3, 3) from the press is still a click, (4, 0)
        // starts a pan. The last position is still that of the press then, so the first step makes
        // up the whole distance. Once begun, a pan does not turn back into a click.
        if (!m_Panned &&
            (std::abs(x - m_PanStartX) > kPanThreshold || std::abs(y - m_PanStartY) > kPanThreshold))
            m_Panned = true;
        if (m_Panned) {
            Painter2D& p = m_View.m_Painter;
            // Pixels become world units through the scale: at scale 2, dragging 10 pixels to the
            // right lowers the x offset by 5. The signs differ because screen y runs down.
            p.m_OffsetX -= static_cast<float>((x - m_PanLastX) / p.m_Scale);
            p.m_OffsetY += static_cast<float>((y - m_PanLastY) / p.m_Scale);
            m_PanLastX = x;
            m_PanLastY = y;
            m_FollowSize = false;
            return true;
        }
    }
    return m_View.MouseMove<Point3D>(x, y);
}

void TrackPlanView::Wheel(int x, int y, double notches) {
    if (notches == 0)
        return;
    Painter2D& p = m_View.m_Painter;
    // The world point under the mouse stays there.
    const double wx = x / p.m_Scale + p.m_OffsetX;
    const double wy = p.m_OffsetY - y / p.m_Scale;
    // The power lets fractional notches work and makes negative ones zoom out by the same factor.
    p.m_Scale = std::clamp(p.m_Scale * std::pow(kWheelStep, notches), kMinScale, kMaxScale);
    // With scale 1, offset 0 and the mouse at x = 120, one notch gives scale 1.2 and offset 120 -
    // 100 = 20, and pixel 120 still shows world x 120.
    p.m_OffsetX = static_cast<float>(wx - x / p.m_Scale);
    p.m_OffsetY = static_cast<float>(wy + y / p.m_Scale);
    m_FollowSize = false;
}

PlanExtents TrackPlanView::ContentExtents() {
    const PlanViewSettings& shown = m_View.m_Settings;
    // The walk is repeated only when this key changes. Whatever else WalkContentExtents comes to
    // depend on has to join the key, or an outdated box would be returned.
    const ExtentsKey key{m_Document.Revision(), shown.showTrk, shown.showWalls, shown.show3do,
                         shown.showCameras};
    if (m_ExtentsKey != key) {
        m_Extents = WalkContentExtents();
        m_ExtentsKey = key;
    }
    return m_Extents;
}

PlanExtents TrackPlanView::WalkContentExtents() {
    PlanExtents e;
    bool any = false;
    C3do* file = Main3do();
    const bool hasPoints = file && !file->m_Points.empty();
    CTrk* trk = m_Document.MainTrk();
    if (m_View.m_Settings.showTrk && trk && trk->HasTables()) {
        // The centre line needs a starting point: the 3DO's first point, or a fixed one without
        // points. Paint passes on the same first point, so the fit agrees with the drawing.
        const double sx = hasPoints ? file->m_Points[0]->m_X : 1024;
        const double sy = hasPoints ? file->m_Points[0]->m_Y : -1024;
        trk->ComputeCentreLine(sx, sy, [&](const SectionGeometry& g) {
            Include(e, any, g.x0, g.y0);
            Include(e, any, g.x1, g.y1);
            if (g.curved) {
                // The arc bulges past its ends: its middle, halfway round from the centre.
                const double ux = g.x0 - g.centreX + g.x1 - g.centreX;
                const double uy = g.y0 - g.centreY + g.y1 - g.centreY;
                // The vectors from the centre to both ends add up to the direction of the arc's
                // middle: ends (10, 0) and (0, 10) around the origin give (10, 10), hence (7.07,
                // 7.07) at radius 10. Opposite ends cancel out to length 0, which gives no
                // direction, so that point is left out.
                const double n = std::hypot(ux, uy);
                if (n > 0)
                    Include(e, any, g.centreX + ux / n * std::fabs(g.radius),
                            g.centreY + uy / n * std::fabs(g.radius));
            }
            if (m_View.m_Settings.showWalls)
                trk->ForEachWall(g, [&](const WallEdge& w) {
                    Include(e, any, w.w0x, w.w0y);
                    Include(e, any, w.w1x, w.w1y);
                });
        });
    }
    // Cameras stand beside the track, some far out: their markers are fitted too.
    CCam* cam = m_Document.MainCam();
    // A marker's place is worked out from the track, so cameras count only when the track has its
    // tables.
    if (m_View.m_Settings.showCameras && cam && trk && trk->HasTables())
        cam->ForEachCamera([&](CameraRecord& camera) {
            if (auto marker = PlaceCamera(*trk, camera))
                Include(e, any, marker->qx, marker->qy);
        });
    // Hidden 3DO points are still used when nothing else was found, so the fit has something to go
    // by.
    if (hasPoints && (m_View.m_Settings.show3do || !any))
        for (const auto& p : file->m_Points)
            Include(e, any, p->m_X, p->m_Y);
    return any ? e : PlanExtents{};
}

int TrackPlanView::FitToWindow(int width, int height) {
    // Returns before m_Placed is set, so a window that has no size yet can still be placed later.
    if (width <= 0 || height <= 0)
        return 0;
    m_Placed = true;
    const PlanExtents e = ContentExtents();
    // At least one unit each way, so content of a single point does not divide by zero.
    const double w = std::max<double>(e.maxX - e.minX, 1.0);
    const double h = std::max<double>(e.maxY - e.minY, 1.0);
    // A margin all round, so the walls, cameras and labels at the edge stay inside.
    const double margin = 0.07;
    Painter2D& p = m_View.m_Painter;
    // The tighter axis decides. Content of 2000 by 500 in a window of 1000 by 500 gives min(0.5,
    // 1) x 0.86 = 0.43, so it is 860 pixels wide with 70 free on either side.
    p.m_Scale = std::clamp(std::min(width / w, height / h) * (1 - 2 * margin), kMinScale, kMaxScale);
    const double cx = (static_cast<double>(e.minX) + e.maxX) / 2;
    const double cy = (static_cast<double>(e.minY) + e.maxY) / 2;
    // Half the window, in world units, lies between the content's centre and the top left corner;
    // y is added because world y grows upwards.
    p.m_OffsetX = static_cast<float>(cx - width / 2.0 / p.m_Scale);
    p.m_OffsetY = static_cast<float>(cy + height / 2.0 / p.m_Scale);
    return std::min(width, height);
}

Point3D* TrackPlanView::OnLeftDoubleClick(int x, int y) {
    C3do* file = Main3do();
    if (!file)
        return nullptr;
    // An existing selection is returned as it is; the position is searched only when there is
    // none.
    if (!m_View.m_Selected)
        m_View.SelectAt(file->m_Points, x, y);
    return static_cast<Point3D*>(m_View.m_Selected);
}

void TrackPlanView::Paint(ICanvas2D& canvas, const RgbColour& background) {
    ContrastCanvas2D shown(canvas, background);
    Paint(shown);
}

void TrackPlanView::Paint(ICanvas2D& canvas) {
    // The functions put into the model hold plain pointers to the file and the selected point, so
    // it is good for this one call and must not be kept.
    PlanModel model;
    model.trk = m_Document.MainTrk();
    model.cam = m_Document.MainCam();
    if (C3do* file = Main3do()) {
        model.hasMain3do = true;
        model.hasPoints = !file->m_Points.empty();
        // A file without points still draws its nodes; only the first point and the point drawing
        // depend on there being one.
        if (model.hasPoints) {
            model.firstX = file->m_Points[0]->m_X;
            model.firstY = file->m_Points[0]->m_Y;
            model.drawPoints = [file](Painter2D& p) { DrawPlanPoints(*file, p); };
        }
        model.drawNodes = [file](Painter2D& p, bool showObjects) {
            if (file->m_TopNode)
                DrawPlan(file->m_TopNode, *file, p, showObjects);
        };
        if (auto* selected = static_cast<Point3D*>(m_View.m_Selected))
            model.drawSelected = [selected](Painter2D& p) { plan::Draw2DSelected(*selected, p); };
    }
    m_View.Paint(canvas, model);
}
