/*
 * Checks the path from a .pck project list to a .dat archive and back. A test lays out a track
 * folder with member files in a Temp subfolder, opens the project or archive through CDatDocument
 * or CDat, then builds or unpacks it. Results are judged by the exact bytes on disk and by what
 * RecordingHost collected: messages for the user, and a log with the running detail. The host is
 * created before the document, so output from opening is captured as well.
 */
#include "archive/Dat.h"
#include "archive/PckFile.h"
#include "documents/DatDocument.h"
#include "documents/FileKinds.h"
#include "foundations/MemoryTreePanel.h"

#include "support/Bytes.h"
#include "support/Fixtures.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
std::vector<std::uint8_t> Data(const std::string& s) {
    return ToBytes(s);
}

// A track folder with Temp/<name>.pck listing the given members, each written to Temp.
void MakeProject(const TempDir& dir, const std::string& pck, const std::vector<Member>& members) {
    fs::create_directories(dir / "Temp");
    std::vector<std::string> names;
    for (const Member& m : members) {
        names.push_back(m.name);
        WriteFile(dir / ("Temp/" + m.name), m.data);
    }
    // The first line of the list names the archive to build, taken here from the stem of the
    // list's own name: t.pck gives t.dat.
    WriteFile(dir / ("Temp/" + pck), FormatPck(fs::path(pck).stem().string() + ".dat", names));
}

PckContents ReadPckText(const std::string& text) {
    BinaryReader in = BinaryReader::FromBytes(ToBytes(text));
    return ReadPck(in);
}
} // namespace

// A list holds an output name, a member count and then one member per line, with lines ending at
// CR or at byte 0xFF. The count is also an upper limit: in the first case it is 2, so "extra" is
// dropped. Letters after the digits do no harm ("3abc"), while a count without digits ("none")
// gives no members.
TEST(PckFile, LineRules) {
    struct Case {
        std::string text;
        std::string output;
        std::vector<std::string> members;
    } cases[] = {
        {"monza.dat\r\n2\r\na.3do\r\nb.mip\r\nextra\r\n", "monza.dat", {"a.3do", "b.mip"}},
        // Bare line feeds are dropped: the whole file is one line.
        {"monza.dat\n2\na\nb\n", "monza.dat2ab", {}},
        // A count beyond the lines that are there is not believed.
        {"x.dat\r3abc\ra\r", "x.dat", {"a"}},
        {"x.dat\r99999999\r", "x.dat", {}},
        {"x.dat\xff"
         "1\xff"
         "m\xff",
         "x.dat",
         {"m"}},
        {"x.dat\rnone\ra\r", "x.dat", {}},
        {"", "", {}},
    };
    for (const Case& c : cases) {
        PckContents pck = ReadPckText(c.text);
        EXPECT_EQ(pck.outputName, c.output) << c.text;
        EXPECT_EQ(pck.members, c.members) << c.text;
    }
    // An output name longer than 255 characters is cut, here from 300.
    EXPECT_EQ(ReadPckText(std::string(300, 'n') + "\r0\r").outputName.size(), 255u);
}

TEST(ProjectBuild, PacksTempFilesContiguouslyInProjectOrder) {
    RecordingHost host;
    TempDir dir;
    // The empty member sits between two filled ones, so the offsets around it show that it takes
    // up no space.
    MakeProject(dir, "t.pck",
                {{"a.mip", Data("0123456789")}, {"b.cam", Data("")}, {"c.trk", Data("vwxyz")}});
    MemoryTreePanel panel;
    CDatDocument doc(panel);
    ASSERT_TRUE(doc.Open(dir / "Temp/t.pck"));
    ASSERT_TRUE(doc.m_Dat->IsProject());
    // The track folder is the parent of Temp, and it carries a trailing slash so that a file name
    // can be appended directly.
    EXPECT_EQ(doc.m_Dat->TrackFolder(), dir.path().string() + "/");
    EXPECT_EQ(*doc.m_Dat->m_OutputName, "t.dat");
    ASSERT_TRUE(doc.OnBuildTrack());

    Bytes expected;
    // The directory is a 16-bit count followed by entries of 2 + 4 + 4 + 13 + 4 = 27 bytes. Three
    // entries end at 2 + 3 * 27 = 83, where the data of a.mip starts. Its 10 bytes put b.cam at
    // 93, and as b.cam is empty, c.trk starts at 93 too.
    expected.u16(3);
    expected.u16(5).i32(10).i32(10).fixed("a.mip", 13).i32(83);
    expected.u16(5).i32(0).i32(0).fixed("b.cam", 13).i32(93);
    expected.u16(5).i32(5).i32(5).fixed("c.trk", 13).i32(93);
    expected.str("0123456789vwxyz");
    EXPECT_EQ(ReadFileBytes(dir / "t.dat"), expected.data());
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages.back(), "File Saved as " + dir.path().string() + "/t.dat");
    EXPECT_NE(host.log.str().find("saving files...\n\nBuilding Dat File..Done\n"),
              std::string::npos)
        << host.log.str();
}

TEST(ProjectBuild, EmptyProjectBuildsATwoByteArchive) {
    RecordingHost host;
    TempDir dir;
    MakeProject(dir, "e.pck", {});
    MemoryTreePanel panel;
    CDatDocument doc(panel);
    ASSERT_TRUE(doc.Open(dir / "Temp/e.pck"));
    ASSERT_TRUE(doc.OnBuildTrack());
    // With no members the archive is just its 16-bit count of zero.
    EXPECT_EQ(ReadFileBytes(dir / "e.dat"), Bytes().u16(0).data());
}

// Names are checked before the output is opened, so a refusal leaves the earlier archive
// untouched. The name "../escape.3do" is itself 13 characters long, yet its message is about the
// plain file name, which fixes the order of the two checks.
TEST(ProjectBuild, RefusesWhatTheArchiveCannotHoldAndWritesNothing) {
    struct Case {
        std::string member; // the odd member line of the project
        bool createTemp;    // whether its Temp file exists
        std::string message;
    } cases[] = {
        {"thirteen.char", true,
         "Cannot build: the member name thirteen.char is longer than 12 characters"},
        {"../escape.3do", false,
         "Cannot build: the member name \"../escape.3do\" is not a plain file name"},
        {"", false, "Cannot build: the member name \"\" is not a plain file name"},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        TempDir dir;
        fs::create_directories(dir / "Temp");
        // A valid first member makes sure that the refusal comes from the odd name alone.
        WriteFile(dir / "Temp/ok.mip", std::string("ok"));
        // The overlong name gets a real Temp file, so a missing file cannot be what stops the
        // build.
        if (c.createTemp)
            WriteFile(dir / ("Temp/" + c.member), std::string("x"));
        // For the empty name this writes a blank line, which still counts as the second member.
        // Were it skipped, the project would be reported as cut short instead.
        WriteFile(dir / "Temp/t.pck", "t.dat\r\n2\r\nok.mip\r\n" + c.member + "\r\n");
        WriteFile(dir / "t.dat", std::string("previous archive"));
        MemoryTreePanel panel;
        CDatDocument doc(panel);
        ASSERT_TRUE(doc.Open(dir / "Temp/t.pck"));
        EXPECT_FALSE(doc.OnBuildTrack()) << c.member;
        std::string expected = c.message;
        if (auto at = expected.find("%TEMP%"); at != std::string::npos)
            expected.replace(at, 6, dir / "Temp");
        // The whole list is compared: opening must add no message, and the refused build must add
        // exactly one.
        EXPECT_EQ(host.messages, std::vector<std::string>{expected});
        EXPECT_EQ(ReadFileBytes(dir / "t.dat"), ToBytes("previous archive"));
        // Taken from the track folder, the odd name would land in that folder's parent.
        EXPECT_FALSE(fs::exists(dir.path().parent_path() / "escape.3do"));
    }
}

TEST(ProjectBuild, GoesOnPastMissingTempFilesAndNamesThemAtTheEnd) {
    RecordingHost host;
    TempDir dir;
    fs::create_directories(dir / "Temp");
    WriteFile(dir / "Temp/ok.mip", std::string("ok"));
    WriteFile(dir / "Temp/last.wav", std::string("wave"));
    WriteFile(dir / "Temp/t.pck",
              std::string("t.dat\r\n4\r\nok.mip\r\nmissing.trk\r\ngone.cam\r\nlast.wav\r\n"));
    MemoryTreePanel panel;
    CDatDocument doc(panel);
    ASSERT_TRUE(doc.Open(dir / "Temp/t.pck"));
    // Drops whatever opening reported, so that the exact comparison below covers the build alone.
    host.messages.clear();
    EXPECT_FALSE(doc.OnBuildTrack()) << "a build that left members out is not a success";
    const std::string out = dir / "t.dat";
    // The archive is still written and reported as saved first. The members left out follow in a
    // second message, in project order.
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{
                  "File Saved as " + out,
                  out + " was built without 2 members that could not be copied: missing.trk, "
                        "gone.cam"}));
    EXPECT_NE(host.log.str().find("Cannot Open " + (dir / "Temp/missing.trk") + " for copying"),
              std::string::npos);
    // The members that could be copied are there, in project order; the others are empty.
    CDat back(CreateFileForName);
    ASSERT_EQ(back.Open(out), 1);
    // A missing file keeps its directory entry with length 0, so the count stays 4 and later
    // members keep their index.
    ASSERT_EQ(back.GetCount(), 4);
    EXPECT_EQ(back.GetMember(0)->m_Length, 2);
    EXPECT_EQ(back.GetMember(1)->m_Length, 0);
    EXPECT_EQ(back.GetMember(2)->m_Length, 0);
    EXPECT_EQ(back.GetMember(3)->m_Name, "last.wav");
    EXPECT_EQ(back.GetMember(3)->m_Length, 4);
}

// The question depends on whether the output exists at the moment of asking: there is none before
// the first build, and one after it.
TEST(ProjectBuild, TheEditorAsksBeforeReplacingTheOutputArchive) {
    RecordingHost host;
    TempDir dir;
    fs::create_directories(dir / "Temp");
    WriteFile(dir / "Temp/ok.mip", std::string("ok"));
    WriteFile(dir / "Temp/t.pck", std::string("t.dat\r\n1\r\nok.mip\r\n"));
    MemoryTreePanel panel;
    CDatDocument doc(panel);
    ASSERT_TRUE(doc.Open(dir / "Temp/t.pck"));
    EXPECT_EQ(doc.BuildReplaceQuestion(), std::nullopt) << "nothing to replace yet";
    ASSERT_TRUE(doc.OnBuildTrack());
    EXPECT_EQ(doc.BuildReplaceQuestion(),
              std::optional<std::string>("t.dat already exists.\nDo you want to replace it?"));
    // Replacing destroys the earlier archive, so yes must not be the preselected answer.
    EXPECT_FALSE(DefaultsToYes(Question::ReplaceFile));
}

// Opening tolerates a list with fewer names than its count and only logs the mismatch. The stated
// count has to be remembered, because the build compares it with the names found and refuses
// rather than drop members silently.
TEST(ProjectBuild, AProjectCutShortIsListedButNotBuilt) {
    RecordingHost host;
    TempDir dir;
    fs::create_directories(dir / "Temp");
    WriteFile(dir / "Temp/ok.mip", std::string("ok"));
    WriteFile(dir / "Temp/t.pck", std::string("t.dat\r\n3\r\nok.mip\r\n"));
    WriteFile(dir / "t.dat", std::string("previous archive"));
    MemoryTreePanel panel;
    CDatDocument doc(panel);
    ASSERT_TRUE(doc.Open(dir / "Temp/t.pck"));
    EXPECT_EQ(doc.m_Dat->GetCount(), 1);
    EXPECT_NE(host.log.str().find("The project lists 3 members but names only 1\n"),
              std::string::npos);
    EXPECT_FALSE(doc.OnBuildTrack());
    // The exact comparison also shows that the warning given on opening went to the log and not to
    // the messages.
    EXPECT_EQ(host.messages, std::vector<std::string>{
                                 "Cannot build: the project lists 3 members but names only 1"});
    EXPECT_EQ(ReadFileBytes(dir / "t.dat"), ToBytes("previous archive"));
}

TEST(ProjectBuild, OutputNameMustNameAFileOfTheTrackFolder) {
    RecordingHost host;
    TempDir dir;
    fs::create_directories(dir / "Temp");
    // A count of 0 leaves no member to object to, so only the output name can stop this build.
    WriteFile(dir / "Temp/t.pck", std::string("../outside.dat\r\n0\r\n"));
    MemoryTreePanel panel;
    CDatDocument doc(panel);
    ASSERT_TRUE(doc.Open(dir / "Temp/t.pck"));
    EXPECT_FALSE(doc.OnBuildTrack());
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "outside.dat"));
    // An empty first line names the track folder itself, which cannot be written.
    WriteFile(dir / "Temp/t.pck", std::string("\r\n0\r\n"));
    // A new document is needed to read the rewritten list, while the panel and the host are shared
    // with the first one.
    CDatDocument empty(panel);
    ASSERT_TRUE(empty.Open(dir / "Temp/t.pck"));
    EXPECT_FALSE(empty.OnBuildTrack());
    // Searching with rfind at position 0 succeeds only if the message starts with this text. The
    // reason after the colon is left open, as its wording is not part of the test.
    EXPECT_EQ(
        host.messages.back().rfind("Cannot open " + dir.path().string() + "/ for writing : ", 0),
        0u)
        << host.messages.back();
}

// An archive opened directly has no list to build from, so the build is refused even though
// opening succeeded.
TEST(ProjectBuild, OnlyProjectsBuild) {
    RecordingHost host;
    TempDir dir;
    WriteFile(dir / "x.dat", MakeArchive({}));
    MemoryTreePanel panel;
    CDatDocument doc(panel);
    ASSERT_TRUE(doc.Open(dir / "x.dat"));
    EXPECT_FALSE(doc.OnBuildTrack());
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"Can only build a new track from a .pck project file"});
}

TEST(Unpack, ExtractsEveryMemberAndTheProjectBuildsTheSameArchive) {
    RecordingHost host;
    TempDir dir;
    std::vector<Member> members = {
        {"monza.3do", Data("3d")}, {"a.mip", Data("")}, {"setup.stp", Data("s")}};
    auto original = MakeArchive(members);
    WriteFile(dir / "monza.dat", original);
    {
        MemoryTreePanel panel;
        CDatDocument doc(panel);
        ASSERT_TRUE(doc.Open(dir / "monza.dat"));
        ASSERT_TRUE(doc.OnUnpackAll());
    }
    // The list takes the archive's file name as its first line and keeps the directory order,
    // which the rebuild needs to give identical bytes.
    EXPECT_EQ(ReadFileBytes(dir / "Temp/monza.pck"),
              ToBytes("monza.dat\r\n3\r\nmonza.3do\r\na.mip\r\nsetup.stp\r\n"));
    EXPECT_EQ(ReadFileBytes(dir / "Temp/monza.3do"), Data("3d"));
    // An empty member must still get a file, or the later build would count it as missing.
    EXPECT_TRUE(fs::exists(dir / "Temp/a.mip"));
    EXPECT_NE(host.log.str().find("Unpacking.Done\n"), std::string::npos);

    // Removing the source proves that the bytes compared at the end were written by the build.
    fs::remove(dir / "monza.dat");
    MemoryTreePanel panel;
    CDatDocument project(panel);
    ASSERT_TRUE(project.Open(dir / "Temp/monza.pck"));
    EXPECT_EQ(project.m_Main3do, project.m_Dat->GetMember(0));
    ASSERT_TRUE(project.OnBuildTrack());
    EXPECT_EQ(ReadFileBytes(dir / "monza.dat"), original);
}

// The commands that only copy stored bytes open the directory alone: the same archive and
// project come out, no member is parsed and no tree is listed.
TEST(Unpack, FromTheDirectoryAloneGivesTheSameProjectAndArchive) {
    RecordingHost host;
    TempDir dir;
    std::vector<Member> members = {
        {"monza.3do", Data("3d")}, {"monza.trk", Data("t")}, {"a.mip", Data("")}};
    auto original = MakeArchive(members);
    WriteFile(dir / "monza.dat", original);
    {
        MemoryTreePanel panel;
        CDatDocument doc(panel);
        ASSERT_TRUE(doc.OpenDirectory(dir / "monza.dat"));
        // A full Open would have set this pointer, as the test above shows for monza.3do.
        EXPECT_EQ(doc.m_Main3do, nullptr);
        for (int i = 0; i < doc.m_Dat->GetCount(); ++i)
            EXPECT_FALSE(doc.m_Dat->GetMember(i)->m_Loaded) << i;
        EXPECT_EQ(panel.GetChildItem(panel.GetRootItem()), kNoItem);
        ASSERT_TRUE(doc.OnUnpackAll());
    }
    EXPECT_EQ(ReadFileBytes(dir / "Temp/monza.pck"),
              ToBytes("monza.dat\r\n3\r\nmonza.3do\r\nmonza.trk\r\na.mip\r\n"));
    // Renaming frees the output name, so the final comparison cannot read the source archive by
    // mistake.
    fs::rename(dir / "monza.dat", dir / "original.dat");
    MemoryTreePanel panel;
    CDatDocument project(panel);
    ASSERT_TRUE(project.OpenDirectory(dir / "Temp/monza.pck"));
    ASSERT_TRUE(project.OnBuildTrack());
    EXPECT_EQ(ReadFileBytes(dir / "monza.dat"), original);
    EXPECT_FALSE(project.OpenDirectory(dir / "missing.dat"));
}

TEST(Unpack, UnsafeOrTruncatedMembersAreReportedAndLeftOut) {
    RecordingHost host;
    TempDir dir;
    // The archive lies one level down, so a member that climbed out of Temp would land in track,
    // still inside the temporary folder.
    fs::create_directories(dir / "track");
    Bytes b;
    b.u16(5);
    // Five entries end at 2 + 27 * 5 = 137. This entry, good.mip and the CR name all point at the
    // one data byte there, so their data is readable and only the names differ.
    b.u16(5).i32(1).i32(1).fixed("../evil.mip", 13).i32(2 + 27 * 5);
    b.u16(5).i32(1).i32(1).fixed("good.mip", 13).i32(2 + 27 * 5);
    // Claims 50 bytes from offset 137, where the file holds a single byte.
    b.u16(5).i32(50).i32(50).fixed("cut.wav", 13).i32(2 + 27 * 5);
    b.u16(5).i32(0).i32(0).fixed("", 13).i32(0);
    // The project's lines end at CR and 0xFF: such a name could not be listed.
    b.u16(5).i32(1).i32(1).fixed("cr\r.mip", 13).i32(2 + 27 * 5);
    b.str("X");
    WriteFile(dir / "track/t.dat", b.data());
    CDat dat(CreateFileForName);
    ASSERT_EQ(dat.Open(dir / "track/t.dat"), 1);
    // The result is 0 as soon as something was left out, although good.mip is still extracted and
    // listed.
    EXPECT_EQ(dat.UnpackAll(), 0);
    std::string temp = dir / "track/Temp";
    EXPECT_FALSE(fs::exists(dir / "track/evil.mip"));
    EXPECT_FALSE(fs::exists(temp + "/cut.wav"));
    EXPECT_EQ(ReadFileBytes(temp + "/good.mip"), Data("X"));
    // The count covers only the members written, so it agrees with the names and the list does not
    // look cut short.
    EXPECT_EQ(ReadFileBytes(temp + "/t.pck"), ToBytes("t.dat\r\n1\r\ngood.mip\r\n"));
    const std::string log = host.log.str();
    EXPECT_NE(log.find("Failed to unpack file " + temp + "/../evil.mip\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find("Failed to unpack file " + temp + "/cut.wav\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Failed to unpack file " + temp + "/cr\r.mip\n"), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(temp + "/cr\r.mip"));
}

// Both the folder and the file differ in case from what the project asks for: temp/SETUP.STP on
// disk against Temp and setup.stp.
TEST(ProjectMembers, LoadFromTheirTempFilesMatchingLetterCase) {
    RecordingHost host;
    TempDir dir;
    fs::create_directories(dir / "temp");
    WriteFile(dir / "temp/SETUP.STP", Bytes().fill(20).f32(3.5f).data());
    // The .pck lies in a folder not called Temp: the members still come from the sibling Temp.
    fs::create_directories(dir / "proj");
    WriteFile(dir / "proj/t.pck", std::string("t.dat\r\n1\r\nsetup.stp\r\n"));
    CDat dat(CreateFileForName);
    ASSERT_EQ(dat.Open(dir / "proj/t.pck"), 1);
    ASSERT_EQ(dat.GetCount(), 1);
    CRavolaFile* setup = dat.GetMember(0);
    // Entries from a project carry fixed values instead of sizes: the length is 1 although the
    // file was given far more bytes. Do not take it for the file size.
    EXPECT_EQ(setup->m_EntryFlags, -1);
    EXPECT_EQ(setup->m_Length, 1);
    EXPECT_EQ(setup->m_Length2, -1);
    // The path uses the spelling found on disk, while the member keeps the project's spelling, as
    // the log line below shows.
    EXPECT_EQ(setup->TempPath(), dir / "temp/SETUP.STP");
    setup->Load(1);
    EXPECT_EQ(setup->m_Loaded, 1);
    EXPECT_EQ(host.log.str().find("setup.stp loading.....done\n") != std::string::npos, true);
}
