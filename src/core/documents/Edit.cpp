#include "documents/Edit.h"

#include "foundations/RavolaFile.h"

Change CEdit::Apply() {
    if (m_File)
        m_ModifiedBefore = m_File->m_Modified;
    Change change = DoApply();
    if (m_File)
        m_File->m_Modified = 1;
    return change;
}

Change CEdit::Revert() {
    Change change = DoRevert();
    if (m_File)
        m_File->m_Modified = m_ModifiedBefore;
    return change;
}

Change CEditGroup::DoApply() {
    Change last;
    for (auto& edit : m_Edits)
        last = edit->Apply();
    return m_Edits.size() == 1 ? last : Change{ChangeTarget::File, ChangeKind::Changed, File()};
}

Change CEditGroup::DoRevert() {
    Change last;
    for (auto it = m_Edits.rbegin(); it != m_Edits.rend(); ++it)
        last = (*it)->Revert();
    return m_Edits.size() == 1 ? last : Change{ChangeTarget::File, ChangeKind::Changed, File()};
}

void CEditableDocument::Apply(CEdit& edit) {
    Announce(edit.Apply());
}

void CEditableDocument::Revert(CEdit& edit) {
    Announce(edit.Revert());
}

void CEditableDocument::Announce(const Change& change) {
    ++m_Revision;
    m_Changed.Emit(change);
}
