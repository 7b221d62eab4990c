#include "documents/TrackPlanView.h"

#include "ailines/LpSet.h"
#include "archive/Dat.h"
#include "cameras/Cam.h"
#include "documents/DatDocument.h"
#include "documents/PointEdits.h"
#include "drawing/PlanDraw.h"
#include "foundations/Profile.h"
#include "model3do/C3do.h"
#include "track/Trk.h"

namespace {
using Switch = int PlanViewSettings::*;
const std::pair<int, Switch> kToggles[] = {
    {32772, &PlanViewSettings::showPoints},       {32778, &PlanViewSettings::showLines},
    {32779, &PlanViewSettings::showFilled},       {32781, &PlanViewSettings::showObjects},
    {32790, &PlanViewSettings::showWalls},        {32791, &PlanViewSettings::showTrackNumbers},
    {32792, &PlanViewSettings::showTrk},          {32793, &PlanViewSettings::show3do},
    {32776, &PlanViewSettings::showAxis},         {32824, &PlanViewSettings::showCameras},
};
constexpr int kZoomIn = 32774, kZoomOut = 32775, kZoomReset = 32780;

const Switch* ToggleOf(int id) {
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

C3do* TrackPlanView::Main3do() const {
    return dynamic_cast<C3do*>(m_Document.m_Main3do);
}

int TrackPlanView::Refit(bool afterZoom) {
    C3do* file = Main3do();
    PlanExtents extents = file ? ComputePlanExtents(file->m_Points) : PlanExtents{};
    return m_View.FitToExtents(extents, afterZoom);
}

int TrackPlanView::InitialUpdate() {
    C3do* file = Main3do();
    if (!file || file->m_Points.empty())
        return 1000;
    return Refit(false);
}

bool TrackPlanView::OnCommand(int id, int* scrollSize) {
    if (const Switch* member = ToggleOf(id)) {
        m_View.m_Settings.*(*member) = !(m_View.m_Settings.*(*member));
        return true;
    }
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
    C3do* file = Main3do();
    bool redraw = m_View.LeftButtonDown(file ? &file->m_Points : nullptr, x, y, ctrl);
    m_Dragged = static_cast<Point3D*>(m_View.m_Selected);
    if (m_Dragged) {
        m_DragFrom[0] = m_Dragged->m_X;
        m_DragFrom[1] = m_Dragged->m_Y;
        m_DragFrom[2] = m_Dragged->m_Z;
    }
    return redraw;
}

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
    m_View.MiddleButtonUp(ctrl);
    return true;
}

bool TrackPlanView::OnMouseMove(int x, int y) {
    return m_View.MouseMove<Point3D>(x, y);
}

Point3D* TrackPlanView::OnLeftDoubleClick(int x, int y) {
    C3do* file = Main3do();
    if (!file)
        return nullptr;
    if (!m_View.m_Selected)
        m_View.SelectAt(file->m_Points, x, y);
    return static_cast<Point3D*>(m_View.m_Selected);
}

void TrackPlanView::Paint(ICanvas2D& canvas) {
    PlanModel model;
    model.trk = m_Document.MainTrk();
    model.cam = m_Document.MainCam();
    if (C3do* file = Main3do()) {
        model.hasMain3do = true;
        model.hasPoints = !file->m_Points.empty();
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
