/*
 * Tests the copies of unsaved work that let edits survive a crash. A document is opened from a
 * user folder, changed in memory and written to the store; destroying it without removing the copy
 * plays the crash. The store is then searched for leftover copies, and a copy is restored into a
 * fresh document, which must hold the edits under the original path and still count as unsaved.
 * Throughout, the user's own files must stay as they were until a save is asked for. The other
 * tests cover copies that must be refused, replaced, dropped or not offered.
 */
#include "documents/Recovery.h"

#include "archive/Dat.h"
#include "cameras/Cam.h"
#include "documents/DatDocument.h"
#include "documents/Document3do.h"
#include "foundations/MemoryTreePanel.h"
#include "model3do/C3do.h"
#include "model3do/Tables.h"
#include "support/Fixtures.h"
#include "support/Model3doBuilder.h"
#include "support/TrackBuilders.h"
#include "track/Trk.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Every file under a folder with its bytes: what "the user's files" are.
std::map<std::string, std::vector<std::uint8_t>> Snapshot(const fs::path& folder) {
    // Keyed by path relative to the folder, so comparing two snapshots catches added and removed
    // files as well as changed bytes.
    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file())
            files[fs::relative(e.path(), folder).string()] = ReadFileBytes(e.path().string());
    return files;
}

// Serialises the object as it is in memory, whatever its modified flag says, so that edited and
// restored contents can be compared byte for byte.
std::vector<std::uint8_t> Written(CRavolaFile& file) {
    std::ostringstream out;
    file.WriteToStream(out);
    std::string s = out.str();
    return {s.begin(), s.end()};
}

// The copies in these tests are written by the test process itself, which is still running.
// Without this answer FindLeftOver would take them for a live editor's and offer none.
bool NoneRunning(long) {
    return false;
}

// Keeps each request and replies with the preset answer. An unset answer is a cancelled dialog.
class ChosenPath : public IFileDialogs {
public:
    std::optional<std::string> Run(const FileDialogRequest& r) override {
        requests.push_back(r);
        return answer;
    }
    std::vector<FileDialogRequest> requests;
    std::optional<std::string> answer;
};

struct RecoveryFixture : ::testing::Test {
    TempDir dir;
    // The user's folder and the store lie side by side, so a snapshot of the one never includes
    // what is written to the other.
    fs::path user = dir.path() / "user";
    RecoveryStore store{(dir.path() / "data" / "recovery").string()};
    RecordingHost host;
    MemoryTreePanel panel;

    void SetUp() override { fs::create_directories(user); }

    // Writes an archive with a track of two sections and a camera member without cameras, plus a
    // track.ini beside it, and returns the archive's path. The tests edit section 1, so the second
    // section is needed.
    std::string MakeTrack() {
        TrkLayout trk;
        TrkSectionLayout s;
        s.length = 19685;
        trk.sections = {s, s};
        std::string path = (user / "x.dat").string();
        WriteFile(path, MakeArchive({{"x.trk", MakeTrk(trk)}, {"x.cam", MakeTvCam({})}}));
        WriteFile((user / "track.ini").string(), std::string("[x]\n"));
        return path;
    }
};

} // namespace

TEST_F(RecoveryFixture, TrackCopyRestoresTheEditsUnderTheOriginalPath) {
    std::string path = MakeTrack();
    const auto before = Snapshot(user);
    std::vector<std::uint8_t> edited;
    {
        CDatDocument doc(panel);
        ASSERT_TRUE(doc.Open(path));
        CTrk* trk = doc.MainTrk();
        ASSERT_NE(trk, nullptr);
        trk->m_Sections[1].m_Length = 777;
        // The length is set directly on the field, which raises no flag. The flag has to be set by
        // hand, because it decides which members the copy holds: here x.trk but not x.cam.
        trk->m_Modified = 1;
        EXPECT_TRUE(HasUnsavedMembers(doc));
        ASSERT_TRUE(store.WriteTrack(doc));
        edited = Written(*trk);
    } // the crash: the document never saved nor removed its copy
    // Writing the copy must leave nothing in the user's folder, not even a temporary file.
    EXPECT_EQ(Snapshot(user), before);

    std::vector<RecoveryCopy> copies = store.FindLeftOver(NoneRunning);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].kind, RecoveryKind::Track);
    EXPECT_EQ(copies[0].originalPath, path);
    ASSERT_EQ(copies[0].files.size(), 1u);
    EXPECT_EQ(copies[0].files[0].member, "x.trk");
    EXPECT_EQ(fs::path(copies[0].folder).parent_path(), fs::path(store.Folder()));
    EXPECT_NE(RestoreQuestion(copies[0]).find(path), std::string::npos);

    CDatDocument restored(panel);
    ASSERT_TRUE(RestoreTrack(restored, copies[0]));
    EXPECT_EQ(restored.m_Path, path);
    ASSERT_NE(restored.MainTrk(), nullptr);
    // The restored member is marked modified so that it still counts as unsaved, while the camera,
    // which was not in the copy, comes from the archive unmarked.
    EXPECT_EQ(restored.MainTrk()->m_Modified, 1);
    EXPECT_EQ(restored.MainCam()->m_Modified, 0);
    EXPECT_TRUE(HasUnsavedMembers(restored));
    EXPECT_EQ(Written(*restored.MainTrk()), edited);
    EXPECT_EQ(Snapshot(user), before);

    // The save goes where the user's would have: beside the original, as its .tmp.
    ASSERT_TRUE(restored.SaveInPlace());
    CDatDocument saved(panel);
    ASSERT_TRUE(saved.Open((user / "x.tmp").string()));
    EXPECT_EQ(Written(*saved.MainTrk()), edited);
    // Saving in place leaves the original archive's bytes alone; the edits are in x.tmp only.
    EXPECT_EQ(ReadFileBytes(path), before.at("x.dat"));

    // The copy is removed by the path of the original, not by the copy's own folder.
    store.Remove(path);
    EXPECT_TRUE(store.FindLeftOver(NoneRunning).empty());
    EXPECT_FALSE(fs::exists(copies[0].folder));
}

// The copy records the archive its edits were made on. Restored onto an archive replaced
// after the crash it would mix two tracks: refused with the reason, the copy kept. An archive
// only touched, or copied over with the same bytes, still takes the copy.
TEST_F(RecoveryFixture, ACopyIsNotRestoredOntoAnotherArchive) {
    std::string path = MakeTrack();
    {
        CDatDocument doc(panel);
        ASSERT_TRUE(doc.Open(path));
        doc.MainTrk()->m_Sections[1].m_Length = 777;
        doc.MainTrk()->m_Modified = 1;
        ASSERT_TRUE(store.WriteTrack(doc));
    }
    std::vector<RecoveryCopy> copies = store.FindLeftOver(NoneRunning);
    ASSERT_EQ(copies.size(), 1u);
    // The copy also notes the archive it was made from, here checked by size, and that note is
    // what a later mismatch is judged by.
    ASSERT_TRUE(copies[0].source);
    EXPECT_EQ(copies[0].source->size, fs::file_size(path));

    // The same bytes under a new inode and time: the members outside the copy are the same.
    const auto original = ReadFileBytes(path);
    fs::remove(path);
    WriteFile(path, original);
    EXPECT_FALSE(RecoveryMismatch(copies[0]));

    // Another track's camera under the same name.
    TrkLayout trk;
    TrkSectionLayout s;
    s.length = 19685;
    trk.sections = {s, s};
    CamLayout cameras;
    cameras.tv1.push_back(CamLayout::Values{});
    // The track is built just as before and only the camera differs, a member the copy does not
    // hold. Comparing the copied members alone would therefore miss the change.
    WriteFile(path, MakeArchive({{"x.trk", MakeTrk(trk)}, {"x.cam", MakeTvCam(cameras)}}));
    ASSERT_TRUE(RecoveryMismatch(copies[0]));
    host.messages.clear();
    CDatDocument restored(panel);
    EXPECT_FALSE(RestoreTrack(restored, copies[0]));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find(path + " has changed since the unsaved changes were copied"),
              std::string::npos)
        << host.messages[0];
    // A refused restore must not use up the copy, which is restored in another way below.
    EXPECT_EQ(store.FindLeftOver(NoneRunning).size(), 1u);

    // Offered instead as a new document over the archive as it is now: the mismatch said, the
    // edits shown, and its Save asks for a name, refusing the original and its .tmp.
    const auto replaced = ReadFileBytes(path);
    host.messages.clear();
    CDatDocument asNew(panel);
    ASSERT_TRUE(RestoreTrackAsNew(asNew, copies[0]));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find(path + " has changed since the unsaved changes were copied"),
              std::string::npos);
    EXPECT_NE(host.messages[0].find("as a new document"), std::string::npos);
    ASSERT_NE(asNew.MainTrk(), nullptr);
    EXPECT_EQ(asNew.MainTrk()->m_Sections[1].m_Length, 777);
    EXPECT_TRUE(HasUnsavedMembers(asNew));
    ChosenPath dialogs;
    // Replaces the file dialogs for the rest of the test. Messages still reach the recording host,
    // as the count below relies on.
    ScopedHost scope(HostServices{nullptr, &dialogs, nullptr, nullptr, nullptr});
    host.messages.clear();
    EXPECT_FALSE(asNew.SaveInPlace()); // cancelled
    ASSERT_EQ(dialogs.requests.size(), 1u);
    for (const char* original : {"x.dat", "x.tmp"}) {
        dialogs.answer = (user / original).string();
        EXPECT_FALSE(asNew.SaveInPlace()) << original;
    }
    // One message for each of the two refused names; the cancelled save before them gave none.
    EXPECT_EQ(host.messages.size(), 2u);
    EXPECT_FALSE(fs::exists(user / "x.tmp"));
    dialogs.answer = (user / "y.dat").string();
    // Has to be set before the save under y.dat, after which the reopened archive must still yield
    // a main track.
    host.renameMainMembers = true;
    EXPECT_TRUE(asNew.SaveInPlace()) << ::testing::PrintToString(host.messages);
    EXPECT_EQ(ReadFileBytes(path), replaced);
    CDatDocument saved(panel);
    ASSERT_TRUE(saved.Open((user / "y.dat").string()));
    ASSERT_NE(saved.MainTrk(), nullptr);
    EXPECT_EQ(saved.MainTrk()->m_Sections[1].m_Length, 777);
    // Saving the new document under another name does not remove the copy made for the original
    // path.
    EXPECT_EQ(store.FindLeftOver(NoneRunning).size(), 1u);
}

// A later copy writes its files before its manifest: a crash in between leaves the earlier
// manifest, whose every file must still hold its own member (old bytes or new), never another's.
TEST_F(RecoveryFixture, ALaterCopyNeverPutsAMemberInAFileTheEarlierCopyGaveAnother) {
    std::string path = MakeTrack();
    CDatDocument doc(panel);
    ASSERT_TRUE(doc.Open(path));
    ASSERT_NE(doc.MainTrk(), nullptr);
    ASSERT_NE(doc.MainCam(), nullptr);
    doc.MainTrk()->m_Modified = 1;
    doc.MainCam()->m_Modified = 1;
    ASSERT_TRUE(store.WriteTrack(doc));
    std::vector<RecoveryCopy> first = store.FindLeftOver(NoneRunning);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(first[0].files.size(), 2u);

    // Now only the camera is modified, so the second copy holds one file where the first held two.
    doc.MainTrk()->m_Modified = 0;
    ASSERT_TRUE(store.WriteTrack(doc));
    std::vector<RecoveryCopy> second = store.FindLeftOver(NoneRunning);
    ASSERT_EQ(second.size(), 1u);
    ASSERT_EQ(second[0].files.size(), 1u);
    for (const RecoveryFile& before : first[0].files) {
        // A file name may be used again only for the same member. If the first copy had x.trk in
        // m0 and x.cam in m1, putting x.cam into m0 now would make the earlier manifest pass
        // camera bytes off as the track.
        if (before.file == second[0].files[0].file) {
            EXPECT_EQ(before.member, second[0].files[0].member);
        }
    }
}

TEST_F(RecoveryFixture, ATrackWithoutEditsKeepsNoCopy) {
    std::string path = MakeTrack();
    CDatDocument doc(panel);
    ASSERT_TRUE(doc.Open(path));
    doc.MainTrk()->m_Modified = 1;
    ASSERT_TRUE(store.WriteTrack(doc));
    ASSERT_EQ(store.FindLeftOver(NoneRunning).size(), 1u);
    doc.MainTrk()->m_Modified = 0; // saved, or undone back to the saved state
    // With nothing modified the call still succeeds, and it clears away the earlier copy, which
    // would otherwise offer edits that are already saved or undone.
    ASSERT_TRUE(store.WriteTrack(doc));
    EXPECT_TRUE(store.FindLeftOver(NoneRunning).empty());
    EXPECT_FALSE(fs::exists(store.CopyFolderFor(path)));
}

TEST_F(RecoveryFixture, Lone3doCopyRestoresTheFileUnderTheOriginalPath) {
    std::string path = (user / "a.3do").string();
    WriteFile(path, Sample3do(0));
    const auto before = Snapshot(user);
    std::vector<std::uint8_t> edited;
    {
        MemoryTreePanel own;
        CMy3DOEditorDoc doc(own);
        doc.OnOpenDocument(path);
        ASSERT_FALSE(doc.m_3do->m_Points.empty());
        doc.m_3do->m_Points[0]->m_X = 42.5;
        doc.m_3do->m_Modified = 1;
        // A lone model does not carry its document along here, so the original path is passed with
        // it.
        ASSERT_TRUE(store.Write3do(*doc.m_3do, path));
        edited = Written(*doc.m_3do);
    }
    EXPECT_EQ(Snapshot(user), before);

    std::vector<RecoveryCopy> copies = store.FindLeftOver(NoneRunning);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].kind, RecoveryKind::Model3do);
    EXPECT_EQ(copies[0].originalPath, path);

    CMy3DOEditorDoc restored(panel);
    ASSERT_TRUE(Restore3do(restored, panel, copies[0]));
    // The model takes the original path as its name, not that of the copy it was read from, so
    // that a save does not go into the store.
    EXPECT_EQ(restored.m_3do->m_Name, path);
    EXPECT_EQ(restored.m_3do->m_Modified, 1);
    EXPECT_NEAR(restored.m_3do->m_Points[0]->m_X, 42.5, 1e-3);
    EXPECT_EQ(Written(*restored.m_3do), edited);
    EXPECT_EQ(Snapshot(user), before);
}

TEST_F(RecoveryFixture, OnlyWholeCopiesOfStoppedEditorsAreOffered) {
    std::string path = MakeTrack();
    CDatDocument doc(panel);
    ASSERT_TRUE(doc.Open(path));
    doc.MainTrk()->m_Modified = 1;
    ASSERT_TRUE(store.WriteTrack(doc));
    fs::path good = store.CopyFolderFor(path);

    // A copy of an editor still running belongs to it.
    EXPECT_TRUE(store.FindLeftOver().empty());
    EXPECT_TRUE(store.FindLeftOver([](long) { return true; }).empty());

    struct Case {
        const char* what;
        std::string manifest;
    } cases[] = {
        {"no first line", "kind track\npath /x.dat\nfile m0 x.trk\n"},
        {"a file outside the copy", "stradel-recovery 1\nkind track\npid 1\npath /x.dat\n"
                                    "file ../m0 x.trk\n"},
        {"a missing file", "stradel-recovery 1\nkind track\npid 1\npath /x.dat\nfile m9 x.trk\n"},
        {"no path", "stradel-recovery 1\nkind track\npid 1\nfile m0 x.trk\n"},
        {"an unknown kind", "stradel-recovery 1\nkind pck\npid 1\npath /x.dat\nfile m0 x.trk\n"},
        {"no files", "stradel-recovery 1\nkind 3do\npid 1\npath /a.3do\n"},
    };
    for (const Case& c : cases) {
        fs::path bad = fs::path(store.Folder()) / "doc-bad";
        fs::create_directories(bad);
        // The file m0 is really there, so apart from the case naming m9, a copy is turned down for
        // what its manifest says and not for a file that is absent.
        WriteFile((bad / "m0").string(), std::string("x"));
        WriteFile((bad / "manifest").string(), c.manifest);
        std::vector<RecoveryCopy> found = store.FindLeftOver(NoneRunning);
        // The good copy stays in the store all along: a bad neighbour must neither be offered nor
        // stop the search from finding the good one.
        ASSERT_EQ(found.size(), 1u) << c.what;
        EXPECT_EQ(found[0].folder, good.string()) << c.what;
        // Cleared before the next case, so that each manifest is judged alone.
        fs::remove_all(bad);
    }
    // Without its manifest, a copy is not there.
    fs::remove(good / "manifest");
    EXPECT_TRUE(store.FindLeftOver(NoneRunning).empty());
}
