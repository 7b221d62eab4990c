#pragma once

#include "documents/Edit.h"
#include "documents/FileItems.h"
#include "foundations/EditHost.h"
#include "foundations/TreePanel.h"

#include <functional>
#include <memory>
#include <string>

class C3do;

// The document that shows one 3DO file and offers the table insert commands.
class CMy3DOEditorDoc : public CEditableDocument, public IRecordEditHost {
public:
    // A document that shows a file it does not own (explored from a track).
    explicit CMy3DOEditorDoc(ITreePanel& panel, C3do* file = nullptr);
    ~CMy3DOEditorDoc();
    CMy3DOEditorDoc(const CMy3DOEditorDoc&) = delete;
    CMy3DOEditorDoc& operator=(const CMy3DOEditorDoc&) = delete;

    // Opens a file from disk and lists it at the top of the tree; 1 even when unreadable.
    int OnOpenDocument(const std::string& path);
    // Writes the file (not its alias file); 0 as the framework expects.
    int OnSaveDocument(const std::string& path);

    // Each adds a record through an edit done here (kept in the undo history) and returns it
    // (null without a file). A new point stays whether or not its editor is confirmed; a plane
    // or normal is added only when its editor is.
    CEdit* OnInsertPoint();
    CEdit* OnAddPlane();
    CEdit* OnAddNormal();
    CEdit* OnAddString();

    // A point of the file explored from the tree: the points editor's changes become edits.
    bool ExploreRecord(Observer& record) override;

    C3do* m_3do = nullptr;
    int m_OwnsFile = 0;

private:
    // Makes this the file's document and edit host unless it already has them.
    void Attach();

    ITreePanel& m_Panel;
    std::unique_ptr<C3do> m_Owned;
};
