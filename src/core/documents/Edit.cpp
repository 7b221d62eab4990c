/*
 * Applies and reverts edits, keeps the file's modified mark in step and holds the undo history.
 * CEdit wraps each kind's DoApply and DoRevert, and CEditableDocument announces the Change they
 * return. Once EditThrough sets an owner, edits and undo steps go to it, and its announcements
 * come back through the subscription.
 */
#include "documents/Edit.h"

#include "foundations/RavolaFile.h"

Change CEdit::Apply() {
    if (m_File) {
        // Taken at each Apply, so a redo records the state of that moment.
        m_ModifiedBefore = m_File->m_Modified;
        m_SavesBefore = m_File->m_Saves;
    }
    Change change = DoApply();
    if (m_File)
        m_File->m_Modified = 1;
    return change;
}

// Example: a clean file with m_Saves 3 is marked 1 by Apply and 0 again by Revert; if m_Saves has
// become 4 meanwhile, Revert leaves 1.
Change CEdit::Revert() {
    Change change = DoRevert();
    // Back to the mark it had, unless the file was saved since: then it differs from disk.
    if (m_File)
        m_File->m_Modified = m_File->m_Saves == m_SavesBefore ? m_ModifiedBefore : 1;
    return change;
}

Change CEditGroup::DoApply() {
    Change last;
    for (auto& edit : m_Edits)
        last = edit->Apply();
    // A lone edit keeps its precise Change; several are reported as one change of the whole file.
    return m_Edits.size() == 1 ? last : Change{ChangeTarget::File, ChangeKind::Changed, File()};
}

Change CEditGroup::DoRevert() {
    Change last;
    // Reverse order also unwinds the marks: the first edit holds the oldest one and restores it
    // last.
    for (auto it = m_Edits.rbegin(); it != m_Edits.rend(); ++it)
        last = (*it)->Revert();
    return m_Edits.size() == 1 ? last : Change{ChangeTarget::File, ChangeKind::Changed, File()};
}

// The owner's announcement reaches this document by subscription, so announcing here too would
// count it twice.
void CEditableDocument::Apply(CEdit& edit) {
    if (m_Owner)
        m_Owner->Apply(edit);
    else
        Announce(edit.Apply());
}

void CEditableDocument::Revert(CEdit& edit) {
    if (m_Owner)
        m_Owner->Revert(edit);
    else
        Announce(edit.Revert());
}

void CEditableDocument::EditThrough(CEditableDocument* owner) {
    m_OwnerChanges.Reset();
    m_Owner = owner;
    if (owner)
        m_OwnerChanges = owner->Changed().Connect([this](const Change& change) { Announce(change); });
}

const CEdit* CEditableDocument::NextUndo() const {
    if (m_Owner)
        return m_Owner->NextUndo();
    return m_Done.empty() ? nullptr : m_Done.back().get();
}

const CEdit* CEditableDocument::NextRedo() const {
    if (m_Owner)
        return m_Owner->NextRedo();
    return m_Undone.empty() ? nullptr : m_Undone.back().get();
}

void CEditableDocument::Announce(const Change& change) {
    // Raised before the signal, so listeners already see the new revision.
    ++m_Revision;
    m_Changed.Emit(change);
}

void CEditableDocument::Do(std::unique_ptr<CEdit> edit) {
    if (!edit)
        return;
    if (m_Owner) {
        m_Owner->Do(std::move(edit));
        return;
    }
    Apply(*edit);
    if (m_History) {
        m_History->Push(std::move(edit));
        return;
    }
    // Merging is tried only when nothing has been undone. A merged edit is dropped, as the
    // previous step now covers it.
    if (m_Undone.empty() && !m_Done.empty() && m_Done.back()->MergeWith(*edit))
        return;
    m_Done.push_back(std::move(edit));
    m_Undone.clear();
}

bool CEditableDocument::Undo() {
    if (m_Owner)
        return m_Owner->Undo();
    if (m_Done.empty())
        return false;
    std::unique_ptr<CEdit> edit = std::move(m_Done.back());
    m_Done.pop_back();
    Revert(*edit);
    m_Undone.push_back(std::move(edit));
    return true;
}

bool CEditableDocument::Redo() {
    if (m_Owner)
        return m_Owner->Redo();
    if (m_Undone.empty())
        return false;
    std::unique_ptr<CEdit> edit = std::move(m_Undone.back());
    m_Undone.pop_back();
    // Uses Apply rather than Do, which would clear the remaining redo steps.
    Apply(*edit);
    m_Done.push_back(std::move(edit));
    return true;
}
