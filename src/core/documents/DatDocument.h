#pragma once

#include "documents/Edit.h"
#include "foundations/EditHost.h"
#include "foundations/TreePanel.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class CCam;
class CDat;
class CRavolaFile;
class CTrk;

// The document behind a track window: a track archive, a project or a lone TRK file.
class CDatDocument : public CEditableDocument, public IRecordEditHost {
public:
    explicit CDatDocument(ITreePanel& panel);
    ~CDatDocument(); // removes the document's items from the tree
    CDatDocument(const CDatDocument&) = delete;
    CDatDocument& operator=(const CDatDocument&) = delete;

    // Opens the path; false only when the file cannot be opened at all. `readFrom` names
    // members read from other files instead (member name -> file: a recovery copy's).
    bool Open(const std::string& path,
              const std::map<std::string, std::string>& readFrom = {});
    // Opens the archive's directory (a project's list of members) and nothing more: no tree, no
    // main file parsed. Enough for UnPack All and Build, which copy stored bytes; false only
    // when the file cannot be opened at all.
    bool OpenDirectory(const std::string& path);
    // The document's save: a project builds its archive at `path`; any other track writes a
    // complete archive beside `path` with the extension "tmp", never over the opened file.
    bool Save(const std::string& path);
    // The plain Save of the framework (the document's own path): a project builds its output
    // archive rather than overwriting the project file.
    bool SaveInPlace();

    // A save the archive refuses because it changed on disk since it was opened: the user
    // chooses to reload it (dropping the edits) or keep the edits unsaved (Save As elsewhere
    // still saves them when the file opened was replaced rather than rewritten). Asked only
    // when it changed; the message box of a refused save is not shown as well.
    enum class ChangedOnDiskChoice { Unchanged, Keep, Reload };
    // Reload: the editor opens the file again as a new document (its edits dropped, its
    // windows closed), since the windows hold the members of this one.
    ChangedOnDiskChoice AskReloadOrKeep();

    // Menu commands.
    bool OnUnpackAll();
    void OnSaveAll();
    bool OnBuildTrack();
    // The editor asks before a build replaces an existing archive (the tool does not): the
    // question, when the project's output archive exists.
    std::optional<std::string> BuildReplaceQuestion() const;
    // "Export Trk to Excel" and "Export Cameras to Excel": the main file's CSV table, written to
    // `path`, or to the file chosen in the save dialog when it is null. False when there is no
    // main file, the dialog was cancelled or the file could not be written.
    bool OnExportTrk(const std::string* path = nullptr);
    bool OnExportCam(const std::string* path = nullptr);
    // "Update Track": recomputes the main TRK's section starts and length, as one edit (none
    // when nothing changed).
    bool OnUpdateTrack();

    // A record of one of the archive's members explored: its editor's result becomes an edit.
    bool ExploreRecord(Observer& record) override;

    // The folder of the track's archive (of a project: the one above its Temp folder), with
    // its closing '/'; empty without an archive.
    std::string TrackFolder() const;
    CTrk* MainTrk() const;
    CCam* MainCam() const;

    // The path plain Save writes to: the output archive for a project, the .tmp otherwise.
    std::string SavePathFor(const std::string& path) const;

    // Save As: writes exactly the name chosen (atomically), except onto the opened archive
    // itself, which gets its .tmp; a project builds there. When the name's base differs from
    // the main members' (the game and the tool find them by the archive's name), asks first
    // whether to rename them to match, as one undoable edit.
    bool SaveAs(const std::string& chosen);
    // Why the track cannot be saved to `target` since the archive changed on disk (empty when
    // it can): rewritten, nothing can be saved; replaced by another file, the file opened is
    // still held and saves anywhere but over that file's name or its .tmp.
    std::string RefusalOnDisk(const std::string& target) const;
    std::string SaveAsPathFor(const std::string& chosen) const;
    // The Save of a document with m_SaveAsOnly: the save dialog, then Save As (which refuses
    // the original and its .tmp for such a document).
    bool SaveUnderNewName();
    // What the question says and which members it would rename; empty when the names match
    // (or for a project, whose members are its Temp files' names).
    struct MainMembersRename {
        std::string question;
        std::vector<std::pair<CRavolaFile*, std::string>> renames; // empty: cannot rename
        std::string base; // the archive's base name they take
    };
    std::optional<MainMembersRename> MainMembersFor(const std::string& target) const;
    std::unique_ptr<CEdit> MakeMainMembersRename(const MainMembersRename& rename);

    ITreePanel& m_Panel;
    TreeItem m_DocItem = kNoItem;
    std::unique_ptr<CDat> m_Dat;
    CRavolaFile* m_Main3do = nullptr;
    CRavolaFile* m_MainCam = nullptr;
    CRavolaFile* m_MainTrk = nullptr;
    std::string m_Path;
    // Not the file's own edits (recovered onto an archive that changed since): plain Save asks
    // for a name, as Save As, and never writes beside the original.
    bool m_SaveAsOnly = false;
};
