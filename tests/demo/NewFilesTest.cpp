/*
 * Drives the making of new documents with recorded dialogs and preset answers in place of a user,
 * then opens the results to see that they work. MakeNewDocument takes its path from the dialogs'
 * answer, reached through ScopedHost, and gives back the path to open, or nothing when it is
 * cancelled or refused. RecordingHost keeps questions and messages apart, so the tests can tell a
 * question to the user from a refusal. The list of choices and the rule for track names are tested
 * on their own first.
 */
#include "demo/NewFiles.h"
#include "archive/Dat.h"
#include "documents/DatDocument.h"
#include "documents/FileKinds.h"
#include "foundations/MemoryTreePanel.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "support/Fixtures.h"
#include "track/Trk.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

// The predicate says which document types are registered, and a choice stays when the type it
// opens is accepted. Turning down Object3do leaves the track alone; turning down everything leaves
// an empty list.
TEST(NewFiles, ChoicesFollowTheRegisteredTypes) {
    auto all = NewChoices([](DocumentType) { return true; });
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].kind, NewKind::Track);
    EXPECT_EQ(all[0].opens, DocumentType::TrackProject);
    EXPECT_EQ(all[1].kind, NewKind::Object3do);
    EXPECT_EQ(all[1].opens, DocumentType::Object3do);
    auto tracks = NewChoices([](DocumentType t) { return t != DocumentType::Object3do; });
    ASSERT_EQ(tracks.size(), 1u);
    EXPECT_EQ(tracks[0].kind, NewKind::Track);
    EXPECT_TRUE(NewChoices([](DocumentType) { return false; }).empty());
}

TEST(NewFiles, TrackNamesFitTheArchive) {
    for (const char* good : {"a", "oval", "My_Ring8", "ring-2"})
        EXPECT_FALSE(NewTrackNameProblem(good)) << good;
    // A true result means a problem. Eight characters pass (My_Ring8) and nine don't. The last
    // name is five bytes, within the length, so it is refused for its non-ASCII letters.
    for (const char* bad : {"", "ninechars", "a b", "a.b", "..", "x/y", "\xc3\xa9t\xc3\xa9"})
        EXPECT_TRUE(NewTrackNameProblem(bad)) << bad;
}

TEST(NewFiles, NewTrackOpensAsItsProjectSavesAndBuilds) {
    TempDir dir;
    RecordingHost host;
    RecordingFileDialogs dialogs;
    dialogs.answer = dir / "oval";
    // Only the file dialogs are supplied. The scope is declared after them and so ends first,
    // while the object it points at still exists.
    ScopedHost scope(HostServices{nullptr, &dialogs, nullptr, nullptr, nullptr});
    std::optional<std::string> project = MakeNewDocument(NewKind::Track);
    ASSERT_TRUE(project) << host.log.str();
    // The last part of the chosen path names the rest: oval gives Temp/oval.pck, the model
    // oval.3do and the archive oval.dat.
    EXPECT_EQ(*project, dir / "oval/Temp/oval.pck");
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_TRUE(dialogs.requests[0].save);
    EXPECT_TRUE(host.questions.empty()); // a new folder: nothing to replace
    for (const char* beside : {"track.ini", "record.ini", "race.lp", "pit.lp"})
        EXPECT_TRUE(fs::is_regular_file(fs::path(dir / "oval") / beside)) << beside;

    // The document is handed the panel, so the panel is declared first and destroyed last.
    MemoryTreePanel panel;
    CDatDocument doc(panel);
    ASSERT_TRUE(doc.Open(*project));
    CTrk* trk = doc.MainTrk();
    ASSERT_NE(trk, nullptr);
    // The tables are asserted before the section fields are read, here and again on the built
    // archive.
    ASSERT_TRUE(trk->HasTables());
    EXPECT_GT(trk->m_SectionCount, 3);
    ASSERT_NE(doc.MainCam(), nullptr);
    ASSERT_NE(doc.m_Main3do, nullptr);
    EXPECT_EQ(doc.m_Main3do->m_Name, "oval.3do");
    EXPECT_EQ(doc.m_Main3do->m_Loaded, 1);
    // Every member reads (the PCX picture is carried as bytes).
    CDat* dat = doc.m_Dat.get();
    ASSERT_NE(dat, nullptr);
    for (int i = 0; i < dat->GetCount(); ++i) {
        CRavolaFile* f = dat->GetMember(i);
        f->Load(0);
        if (f->m_Kind != KIND_PCX) {
            EXPECT_EQ(f->m_Loaded, 1) << f->m_Name;
        }
    }

    // An edit saved into Temp, then the archive built beside it.
    trk->m_Sections[0].m_Unk3 = 7;
    // The field was written directly and not through an editing command, so the modified flag is
    // set by hand before the save.
    trk->m_Modified = 1;
    doc.OnSaveAll();
    ASSERT_TRUE(doc.OnBuildTrack()) << host.log.str();
    // The built archive is opened apart from the document, so the 7 found in its first section
    // must have come through the save and the build.
    CDat built{CreateFileForName};
    ASSERT_EQ(built.Open(dir / "oval/oval.dat"), 1);
    ASSERT_NE(built.FindMainTrk(), nullptr);
    auto* builtTrk = dynamic_cast<CTrk*>(built.FindMainTrk());
    ASSERT_NE(builtTrk, nullptr);
    builtTrk->Load(0);
    ASSERT_TRUE(builtTrk->HasTables());
    EXPECT_EQ(builtTrk->m_Sections[0].m_Unk3, 7);
    EXPECT_NE(built.FindMain3do(), nullptr);
    EXPECT_NE(built.FindMainCam(), nullptr);
}

TEST(NewFiles, AFolderThatHoldsFilesIsReplacedOnlyWhenTheUserSaysSo) {
    TempDir dir;
    fs::create_directories(dir / "busy");
    WriteFile(dir / "busy/notes.txt", std::string("mine"));
    RecordingHost host;
    RecordingFileDialogs dialogs;
    dialogs.answer = dir / "busy";
    ScopedHost scope(HostServices{nullptr, &dialogs, nullptr, nullptr, nullptr});
    // replaceFile is still at its default, which declines: one question is asked and no project is
    // made.
    EXPECT_FALSE(MakeNewDocument(NewKind::Track));
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_NE(host.questions[0].find("already exists"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "busy/Temp"));

    // With a yes the folder is used as it stands: the project goes in beside notes.txt, which
    // keeps its bytes.
    host.replaceFile = true;
    EXPECT_TRUE(MakeNewDocument(NewKind::Track));
    EXPECT_TRUE(fs::is_regular_file(dir / "busy/Temp/busy.pck"));
    EXPECT_EQ(ReadFileBytes(dir / "busy/notes.txt"), ToBytes("mine"));
}

TEST(NewFiles, PlacesThatCannotHoldATrackAreRefusedBeforeAnythingIsWritten) {
    TempDir dir;
    WriteFile(dir / "afile", std::string("x"));
    // Thirteen characters are too many for a name, a plain file can't serve as the folder, and a
    // space isn't allowed in a name. Each round has its own host, so the single message counted
    // belongs to that choice.
    for (const std::string& chosen : {dir / "much_too_long", dir / "afile", dir / "a b"}) {
        RecordingHost host;
        RecordingFileDialogs dialogs;
        dialogs.answer = chosen;
        ScopedHost scope(HostServices{nullptr, &dialogs, nullptr, nullptr, nullptr});
        EXPECT_FALSE(MakeNewDocument(NewKind::Track)) << chosen;
        EXPECT_EQ(host.messages.size(), 1u) << chosen;
    }
    EXPECT_FALSE(fs::exists(dir / "much_too_long"));
    EXPECT_FALSE(fs::exists(dir / "a b"));
    EXPECT_EQ(ReadFileBytes(dir / "afile"), ToBytes("x"));
}

TEST(NewFiles, New3doReadsBackWithItsEmptyRoot) {
    TempDir dir;
    RecordingHost host;
    RecordingFileDialogs dialogs;
    ScopedHost scope(HostServices{nullptr, &dialogs, nullptr, nullptr, nullptr});
    EXPECT_FALSE(MakeNewDocument(NewKind::Object3do)); // cancelled
    EXPECT_TRUE(fs::is_empty(dir.path()));

    dialogs.answer = dir / "thing.3do";
    std::optional<std::string> path = MakeNewDocument(NewKind::Object3do);
    ASSERT_TRUE(path);
    // back() is the request of the second call, since the cancelled one came before it.
    EXPECT_EQ(dialogs.requests.back().defaultExtension, "*.3do");
    C3do file;
    ASSERT_EQ(file.LoadFromPath(*path), 1);
    ASSERT_NE(file.m_Root, nullptr);
    EXPECT_NE(dynamic_cast<NodeFour*>(file.m_Root), nullptr);
    EXPECT_TRUE(host.messages.empty()) << host.log.str();
    // What reads back writes back the same.
    ASSERT_EQ(file.SaveToPath(dir / "again.3do"), 1);
    // Whole files are compared, so nothing around the root may change in a load and a save either.
    EXPECT_EQ(ReadFileBytes(dir / "again.3do"), ReadFileBytes(*path));
}
