#pragma once

#include "Documents.h"
#include "UndoHistory.h"
#include "documents/DatDocument.h"
#include "documents/Document3do.h"

#include <map>
#include <memory>
#include <utility>

class TrackContext;

// A track project, archive or lone TRK open in the editor: the core's CDatDocument with its
// undo stack, the track commands of its menus, and the save prompt's notion of modified.
class TrackDocument : public EditorDocument {
public:
    TrackDocument(TrackContext& context, DocumentType type);
    ~TrackDocument() override;

    // False when the file could not be opened at all (the user has been told).
    bool Open(const std::string& path);
    // Opens the original of a recovery copy with the copy's members in place, shown as
    // modified; false when the original cannot be opened.
    bool Restore(const RecoveryCopy& copy);

    std::string Title() const override;
    std::string Path() const override { return m_Doc.m_Path; }
    // Modified while its history is away from the saved step (or, restored from a recovery
    // copy, until saved).
    bool IsModified() const override;
    bool Save() override;
    std::string SaveAsFilter() const override;
    bool SaveAs(const std::string& path) override;
    bool TakeReloadRequest() override { return std::exchange(m_ReloadRequested, false); }
    bool WriteRecoveryCopy(RecoveryStore& store) override { return store.WriteTrack(m_Doc); }

    CDatDocument& Core() { return m_Doc; }
    QUndoStack& UndoStack() { return m_History.Stack(); }
    QUndoStack* History() override { return &m_History.Stack(); }
    // A member's 3DO document: its windows edit through this track's history.
    CMy3DOEditorDoc* ModelOf(C3do& file) override;
    IMemberLookup* Archive() override;
    const CLpSet* LineSet() const override;
    DocumentType Type() const { return m_Type; }
    TrackContext& Context() const { return m_Context; }

private:
    void AddCommands();
    bool AnyMemberModified() const;
    // The "replace it?" question before a build overwrites the project's archive.
    bool MayReplaceBuiltArchive() const;
    void MarkSaved();
    void ShowProjectSettings();

    TrackContext& m_Context;
    DocumentType m_Type;
    CDatDocument m_Doc;
    UndoHistory m_History;
    // The 3DO documents of the members shown in 3D windows; they go before the archive.
    std::map<const C3do*, std::unique_ptr<CMy3DOEditorDoc>> m_Members;
    Subscription m_Changes;
    // Restored from a recovery copy: modified until saved, though nothing is on the stack.
    bool m_Restored = false;
    bool m_ReloadRequested = false;
};
