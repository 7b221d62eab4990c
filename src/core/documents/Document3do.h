#pragma once

#include "documents/Edit.h"
#include "documents/FileItems.h"
#include "foundations/EditHost.h"
#include "foundations/FileCheck.h"
#include "foundations/TreePanel.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>

class C3do;

// Asked before a save over a file that was read with losses: path, the bytes a save writes,
// the file's bytes.
inline constexpr const char* kSaveWithLossesQuestion =
    "%s was read with losses: part of it could not be read, and saving over it writes %llu of "
    "its %llu bytes. What was not read is dropped. Save over it anyway?";
// Asked before a save over the file it was read from (or last saved to) once another program
// changed it.
inline constexpr const char* kOverwriteChangedQuestion =
    "%s has changed on disk since it was opened or last saved here. Save over it anyway? What "
    "was changed there will be lost. (No keeps your edits, unsaved: Save As saves them under "
    "another name.)";
// The log line of an open that read with losses.
inline constexpr const char* kReadWithLossesNote =
    "%s was read with losses: a save over it would write %llu of its %llu bytes";

// The document that shows one 3DO file and offers the table insert commands.
class CMy3DOEditorDoc : public CEditableDocument, public IRecordEditHost {
public:
    // A document that shows a file it does not own (explored from a track).
    explicit CMy3DOEditorDoc(ITreePanel& panel, C3do* file = nullptr);
    ~CMy3DOEditorDoc();
    CMy3DOEditorDoc(const CMy3DOEditorDoc&) = delete;
    CMy3DOEditorDoc& operator=(const CMy3DOEditorDoc&) = delete;

    // Opens a file from disk and lists it at the top of the tree; 0, after a message that
    // says why, when the file cannot be read (nothing is listed then).
    int OnOpenDocument(const std::string& path);
    // Writes the file (not its alias file); 0 as the framework expects. Over the file it was
    // read from or last saved to, asks first when another program changed it since
    // (kOverwriteChangedQuestion), else when it was read with losses (kSaveWithLossesQuestion);
    // a no writes nothing.
    int OnSaveDocument(const std::string& path);

    // Set at open when writing the model back would not give the file's bytes: part of it
    // could not be read (a cut or damaged file), and a save over it drops that part.
    struct ReadLosses {
        std::uint64_t fileBytes = 0;
        std::uint64_t writtenBytes = 0;
        std::string path; // the file read with losses (a Save As elsewhere leaves it so)
    };
    std::optional<ReadLosses> m_ReadLosses;
    // The file as it was read or last saved (a lone file's only).
    WatchedFile m_OnDisk;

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
