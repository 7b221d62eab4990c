#pragma once

#include "documents/Edit.h"
#include "documents/FileItems.h"
#include "foundations/TreePanel.h"

#include <functional>
#include <memory>
#include <string>

class C3do;

// The document that shows one 3DO file and offers the table insert commands.
class CMy3DOEditorDoc : public CEditableDocument {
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

    // Each adds a record through an edit applied here and returns it for the undo stack
    // (null without a file); the record stays whether or not its editor is confirmed.
    std::unique_ptr<CEdit> OnInsertPoint();
    std::unique_ptr<CEdit> OnAddPlane();
    std::unique_ptr<CEdit> OnAddNormal();
    void OnAddString() {}

    C3do* m_3do = nullptr;
    int m_OwnsFile = 0;

private:
    ITreePanel& m_Panel;
    std::unique_ptr<C3do> m_Owned;
};
