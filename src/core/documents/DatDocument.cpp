/*
 * Opens a track archive or project for editing and carries out its plain saves and builds. Open
 * fills the tree, then loads the main 3DO, camera and TRK members in that order and keeps pointers
 * to them; OpenDirectory stops at the member list. Both make the document the edit host of its
 * members. Plain saves and builds meet in Save, which settles the target path, checks the
 * archive's state on disk and then lets CDat write. Most methods test m_Dat first, as it stays
 * null until an open succeeds in creating it.
 */
#include "documents/DatDocument.h"
#include "documents/SmallDialogs.h"
#include "foundations/Profile.h"
#include "documents/FileKinds.h"
#include "documents/TrackTree.h"
#include "documents/RecordExplore.h"
#include "documents/WriteQuestions.h"

#include "archive/Dat.h"
#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "foundations/Paths.h"
#include "foundations/Progress.h"
#include "model3do/C3do.h"

#include <filesystem>

CDatDocument::CDatDocument(ITreePanel& panel) : m_Panel(panel) {}

bool CDatDocument::ExploreRecord(Observer& record) {
    return ExploreRecordThrough(*this, record);
}

// The tree item exists only once Open has passed its file check, so a document opened through
// OpenDirectory has nothing to remove. The panel is held by reference and must outlive the
// document.
CDatDocument::~CDatDocument() {
    if (m_DocItem)
        m_Panel.DeleteItem(m_DocItem);
}

bool CDatDocument::Open(const std::string& path,
                        const std::map<std::string, std::string>& readFrom) {
    m_Path = AbsolutePath(path);
    std::error_code ec;
    // The file is probed before the tree item is added, so a failed open leaves the tree
    // untouched. With the error code, a path that cannot be queried gives false instead of
    // throwing.
    if (!std::filesystem::is_regular_file(m_Path, ec) || !BinaryReader::OpenFile(m_Path))
        return false;
    m_DocItem = m_Panel.AddItem(m_Panel.GetRootItem(),
                                StrFormat("TrackFile File %s", m_Path.c_str()), TreeImage::File);
    m_Dat = std::make_unique<CDat>(CreateFileForName);
    // The substitutes are registered before the archive is opened, so they are in place when the
    // main members are loaded below.
    for (const auto& [name, from] : readFrom)
        m_Dat->ReadMemberFrom(name, from);
    CProgress progress;
    progress.Update(
        EndsWithNoCase(m_Path, ".pck") ? "Reading Pck Project file" : "Reading Dat file", 0);
    m_Dat->Open(m_Path);
    // GetMember may give null, so each result is tested. The members keep a plain pointer to this
    // document, which has to stay at its address while they use it.
    for (int i = 0; i < m_Dat->GetCount(); ++i)
        if (CRavolaFile* member = m_Dat->GetMember(i))
            member->m_EditHost = this;
    BuildTrackTree(*m_Dat, m_Panel, m_DocItem);
    // A cancel keeps what was read: the archive and its tree, and the main files loaded
    // before it; the others stay unread (and unset) until the track is opened again.
    auto cancelled = [&] {
        if (!progress.Cancelled())
            return false;
        LogErr() << "Reading cancelled" << std::endl;
        progress.Update("Reading cancelled", 100);
        return true;
    };
    // Open still returns true after a cancel. Stopping here leaves all three main pointers null;
    // stopping after the 3DO leaves the camera and TRK pointers null.
    if (cancelled())
        return true;

    progress.Update("Reading Track.3do (Graphical Definition)", 30);
    m_Main3do = m_Dat->FindMain3do();
    if (m_Main3do) {
        // The document asks before the reader starts; the reader only takes the answer.
        auto* object = dynamic_cast<C3do*>(m_Main3do);
        // The question comes up only for a C3do that is not loaded yet and has a tree to read; in
        // other cases the read options keep their defaults.
        if (object && !object->m_Loaded && C3do::HasTreeToRead(object->MemberReader()))
            switch (TreeOnOpenFrom(*Host().profile)) {
            case TreeOnOpen::Read: object->m_ReadOptions.readTree = true; break;
            case TreeOnOpen::Skip: object->m_ReadOptions.readTree = false; break;
            case TreeOnOpen::Ask:
                object->m_ReadOptions.readTree =
                    AskYesNo(kReadTrackTreeQuestion, Question::ReadTrackTree);
                break;
            }
        // The answer holds for this one load: the options are reset right after it, so a later
        // load of the same object does not inherit the choice.
        m_Main3do->Load(1);
        if (object)
            object->m_ReadOptions = {};
    } else {
        // A missing main file is logged and the open goes on, so users of the main pointers must
        // test them for null.
        LogErr() << "Cannot Find Main Track.3do file (Non track file type)" << std::endl;
    }
    if (cancelled())
        return true;

    progress.Update("Reading Track.cam (Cameras)", 70);
    m_MainCam = m_Dat->FindMainCam();
    if (m_MainCam)
        m_MainCam->Load(1);
    else
        LogErr() << "Cannot Find Main Camera file" << std::endl;
    if (cancelled())
        return true;

    progress.Update("Reading Track.trk (Track Definition)", 80);
    m_MainTrk = m_Dat->FindMainTrk();
    if (m_MainTrk)
        m_MainTrk->Load(1);
    else
        LogErr() << "Cannot Find Main Trk file" << std::endl;

    progress.Update("Reading Track.trk (Track Definition)", 100);
    return true;
}

bool CDatDocument::OpenDirectory(const std::string& path) {
    m_Path = AbsolutePath(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(m_Path, ec))
        return false;
    m_Dat = std::make_unique<CDat>(CreateFileForName);
    // A failed open drops the archive again, so the methods that test m_Dat see a document without
    // one.
    if (!m_Dat->Open(m_Path)) {
        m_Dat.reset();
        return false;
    }
    for (int i = 0; i < m_Dat->GetCount(); ++i)
        if (CRavolaFile* member = m_Dat->GetMember(i))
            member->m_EditHost = this;
    return true;
}

std::string CDatDocument::SavePathFor(const std::string& path) const {
    if (m_Dat && m_Dat->IsProject())
        return path;
    // Only the extension changes: "tracks/oval.dat" becomes "tracks/oval.tmp" in the same folder.
    SplitPathResult parts = SplitPath(path);
    return parts.drive + parts.dir + parts.base + ".tmp";
}

bool CDatDocument::Save(const std::string& path) {
    if (!m_Dat)
        return false;
    const std::string target = SavePathFor(path);
    // The check takes the mapped target, not the path passed in, because RefusalOnDisk compares it
    // with the opened file's name and its .tmp.
    if (std::string why = RefusalOnDisk(target); !why.empty()) {
        m_Dat->ReportOnce(why);
        return false;
    }
    return m_Dat->Write(target, AskBeforeWriting) != 0;
}

bool CDatDocument::SaveInPlace() {
    if (!m_Dat)
        return false;
    // This test comes before the project test, so a save-as-only document goes to the dialog
    // whatever its kind.
    if (m_SaveAsOnly)
        return SaveUnderNewName();
    if (m_Dat->IsProject())
        return OnBuildTrack();
    return Save(m_Path);
}

CDatDocument::ChangedOnDiskChoice CDatDocument::AskReloadOrKeep() {
    if (!m_Dat || !m_Dat->ChangedOnDisk())
        return ChangedOnDiskChoice::Unchanged;
    // The question says all the refusal would; the archive's own message is not shown again.
    m_Dat->ChangeReported();
    // Unchanged has already returned above, so what is not Replaced here is Rewritten.
    const char* question = m_Dat->StateOnDisk() == CDat::OnDisk::Replaced
                               ? kReloadReplacedQuestion
                               : kReloadRewrittenQuestion;
    return AskYesNo(StrFormat(question, m_Path.c_str()), Question::ReloadChanged)
               ? ChangedOnDiskChoice::Reload
               : ChangedOnDiskChoice::Keep;
}

bool CDatDocument::OnUnpackAll() {
    return m_Dat && m_Dat->UnpackAll();
}

void CDatDocument::OnSaveAll() {
    if (m_Dat)
        m_Dat->SaveAll(AskBeforeWriting);
}

bool CDatDocument::OnBuildTrack() {
    if (!m_Dat || !m_Dat->IsProject() || !m_Dat->m_OutputName) {
        ShowMessage("Can only build a new track from a .pck project file");
        return false;
    }
    const std::string& output = *m_Dat->m_OutputName;
    // The output name comes from a hand-editable file: it names a file of the track folder,
    // nothing elsewhere. (An empty name fails as a folder when the archive is opened.)
    if (!output.empty() && !IsSafeMemberName(output)) {
        ShowMessage(StrFormat("Cannot build: the output name \"%s\" is not a plain file name",
                              output.c_str()));
        return false;
    }
    // The folder ends with its slash, so "tracks/" and "oval.dat" give "tracks/oval.dat". Save
    // leaves that path as it is, since SavePathFor returns a project's path unchanged.
    return Save(StrFormat("%s%s", m_Dat->TrackFolder().c_str(), output.c_str()));
}

std::optional<std::string> CDatDocument::BuildReplaceQuestion() const {
    // These are the cases OnBuildTrack turns down or that fail later, so there is nothing to ask.
    // An empty name would otherwise give the track folder itself, which exists, and raise a
    // pointless question.
    if (!m_Dat || !m_Dat->IsProject() || !m_Dat->m_OutputName || m_Dat->m_OutputName->empty() ||
        !IsSafeMemberName(*m_Dat->m_OutputName))
        return std::nullopt;
    std::string output = m_Dat->TrackFolder() + *m_Dat->m_OutputName;
    std::error_code ec;
    if (!std::filesystem::exists(output, ec))
        return std::nullopt;
    return StrFormat("%s already exists.\nDo you want to replace it?",
                     (SplitPath(output).base + SplitPath(output).ext).c_str());
}
