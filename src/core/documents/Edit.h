#pragma once

#include "documents/Change.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// One reversible change to a document's files: what changed, the values before and after.
// Apply and Revert are each other's inverse; the editor's undo stack only wraps them. Applying
// marks the file modified; reverting puts its mark back as it was before the edit.
class CEdit {
public:
    CEdit(std::string text, CRavolaFile* file) : m_Text(std::move(text)), m_File(file) {}
    virtual ~CEdit() = default;
    CEdit(const CEdit&) = delete;
    CEdit& operator=(const CEdit&) = delete;

    // The name of the step, as the Edit menu shows it ("Undo Move Point").
    const std::string& Text() const { return m_Text; }
    CRavolaFile* File() const { return m_File; }

    // Both return what changed, for the document to announce.
    Change Apply();
    Change Revert();
    // Takes in `next`, applied just after this one, so that both are one step (a dialog's
    // keystrokes); false when they stay two. The modified mark kept is this edit's.
    virtual bool MergeWith(const CEdit& next) {
        (void)next;
        return false;
    }

protected:
    virtual Change DoApply() = 0;
    virtual Change DoRevert() = 0;

private:
    std::string m_Text;
    CRavolaFile* m_File;
    int m_ModifiedBefore = 0;
    std::uint32_t m_SavesBefore = 0;
};

// Several edits applied in order and reverted in reverse, as one step.
class CEditGroup : public CEdit {
public:
    CEditGroup(std::string text, CRavolaFile* file) : CEdit(std::move(text), file) {}
    void Add(std::unique_ptr<CEdit> edit) { m_Edits.push_back(std::move(edit)); }
    bool Empty() const { return m_Edits.empty(); }

protected:
    Change DoApply() override;
    Change DoRevert() override;

private:
    std::vector<std::unique_ptr<CEdit>> m_Edits;
};

// Where a document keeps the edits it has done: by default its own list (Undo, Redo); the
// editor installs its undo stack, which then steps through them by Apply and Revert.
class IEditHistory {
public:
    virtual ~IEditHistory() = default;
    // Takes an edit that has just been applied.
    virtual void Push(std::unique_ptr<CEdit> applied) = 0;
};

// The part every document shares: its revision and its change signal. Every edit reaches the
// model through Apply/Revert here, so windows, the tree and the undo stack hear of it.
class CEditableDocument {
public:
    virtual ~CEditableDocument() = default;

    void Apply(CEdit& edit);
    void Revert(CEdit& edit);

    // The undo history: Do applies an edit and keeps it (dropping what was undone); Undo and
    // Redo step through it. False when there is nothing to step over.
    void Do(std::unique_ptr<CEdit> edit);
    // Hands every later Do to `history` instead of the document's own list (null: back to it).
    void SetHistory(IEditHistory* history) { m_History = history; }
    bool Undo();
    bool Redo();
    // The edits Undo and Redo would step over next, or null.
    const CEdit* NextUndo() const;
    const CEdit* NextRedo() const;
    // A document over files that `owner` holds (a track's member in a window of its own): its
    // edits are the owner's, applied, announced and kept in the owner's history, and every
    // change the owner announces is announced here too. Null: its own again.
    void EditThrough(CEditableDocument* owner);
    CEditableDocument* EditOwner() const { return m_Owner; }
    // For changes made outside an edit (a reload, a save clearing the modified marks).
    void Announce(const Change& change);

    // Counts every change announced; a view compares it to the one it last drew.
    std::uint64_t Revision() const { return m_Revision; }
    ChangeSignal& Changed() { return m_Changed; }

private:
    std::uint64_t m_Revision = 0;
    ChangeSignal m_Changed;
    IEditHistory* m_History = nullptr;
    CEditableDocument* m_Owner = nullptr;
    Subscription m_OwnerChanges;
    std::vector<std::unique_ptr<CEdit>> m_Done;
    std::vector<std::unique_ptr<CEdit>> m_Undone;
};
