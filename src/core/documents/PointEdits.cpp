/*
 * Implements the undoable edits that change point coordinates, either one point at a time or one
 * axis of many points at once. Each edit holds plain pointers to its points together with their
 * old values, so the points must live as long as the edit does.
 */
#include "documents/PointEdits.h"

#include "model3do/C3do.h"

#include <cmath>

namespace {
double& Coordinate(Point3D& p, int axis) {
    return axis == 0 ? p.m_X : axis == 1 ? p.m_Y : p.m_Z;
}
const char* const kReplaceTexts[3] = {"Replace X's", "Replace Y's", "Replace Z's"};
const char* const kOldLabels[3] = {"Old X Value", "Old Y Value", "Old Z Value"};
const char* const kNewLabels[3] = {"New X Value", "New Y Value", "New Z Value"};
// Any axis outside 0 to 2 is treated as X, which keeps the text tables in bounds.
int Axis(int axis) {
    return axis < 0 || axis > 2 ? 0 : axis;
}
} // namespace

PointXyz PositionOf(const Point3D& point) {
    return {point.m_X, point.m_Y, point.m_Z};
}

CPointMoveEdit::CPointMoveEdit(std::string text, Point3D& point, const PointXyz& before,
                               const PointXyz& after)
    : CEdit(std::move(text), point.m_Owner), m_Point(&point), m_Before(before), m_After(after) {}

Change CPointMoveEdit::Put(const PointXyz& xyz) {
    m_Point->m_X = xyz[0];
    m_Point->m_Y = xyz[1];
    m_Point->m_Z = xyz[2];
    return {ChangeTarget::Record, ChangeKind::Changed, File(), m_Point, m_Point->m_Index};
}

CReplaceCoordinatesEdit::CReplaceCoordinatesEdit(C3do& file, int axis, float oldValue,
                                                 float newValue)
    : CEdit(kReplaceTexts[Axis(axis)], &file), m_3do(&file), m_Axis(Axis(axis)), m_New(newValue) {
    // Points are chosen once, here, so Count is known before anything is applied and a redo
    // changes the same points. With an old value of 1.0, a point at 1.005 is taken and one at 1.02
    // is not.
    for (auto& point : file.m_Points) {
        double c = Coordinate(*point, m_Axis);
        if (std::fabs(static_cast<float>(c) - oldValue) <= 0.01f)
            m_Points.emplace_back(point.get(), c);
    }
}

Change CReplaceCoordinatesEdit::DoApply() {
    for (auto& [point, before] : m_Points)
        Coordinate(*point, m_Axis) = m_New;
    return {ChangeTarget::Table, ChangeKind::Changed, m_3do, nullptr, -1};
}

Change CReplaceCoordinatesEdit::DoRevert() {
    // Each point gets back its own double, so 1.005 returns as 1.005 and not as the value searched
    // for.
    for (auto& [point, before] : m_Points)
        Coordinate(*point, m_Axis) = before;
    return {ChangeTarget::Table, ChangeKind::Changed, m_3do, nullptr, -1};
}

const char* ReplaceOldLabel(int axis) {
    return kOldLabels[Axis(axis)];
}
const char* ReplaceNewLabel(int axis) {
    return kNewLabels[Axis(axis)];
}
