/*
 * Sets the alias of one point and can put the old one back. The constructor records the point's
 * text and the file's first alias for that index while both are still untouched; applying hands
 * the new text to SetPointAlias, and reverting restores what was recorded. Points are found by
 * index on each run, so the index must still mean the same point.
 */
#include "documents/AliasEdit.h"

#include "model3do/C3do.h"

namespace {
PointAlias* FirstAlias(C3do& file, int index) {
    for (int i = 0; i < file.m_Aliases.GetCount(); ++i) {
        auto* alias = file.m_Aliases.GetAtAs<PointAlias>(i);
        if (alias && alias->m_PointIndex == index)
            return alias;
    }
    return nullptr;
}
} // namespace

CPointAliasEdit::CPointAliasEdit(C3do& file, int index, std::string text, std::uint64_t session)
    : CEdit("Point Alias", &file), m_3do(&file), m_Index(index), m_Text(std::move(text)),
      m_Session(session) {
    if (index >= 0 && index < static_cast<int>(file.m_Points.size()))
        m_PointTextBefore = file.m_Points[static_cast<std::size_t>(index)]->AliasText();
    if (PointAlias* alias = FirstAlias(file, index)) {
        m_HadAlias = true;
        m_AliasTextBefore = alias->m_Text;
    }
}

bool CPointAliasEdit::MergeWith(const CEdit& next) {
    auto* later = dynamic_cast<const CPointAliasEdit*>(&next);
    // Session 0 never merges, not even with another 0.
    if (!later || m_Session == 0 || later->m_Session != m_Session || later->m_3do != m_3do ||
        later->m_Index != m_Index)
        return false;
    // Only the new text is taken over: after "A" then "AB", the recorded state is still the one
    // before "A".
    m_Text = later->m_Text;
    return true;
}

Change CPointAliasEdit::DoApply() {
    m_3do->SetPointAlias(m_Index, m_Text);
    Point3D* point = m_Index >= 0 && m_Index < static_cast<int>(m_3do->m_Points.size())
                         ? m_3do->m_Points[static_cast<std::size_t>(m_Index)].get()
                         : nullptr;
    return {ChangeTarget::Record, ChangeKind::Changed, m_3do, point, m_Index};
}

Change CPointAliasEdit::DoRevert() {
    if (m_Index < 0 || m_Index >= static_cast<int>(m_3do->m_Points.size()))
        return {ChangeTarget::Record, ChangeKind::Changed, m_3do, nullptr, m_Index};
    Point3D* point = m_3do->m_Points[static_cast<std::size_t>(m_Index)].get();
    point->SetAliasText(m_PointTextBefore);
    if (m_HadAlias) {
        if (PointAlias* alias = FirstAlias(*m_3do, m_Index))
            alias->m_Text = m_AliasTextBefore;
    } else if (m_3do->m_Aliases.GetCount() > 0) {
        // The entry to drop is taken to be the last, so edits must be reverted in reverse order.
        m_3do->m_Aliases.RemoveLast();
    }
    return {ChangeTarget::Record, ChangeKind::Changed, m_3do, point, m_Index};
}
