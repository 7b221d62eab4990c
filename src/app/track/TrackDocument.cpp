/*
 * Opens, restores, saves and builds a track for the editor by handing the work to the core
 * document, while keeping its own account of what counts as modified. The constructor enters the
 * document in its TrackContext and registers the commands before anything is loaded; Open or
 * Restore then fills it, and the destructor takes it off the context's list again. The saved state
 * is the clean step of the undo stack together with the flag that Restore sets, and MarkSaved
 * resets both after a successful save or build.
 */
#include "TrackDocument.h"

#include "QtHost.h"
#include "TrackContext.h"
#include "archive/Dat.h"
#include "documents/Commands.h"
#include "documents/Document3do.h"
#include "documents/ProjectSettings.h"
#include "documents/SmallDialogs.h"
#include "foundations/ValueDialogs.h"
#include "ailines/LpSet.h"
#include "model3do/C3do.h"

#include <filesystem>


TrackDocument::TrackDocument(TrackContext& context, DocumentType type)
    : m_Context(context), m_Type(type), m_Doc(context.Panel()), m_History(m_Doc) {
    context.AddDocument(*this);
    // The subscription is held in m_Changes, declared after m_Doc, so it is dropped before the
    // document it listens to.
    m_Changes = m_Doc.Changed().Connect(
        [&context](const Change& change) { context.TreeMenu().OnChange(change); });
    AddCommands();
}

TrackDocument::~TrackDocument() {
    // This has to run while m_Doc is still alive: RemoveDocument reads its m_Dat to see whether a
    // node kept by Cut or Copy belongs to this archive.
    m_Context.RemoveDocument(*this);
}

CMy3DOEditorDoc* TrackDocument::ModelOf(C3do& file) {
    if (!m_Doc.m_Dat || file.m_Dat != m_Doc.m_Dat.get())
        return nullptr;
    // The first call for a file adds an empty entry, and the reference lets the new document go
    // straight into it. Later calls for the same file return that same object, which the map keeps
    // owning.
    std::unique_ptr<CMy3DOEditorDoc>& member = m_Members[&file];
    if (!member) {
        member = std::make_unique<CMy3DOEditorDoc>(m_Context.Panel(), &file);
        member->EditThrough(&m_Doc);
    }
    return member.get();
}

IMemberLookup* TrackDocument::Archive() {
    return m_Doc.m_Dat.get();
}

const CLpSet* TrackDocument::LineSet() const {
    return m_Doc.m_Dat ? m_Doc.m_Dat->m_LpSet.get() : nullptr;
}

bool TrackDocument::Open(const std::string& path) {
    if (!m_Doc.Open(path)) {
        ShowMessage("Cannot open " + path);
        return false;
    }
    return true;
}

bool TrackDocument::Restore(const RecoveryCopy& copy) {
    // Onto an original that changed since, the edits come back as a new document only.
    const bool restored =
        RecoveryMismatch(copy) ? RestoreTrackAsNew(m_Doc, copy) : RestoreTrack(m_Doc, copy);
    if (!restored) {
        ShowMessage("Cannot open " + copy.originalPath);
        return false;
    }
    m_Restored = true;
    return true;
}

std::string TrackDocument::Title() const {
    return std::filesystem::path(m_Doc.m_Path).filename().string();
}

bool TrackDocument::AnyMemberModified() const {
    if (!m_Doc.m_Dat)
        return false;
    for (int i = 0; i < m_Doc.m_Dat->GetCount(); ++i)
        if (CRavolaFile* member = m_Doc.m_Dat->GetMember(i); member && member->m_Modified)
            return true;
    return false;
}

bool TrackDocument::IsModified() const {
    // Every change of its files is a step of its one history: away from the saved step, it
    // differs from what was saved.
    return !m_History.Stack().isClean() || (m_Restored && AnyMemberModified());
}

void TrackDocument::MarkSaved() {
    m_History.Stack().setClean();
    m_Restored = false;
}

bool TrackDocument::MayReplaceBuiltArchive() const {
    auto question = m_Doc.BuildReplaceQuestion();
    return !question || AskYesNo(*question, Question::ReplaceFile);
}

bool TrackDocument::Save() {
    // Changed on disk: nothing can be saved from it; reload it or keep the edits.
    switch (m_Doc.AskReloadOrKeep()) {
    case CDatDocument::ChangedOnDiskChoice::Unchanged: break;
    // Save reports false here as for a failure; the caller learns of the reload through
    // TakeReloadRequest, which clears the flag as it reads it.
    case CDatDocument::ChangedOnDiskChoice::Reload: m_ReloadRequested = true; return false;
    case CDatDocument::ChangedOnDiskChoice::Keep: return false;
    }
    // A project's Save builds its archive, as Build does.
    if (!MayReplaceBuiltArchive() || !m_Doc.SaveInPlace())
        return false;
    MarkSaved();
    return true;
}

std::string TrackDocument::SaveAsFilter() const {
    return m_Doc.m_Dat ? "Ravola Track Files (*.dat)|*.dat|All Files (*.*)|*.*|" : "";
}

bool TrackDocument::SaveAs(const std::string& path) {
    if (!m_Doc.SaveAs(path))
        return false;
    MarkSaved();
    return true;
}

void TrackDocument::AddCommands() {
    CommandHandlers& c = Commands();
    // Evaluated each time the state is asked for, not once at registration: the constructor adds
    // the commands before Open or Restore has loaded an archive.
    auto hasDat = [this] { return CommandState{m_Doc.m_Dat != nullptr, false}; };
    // F2 acts on the tree's selected item, wherever the focus is.
    c.Add(cmd::SetTopOfDrawingTree, [this] {
        m_Context.TreeMenu().Execute(cmd::SetTopOfDrawingTree, m_Context.Panel().Selected());
    }, [this] {
        return CommandState{m_Context.TreeMenu().Enabled(cmd::SetTopOfDrawingTree,
                                                         m_Context.Panel().Selected()),
                            false};
    });
    c.Add(cmd::SaveAll, [this] {
        m_Doc.OnSaveAll();
        // Success is judged by the members' own flags: if one of two modified members is still
        // flagged afterwards, the saved step stays where it was and the document keeps reading as
        // modified.
        if (!AnyMemberModified())
            MarkSaved();
    }, hasDat);
    c.Add(cmd::UnpackAll, [this] { m_Doc.OnUnpackAll(); }, hasDat);
    c.Add(cmd::BuildTrack, [this] {
        if (MayReplaceBuiltArchive() && m_Doc.OnBuildTrack())
            MarkSaved();
    });
    c.Add(cmd::ProjectSettings, [this] { ShowProjectSettings(); });
    c.Add(cmd::UpdateTrack, [this] { m_Doc.OnUpdateTrack(); });
    c.Add(cmd::ExportTrk, [this] { m_Doc.OnExportTrk(); },
          [this] { return CommandState{m_Doc.MainTrk() != nullptr, false}; });
    c.Add(cmd::ExportCam, [this] { m_Doc.OnExportCam(); },
          [this] { return CommandState{m_Doc.MainCam() != nullptr, false}; });
}

void TrackDocument::ShowProjectSettings() {
    // The check boxes decide what opening a track does about the main 3DO's tree.
    CProjectSettingsDialog dialog(m_Doc, m_Context.Main().Profile());
    if (RunDialog(dialog))
        dialog.OnOk();
}
