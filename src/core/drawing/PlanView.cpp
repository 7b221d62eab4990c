/*
 * Keeps the plan view's switches in a profile and turns them, with the view's scale and offset,
 * into a painted plan. Loading, saving and setting by name all run over one table of names and
 * members. FitToExtents sets the offset that StatusText later uses to turn pixels back into plan
 * coordinates. Paint layers the model, the track and the cameras, each behind its own switch.
 */
#include "drawing/PlanView.h"

#include "drawing/CameraDrawing.h"
#include "foundations/Format.h"
#include "foundations/Profile.h"

#include <cstdlib>

namespace {
using Member = int PlanViewSettings::*;
const std::pair<const char*, Member> kKeys[] = {
    {"showPoints", &PlanViewSettings::showPoints},
    {"showLines", &PlanViewSettings::showLines},
    {"showFilled", &PlanViewSettings::showFilled},
    {"showCameras", &PlanViewSettings::showCameras},
    {"showObjects", &PlanViewSettings::showObjects},
    {"showAxis", &PlanViewSettings::showAxis},
    {"showTrackNumbers", &PlanViewSettings::showTrackNumbers},
    {"showTrk", &PlanViewSettings::showTrk},
    {"show3do", &PlanViewSettings::show3do},
    {"showWalls", &PlanViewSettings::showWalls},
};
} // namespace

void PlanViewSettings::Load(IProfile& profile) {
    for (const auto& [name, member] : kKeys)
        this->*member = profile.GetProfileInt(kSection, name, this->*member);
}

void PlanViewSettings::Save(IProfile& profile) const {
    for (const auto& [name, member] : kKeys)
        profile.WriteProfileInt(kSection, name, this->*member);
}

std::vector<std::string> PlanViewSettings::Keys() {
    std::vector<std::string> keys;
    for (const auto& key : kKeys)
        keys.push_back(key.first);
    return keys;
}

// Base 0 lets strtol take "0x10" as 16 and "010" as 8. The empty text needs its own test, since
// strtol leaves end on its terminator as after a full parse.
bool PlanViewSettings::Set(const std::string& key, const std::string& value) {
    char* end = nullptr;
    long v = std::strtol(value.c_str(), &end, 0);
    if (value.empty() || *end != '\0')
        return false;
    for (const auto& [name, member] : kKeys)
        if (key == name) {
            this->*member = static_cast<int>(v);
            return true;
        }
    return false;
}

// Puts the extents' left and top edges at pixel 0,0. A larger side of 2048 at scale 0.5 gives
// 1024, or 2048 after a zoom; the cap of 1e9 keeps the doubled size within an int.
int PlanView::FitToExtents(const PlanExtents& e, bool afterZoom) {
    m_Painter.m_OffsetX = e.minX;
    m_Painter.m_OffsetY = e.maxY;
    double scaled = std::trunc(m_Painter.m_Scale * e.Larger());
    int size = scaled > 1e9 ? 1000000000 : static_cast<int>(scaled);
    return afterZoom ? 2 * size : size;
}

// Pixel y grows downwards and plan y upwards, hence the subtraction: at scale 2 with offsets -1024
// and 1024, pixel (100, 100) reads "-974.00,974.00".
std::string PlanView::StatusText(int x, int y) const {
    double wx = x / m_Painter.m_Scale + m_Painter.m_OffsetX;
    double wy = m_Painter.m_OffsetY - y / m_Painter.m_Scale;
    return StrFormat("%2.2f,%2.2f = Pt[%d]", wx, wy, m_SelectedIndex);
}

void PlanView::Paint(ICanvas2D& canvas, const PlanModel& model) {
    m_Painter.SetCanvas(&canvas);
    if (m_Settings.show3do && model.hasMain3do) {
        if (model.drawNodes)
            model.drawNodes(m_Painter, m_Settings.showObjects != 0);
        // Selected again here so that the points do not depend on the pen the node drawing left.
        m_Painter.SelectPen(Pen::StockBlack());
        if (m_Settings.showPoints && model.hasPoints && model.drawPoints)
            model.drawPoints(m_Painter);
        if (model.drawSelected)
            model.drawSelected(m_Painter);
    }
    if (m_Settings.showTrk && model.trk) {
        double sx = model.hasPoints ? model.firstX : 1024;
        double sy = model.hasPoints ? model.firstY : -1024;
        DrawTrack2D(*model.trk, m_Painter, m_Settings.TrackOptions(), sx, sy);
    }
    if (m_Settings.showCameras && model.cam && model.trk)
        DrawCameras2D(*model.cam, m_Painter, *model.trk);
}
