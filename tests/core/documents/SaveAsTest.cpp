// Save As writes the name chosen; Save and Save As onto the opened archive write its .tmp.
#include "archive/Dat.h"
#include "demo/DemoTrack.h"
#include "documents/DatDocument.h"
#include "documents/DocumentTypes.h"
#include "documents/FileKinds.h"
#include "foundations/MemoryTreePanel.h"
#include "foundations/Paths.h"
#include "foundations/RavolaFile.h"
#include "support/Fixtures.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
struct DemoTrackDir {
    TempDir dir;
    std::string dat;
    DemoTrackDir() {
        RecordingHost quiet;
        EXPECT_TRUE(MakeDemoTrack(dir / "t", DemoOptions{1, 8}, nullptr));
        dat = dir / "t/demo.dat";
    }
    std::string In(const std::string& name) const { return dir / ("t/" + name); }
};

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}
} // namespace

TEST(SaveAs, TargetsFollowTheNameChosenExceptTheOpenedArchive) {
    DemoTrackDir t;
    RecordingHost host;
    MemoryTreePanel panel;
    CDatDocument doc(panel);
    ASSERT_TRUE(doc.Open(t.dat));
    struct Case {
        std::string chosen, expected;
    };
    const Case cases[] = {
        {t.In("edited.dat"), t.In("edited.dat")},
        {t.In("demo.dat"), t.In("demo.tmp")},      // the opened archive: its .tmp
        {t.In("./demo.dat"), t.In("demo.tmp")},    // however it is spelled
        {t.In("demo.tmp"), t.In("demo.tmp")},
        {t.In("other"), t.In("other")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AbsolutePath(doc.SaveAsPathFor(c.chosen)), AbsolutePath(c.expected)) << c.chosen;
    // Plain Save keeps the rule that protects the opened file.
    EXPECT_EQ(doc.SavePathFor(t.dat), t.In("demo.tmp"));
}

TEST(SaveAs, WritesExactlyTheNameAndOffersToRenameTheMainMembers) {
    DemoTrackDir t;
    RecordingHost host;
    MemoryTreePanel panel;
    CDatDocument doc(panel);
    ASSERT_TRUE(doc.Open(t.dat));
    host.messages.clear();
    host.questions.clear();

    // Answered no: written as it is, with the names that the game will not find.
    ASSERT_TRUE(doc.SaveAs(t.In("edited.dat")));
    EXPECT_TRUE(Exists(t.In("edited.dat")));
    EXPECT_FALSE(Exists(t.In("edited.tmp")));
    EXPECT_EQ(host.messages.back(), "File Saved as " + t.In("edited.dat"));
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0],
              "The track's main members demo.3do, demo.trk and demo.cam are not named after "
              "edited.dat: the game and the tool find them by the archive's name. Rename them "
              "to edited.3do, edited.trk and edited.cam?");
    {
        CDat back(CreateFileForName);
        ASSERT_EQ(back.Open(t.In("edited.dat")), 1);
        EXPECT_EQ(back.FindMainTrk(), nullptr);
    }

    // Answered yes: one edit renames the three, and the saved archive finds them.
    host.renameMainMembers = true;
    ASSERT_TRUE(doc.SaveAs(t.In("second.dat")));
    EXPECT_EQ(doc.m_MainTrk->m_Name, "second.trk");
    EXPECT_EQ(panel.GetItemText(doc.m_MainTrk->m_TreeItem), "second.trk");
    {
        CDat back(CreateFileForName);
        ASSERT_EQ(back.Open(t.In("second.dat")), 1);
        EXPECT_NE(back.FindMain3do(), nullptr);
        EXPECT_NE(back.FindMainTrk(), nullptr);
        EXPECT_NE(back.FindMainCam(), nullptr);
    }
    // The open track still finds its main members by name (the 3D windows draw its road and
    // cameras through these lookups), renamed and after the rename's undo.
    EXPECT_EQ(doc.m_Dat->FindMainTrk(), doc.m_MainTrk);
    EXPECT_EQ(doc.m_Dat->FindMain3do(), doc.m_Main3do);
    EXPECT_EQ(doc.m_Dat->FindMainCam(), doc.m_MainCam);
    ASSERT_NE(doc.NextUndo(), nullptr);
    EXPECT_EQ(doc.NextUndo()->Text(), "Rename Main Members");
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(doc.m_Main3do->m_Name, "demo.3do");
    EXPECT_EQ(doc.m_MainCam->m_Name, "demo.cam");
    EXPECT_EQ(panel.GetItemText(doc.m_MainTrk->m_TreeItem), "demo.trk");
    EXPECT_EQ(doc.m_Dat->FindMainTrk(), doc.m_MainTrk);
    EXPECT_EQ(doc.m_Dat->FindMainCam(), doc.m_MainCam);

    // Onto the opened archive: its .tmp, never the archive; no question (the names match).
    host.questions.clear();
    auto before = ReadFileBytes(t.dat);
    ASSERT_TRUE(doc.SaveAs(t.dat));
    EXPECT_TRUE(Exists(t.In("demo.tmp")));
    EXPECT_EQ(ReadFileBytes(t.dat), before);
    EXPECT_TRUE(host.questions.empty());

    // A name too long for the directory: said, not offered.
    host.questions.clear();
    ASSERT_TRUE(doc.SaveAs(t.In("averylongname.dat")));
    EXPECT_TRUE(host.questions.empty());
    EXPECT_NE(host.messages[host.messages.size() - 2].find("cannot be renamed"), std::string::npos);
}

TEST(SaveAs, ATmpArchiveOpensAsTheArchiveItIs) {
    DemoTrackDir t;
    RecordingHost host;
    EXPECT_TRUE(OpensAs(DocumentType::TrackArchive, "/x/demo.tmp"));
    EXPECT_TRUE(OpensAs(DocumentType::TrackArchive, "/x/DEMO.TMP"));
    EXPECT_FALSE(OpensAs(DocumentType::TrackProject, "/x/demo.tmp"));
    EXPECT_TRUE(OpensAs(DocumentType::TrackArchive, "/x/demo.dat"));
    {
        MemoryTreePanel panel;
        CDatDocument doc(panel);
        ASSERT_TRUE(doc.Open(t.dat));
        ASSERT_TRUE(doc.SaveInPlace());
    }
    MemoryTreePanel panel;
    CDatDocument doc(panel);
    ASSERT_TRUE(doc.Open(t.In("demo.tmp")));
    EXPECT_NE(doc.m_Main3do, nullptr);
    EXPECT_NE(doc.MainTrk(), nullptr);
    EXPECT_NE(doc.MainCam(), nullptr);
}
