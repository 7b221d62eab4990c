/*
 * Generates whole demo track folders and checks them from the outside: which files appear, whether
 * the archive and its companions load, and whether the output can be repeated. MakeDemoTrack fills
 * a temporary folder and a DemoReport, and CDat then opens the result so that its members can be
 * compared with the report. RecordingHost collects log text and messages, which reveal trouble
 * that the return values do not show.
 */
#include "documents/FileFactory.h"
#include "demo/DemoTrack.h"
#include "ailines/Lp.h"
#include "ailines/LpSet.h"
#include "archive/Dat.h"
#include "documents/DatDocument.h"
#include "archive/Ini.h"
#include "foundations/MemoryTreePanel.h"
#include "images/Mip.h"
#include "images/Pbf.h"
#include "support/Fixtures.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
// Directory iteration has no defined order, so the names are sorted to let lists be compared
// directly.
std::vector<std::string> FilesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST(DemoTrack, MakesAFolderThatOpensCleanly) {
    TempDir dir;
    DemoReport report;
    {
        // Scoped so that this host is gone before the one for the reading half is created, which
        // keeps the two logs apart.
        RecordingHost quiet;
        ASSERT_TRUE(MakeDemoTrack(dir / "demo", DemoOptions{1, 1}, &report));
        EXPECT_EQ(quiet.log.str(), "");
        EXPECT_TRUE(quiet.messages.empty());
    }
    EXPECT_EQ(
        FilesIn(dir / "demo"),
        (std::vector<std::string>{"demo.dat", "maxrace.lp", "minrace.lp", "pass1.lp", "pass2.lp",
                                  "pit.lp", "race.lp", "record.ini", "track.ini"}));

    RecordingHost host;
    CDat dat{CreateFileForName};
    ASSERT_EQ(dat.Open(dir / "demo/demo.dat"), 1);
    // The loop below indexes the report by archive position, so the counts must match first.
    // Members must also appear in the order reported.
    ASSERT_EQ(dat.GetCount(), static_cast<int>(report.members.size()));
    for (int i = 0; i < dat.GetCount(); ++i) {
        CRavolaFile* f = dat.GetMember(i);
        EXPECT_EQ(f->m_Name, report.members[static_cast<std::size_t>(i)]);
        EXPECT_EQ(f->m_EntryFlags, 5);
        f->Load(0);
        // Every kind with a reader reads its member; the PCX is carried as bytes.
        if (f->m_Kind != KIND_PCX) {
            EXPECT_EQ(f->m_Loaded, 1) << f->m_Name;
        }
        // Loading alone does not prove that there are pixels, so images are checked for content as
        // well.
        if (auto* mip = dynamic_cast<CMip*>(f)) {
            EXPECT_FALSE(mip->m_Image.IsEmpty()) << f->m_Name;
        }
        if (auto* pbf = dynamic_cast<CPbf*>(f)) {
            ASSERT_NE(pbf->m_Image, nullptr);
            EXPECT_EQ(pbf->m_Image->m_Image.Width(), 128);
        }
    }
    // Each kind must occur at least once among the member names, matched by the end of the name.
    for (const char* kind : {"3do", "mip", "srb", "pbf", "pcx", "wav", "trk", "cam"})
        EXPECT_TRUE(std::any_of(report.members.begin(), report.members.end(),
                                [&](const std::string& n) { return n.ends_with(kind); }))
            << kind;
    EXPECT_NE(dat.FindMain3do(), nullptr);
    EXPECT_NE(dat.FindMainTrk(), nullptr);
    EXPECT_NE(dat.FindMainCam(), nullptr);
    EXPECT_NE(dat.FindMember("setup.stp"), nullptr);

    // The test itself never loads the ini files or the lines; they come along with the archive
    // that lies beside them.
    EXPECT_EQ(dat.m_TrackIni->m_Loaded, 1);
    EXPECT_EQ(dat.m_TrackIni->m_TrackName, "Stradel Demo Circuit");
    EXPECT_NE(dat.m_TrackIni->m_TrackAltitude, "NULL");
    EXPECT_EQ(dat.m_RecordIni->m_Loaded, 1);
    for (CLp* lp :
         {dat.m_LpSet->m_Race.get(), dat.m_LpSet->m_MinRace.get(), dat.m_LpSet->m_MaxRace.get(),
          dat.m_LpSet->m_Pass1.get(), dat.m_LpSet->m_Pass2.get(), dat.m_LpSet->m_Pit.get()}) {
        ASSERT_NE(lp, nullptr);
        EXPECT_EQ(lp->m_Loaded, 1) << lp->m_Name;
        // At a record every five metres, more than 100 records means over 500 m of line.
        EXPECT_GT(lp->m_RecordCount, 100);
    }
    EXPECT_EQ(host.log.str().find("Cannot"), std::string::npos) << host.log.str();
    EXPECT_EQ(host.log.str().find("Not a"), std::string::npos) << host.log.str();
    EXPECT_TRUE(host.messages.empty());
}

TEST(DemoTrack, TheSameSeedGivesTheSameBytes) {
    TempDir dir;
    RecordingHost quiet;
    // The second option is the seed: a and b share 42, while c differs only in using 43.
    ASSERT_TRUE(MakeDemoTrack(dir / "a", DemoOptions{2, 42}, nullptr));
    ASSERT_TRUE(MakeDemoTrack(dir / "b", DemoOptions{2, 42}, nullptr));
    ASSERT_TRUE(MakeDemoTrack(dir / "c", DemoOptions{2, 43}, nullptr));
    const auto names = FilesIn(dir / "a");
    // Equal name lists are required first, because the loop walks only the names of a and would
    // miss an extra file in b.
    ASSERT_EQ(names, FilesIn(dir / "b"));
    for (const std::string& name : names)
        EXPECT_EQ(ReadFileBytes(dir / ("a/" + name)), ReadFileBytes(dir / ("b/" + name))) << name;
    EXPECT_NE(ReadFileBytes(dir / "a/demo.dat"), ReadFileBytes(dir / "c/demo.dat"));
}

TEST(DemoTrack, WritingAgainReplacesItsOwnFilesAndLeavesOthers) {
    TempDir dir;
    RecordingHost quiet;
    WriteFile(dir / "mine.txt", std::string("keep"));
    // The target is the existing folder itself, already holding a foreign file, so this covers
    // writing into a folder that is not empty.
    ASSERT_TRUE(MakeDemoTrack(dir.path().string(), DemoOptions{1, 5}, nullptr));
    const auto first = ReadFileBytes(dir / "demo.dat");
    ASSERT_TRUE(MakeDemoTrack(dir.path().string(), DemoOptions{1, 5}, nullptr));
    EXPECT_EQ(ReadFileBytes(dir / "demo.dat"), first);
    EXPECT_EQ(ReadFileBytes(dir / "mine.txt"), ToBytes("keep"));
}

TEST(DemoTrack, AFolderThatCannotBeMadeFails) {
    TempDir dir;
    WriteFile(dir / "file", std::string("x"));
    RecordingHost host;
    // An ordinary file stands where a parent folder is needed, so sub cannot be created below it.
    // The call must return false and log the reason.
    EXPECT_FALSE(MakeDemoTrack(dir / "file/sub", DemoOptions{}, nullptr));
    EXPECT_NE(host.log.str().find("Cannot make the folder"), std::string::npos);
}
