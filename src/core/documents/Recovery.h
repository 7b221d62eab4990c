#pragma once

#include "foundations/FileCheck.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class C3do;
class CDatDocument;
class CMy3DOEditorDoc;
class CRavolaFile;
class ITreePanel;

// Crash safety: the unsaved edits of an open document, copied now and then into a folder of the
// user's data (never beside the user's files), offered back at the next start after a crash and
// removed when the document closes cleanly.
//
// A copy is a folder of its own, one per original path: the bytes of each modified file as its
// writer would save them ("m0", "m1"...; a track copies its modified members, a lone 3DO its
// whole file) and a manifest naming the kind, the original path, the writing process and the
// member of each file. The manifest is written last, so a copy without one does not exist.

enum class RecoveryKind { Track, Model3do };

struct RecoveryFile {
    std::string file;   // in the copy's folder
    std::string member; // the archive member it replaces (the 3DO's own name for a lone file)
};

struct RecoveryCopy {
    RecoveryKind kind = RecoveryKind::Track;
    std::string originalPath;
    long pid = 0; // the editor that wrote it
    std::vector<RecoveryFile> files;
    std::string folder; // where the copy lies
    // A track's: what its edits were made on, the archive as it was opened (size, modification
    // time, inode) and a key of the bytes of the members the copy does not hold. Empty in
    // copies written before they were kept.
    std::optional<FileIdentity> source;
    std::string unheldKey;
};

// Why the copy cannot go back onto its original: the archive is no longer the one its edits
// were made on (its members outside the copy differ); nullopt when it can.
std::optional<std::string> RecoveryMismatch(const RecoveryCopy& copy);

class RecoveryStore {
public:
    // `folder` is the store's own (the application's data folder and "recovery").
    explicit RecoveryStore(std::string folder);
    const std::string& Folder() const { return m_Folder; }

    // Writes the copy of a track's modified members; a track without any has its copy removed.
    // False (and the previous copy kept) when a file could not be written.
    bool WriteTrack(CDatDocument& document);
    // Writes the copy of a lone 3DO file opened from `originalPath`.
    bool Write3do(C3do& file, const std::string& originalPath);
    // Removes the copy of the document opened from that path (a clean close, or a save).
    void Remove(const std::string& originalPath);

    // The copies left by editors no longer running (`isRunning` says whether a process is; by
    // default a check of the process id), oldest path first. Copies that are incomplete or
    // name files outside their folder are left out.
    std::vector<RecoveryCopy> FindLeftOver(std::function<bool(long)> isRunning = {}) const;
    // Makes a left-over copy this editor's own, so that a second editor does not offer it too.
    bool Adopt(RecoveryCopy& copy);
    void Remove(const RecoveryCopy& copy);

    // The folder of the copy for a document opened from that path.
    std::string CopyFolderFor(const std::string& originalPath) const;

private:
    bool WriteCopy(RecoveryKind kind, const std::string& originalPath,
                   const std::vector<CRavolaFile*>& files, const RecoveryCopy& source);

    std::string m_Folder;
};

// Whether any member of the track has edits not yet saved.
bool HasUnsavedMembers(const CDatDocument& document);

// Opens the original track with the copy's members in place of its own; they show as modified,
// the document keeps the original path (a later save goes where the user's would have), and the
// user's files are only read. False when the original cannot be opened, or (after saying why)
// when it is no longer the archive the edits were made on: the copy is then kept.
bool RestoreTrack(CDatDocument& document, const RecoveryCopy& copy);
// A copy whose original changed (RecoveryMismatch): its members over the archive as it is now,
// said so, as a new document that never writes beside the original (its Save asks for a name,
// as Save As). False when the original cannot be opened; the copy is kept either way.
bool RestoreTrackAsNew(CDatDocument& document, const RecoveryCopy& copy);
// Opens the original 3DO file and replaces its content by the copy's, marked modified.
bool Restore3do(CMy3DOEditorDoc& document, ITreePanel& panel, const RecoveryCopy& copy);

// The question asked at start for a left-over copy.
std::string RestoreQuestion(const RecoveryCopy& copy);
