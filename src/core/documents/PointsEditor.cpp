/*
 * Works out what the point dialog writes to the model. Text shows the values; the button methods
 * first let Accept take the typed ones, and the On... methods build edits from m_X, m_Y and m_Z
 * and hand them to m_Target. The dialog serves either a point or a viewpoint, and without a point
 * Update, View Center and the alias change nothing in the model.
 */
#include "documents/PointsEditor.h"

#include "documents/AliasEdit.h"
#include "documents/CentreEdit.h"
#include "documents/PointEdits.h"
#include "model3do/C3do.h"

#include <cmath>

CPtsEdit::CPtsEdit(CEditableDocument& target, Point3D& point, CMy3DOEditorDoc* document)
    : m_X(point.m_X), m_Y(point.m_Y), m_Z(point.m_Z), m_IndexText(std::to_string(point.m_Index)),
      m_Point(&point), m_Document(document), m_PointIndex(point.m_Index), m_Target(&target),
      m_Session(NextSession()) {
    m_Caption = kCaption;
}

std::uint64_t CPtsEdit::NextSession() {
    // Counting starts at 1, so the 0 of a viewpoint dialog never equals a point dialog's session.
    static std::uint64_t last = 0;
    return ++last;
}

std::string CPtsEdit::Label(int field) const {
    static const char* const kLabels[] = {"X:", "Y:", "Z:"};
    return kLabels[field];
}

namespace {
// The older layout stores points in whole 1/19685 m.
double StoredFixedPoint(double v) {
    // Halves round away from zero: 0.5 gives 9842.5 and so 9843.
    return std::round(v * 19685.0);
}
} // namespace

std::string CPtsEdit::Text(int field) const {
    const double v = field == 0 ? m_X : field == 1 ? m_Y : m_Z;
    if (m_Point && m_Point->m_Owner && m_Point->m_Owner->m_Variant == 1)
        return FormatDialogStored(v, &StoredFixedPoint);
    return FormatDialogDouble(v);
}

void CPtsEdit::Store(int field, double value) {
    (field == 0 ? m_X : field == 1 ? m_Y : m_Z) = value;
}

std::optional<std::string> CPtsEdit::Update(const std::vector<std::string>& texts) {
    if (auto error = Accept(texts))
        return error;
    OnUpdate();
    return std::nullopt;
}

std::optional<std::string> CPtsEdit::ViewCenter(const std::vector<std::string>& texts) {
    if (auto error = Accept(texts))
        return error;
    OnViewCenter();
    return std::nullopt;
}

CPtsEdit CPtsEdit::ForViewpoint(CEditableDocument& target, C3do& file) {
    CPtsEdit dialog(target);
    dialog.m_X = file.m_Centre[0];
    dialog.m_Y = file.m_Centre[1];
    dialog.m_Z = file.m_Centre[2];
    dialog.m_Viewpoint = &file;
    return dialog;
}

void CPtsEdit::MovePoint(const char* text) {
    if (!m_Point)
        return;
    PointXyz before = PositionOf(*m_Point), after = {m_X, m_Y, m_Z};
    // An exact comparison with the point as it is now: OK straight after Update, with the values
    // unchanged, finds both equal and adds no second undo step.
    if (before != after)
        m_Target->Do(std::make_unique<CPointMoveEdit>(text, *m_Point, before, after));
}

void CPtsEdit::OnUpdate() {
    MovePoint("Update Point");
}

// The centre comes from the dialog's values; the point itself stays where it is.
void CPtsEdit::OnViewCenter() {
    if (!m_Point || !m_Point->m_Owner || !m_Point->m_Owner->m_Document)
        return;
    m_Target->Do(std::make_unique<CCentreEdit>(*m_Point->m_Owner,
                                               std::array<double, 3>{m_X, m_Y, m_Z}));
}

void CPtsEdit::OnAliasChanged(const std::string& text) {
    // The text is kept even when no edit follows.
    m_Alias = text;
    if (!m_Point || !m_Point->m_Owner || !m_Point->m_Owner->m_Document || m_PointIndex < 0)
        return;
    m_Target->Do(
        std::make_unique<CPointAliasEdit>(*m_Point->m_Owner, m_PointIndex, text, m_Session));
}

void CPtsEdit::OnOk() {
    if (m_Point) {
        MovePoint("Edit Point");
    } else if (m_Viewpoint) {
        const std::array<double, 3> centre = {m_X, m_Y, m_Z};
        // An unchanged centre makes no edit, so OK leaves the undo history alone.
        if (centre != std::array<double, 3>{m_Viewpoint->m_Centre[0], m_Viewpoint->m_Centre[1],
                                            m_Viewpoint->m_Centre[2]})
            m_Target->Do(std::make_unique<CCentreEdit>(*m_Viewpoint, centre));
    }
}
