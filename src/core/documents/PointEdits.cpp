/*
 * Applies and reverts coordinate edits on the points of a 3DO file. One edit moves a single point
 * to a full position; the other collects its points once, at construction, and then writes one
 * axis of each. Both use a Put that notes the move with the file before writing and returns a
 * Change naming the points touched, so applying and reverting share one path. The edits hold raw
 * point pointers, so the points must outlive them.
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
int Axis(int axis) {
    // Anything outside 0 to 2 counts as X, which keeps the text arrays in bounds.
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
    // Noted while the point still holds the old position; after the writes both arguments would be
    // equal.
    if (m_Point->m_Owner)
        m_Point->m_Owner->NotePointMove(PositionOf(*m_Point).data(), xyz.data());
    m_Point->m_X = xyz[0];
    m_Point->m_Y = xyz[1];
    m_Point->m_Z = xyz[2];
    return {ChangeTarget::Record, ChangeKind::Changed, File(), m_Point, m_Point->m_Index,
            {m_Point->m_Index}};
}

CReplaceCoordinatesEdit::CReplaceCoordinatesEdit(C3do& file, int axis, float oldValue,
                                                 float newValue)
    : CEdit(kReplaceTexts[Axis(axis)], &file), m_3do(&file), m_Axis(Axis(axis)), m_New(newValue) {
    for (std::size_t i = 0; i < file.m_Points.size(); ++i) {
        Point3D& point = *file.m_Points[i];
        double c = Coordinate(point, m_Axis);
        // Compared as floats: for an old value of 1, 1.005 matches and 1.02 does not. The point's
        // full double is kept, so undo restores its own value and not the typed one.
        if (std::fabs(static_cast<float>(c) - oldValue) <= 0.01f) {
            m_Points.emplace_back(&point, c);
            m_Indices.push_back(static_cast<std::int32_t>(i));
        }
    }
}

Change CReplaceCoordinatesEdit::Put(bool after) {
    for (auto& [point, before] : m_Points) {
        PointXyz from = PositionOf(*point);
        PointXyz to = from;
        to[static_cast<std::size_t>(m_Axis)] = after ? m_New : before;
        m_3do->NotePointMove(from.data(), to.data());
        Coordinate(*point, m_Axis) = to[static_cast<std::size_t>(m_Axis)];
    }
    return {ChangeTarget::Table, ChangeKind::Changed, m_3do, nullptr, -1, m_Indices};
}

const char* ReplaceOldLabel(int axis) {
    return kOldLabels[Axis(axis)];
}
const char* ReplaceNewLabel(int axis) {
    return kNewLabels[Axis(axis)];
}
