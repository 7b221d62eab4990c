/*
 * Runs the command-line tool on small archives in a temporary folder and judges it from outside:
 * exit status, the two output streams and the files it leaves. In these cases 0 is success, 1 a
 * command that could not do all its work and 2 a call the tool does not accept. SampleMembers
 * supplies the content for most tests, so the names, sizes and values they expect depend on it.
 * Expected paths are built from the temporary folder, which differs from run to run.
 */
#include "support/Bytes.h"
#include "support/Fixtures.h"
#include "support/RunTool.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
// The folder given is the one the tool runs in, which matters for extract without -C: its output
// goes there.
ToolResult Stradel(const std::vector<std::string>& args, const std::string& dir = "") {
    return RunTool(STRADEL_EXE, args, dir);
}

// Other tests count on these values: four members, four bytes in a.mip, and the 3.5 that follows
// the filler in setup.stp and is printed as 1st Gear 3.50. The 3DO is empty on purpose of size
// alone: a member may hold no bytes.
std::vector<Member> SampleMembers() {
    return {{"monza.3do", ToBytes("")},
            {"a.mip", ToBytes("mip!")},
            {"setup.stp", Bytes().fill(20).f32(3.5f).fill(240).data()},
            {"b.wav", ToBytes("RIFF")}};
}
} // namespace

TEST(Cli, HelpVersionAndUsageErrors) {
    ToolResult help = Stradel({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* command : {"tree", "unpack", "build", "save", "extract", "info"})
        EXPECT_NE(help.out.find(command), std::string::npos) << command;
    EXPECT_EQ(Stradel({"--version"}).status, 0);
    EXPECT_EQ(Stradel({"tree", "--help"}).status, 0);
    EXPECT_EQ(Stradel({}).status, 2);
    EXPECT_EQ(Stradel({"frobnicate"}).status, 2);
    EXPECT_EQ(Stradel({"tree"}).status, 2);
    TempDir dir;
    WriteFile(dir / "notes.txt", std::string("x"));
    // The file exists, so the 2 is for its kind; a missing .dat gives 1 further down.
    EXPECT_EQ(Stradel({"tree", dir / "notes.txt"}).status, 2);
    // There is no x.dat either, yet the status is 2 and not 1: the bad option value is reported
    // ahead of the missing file.
    EXPECT_EQ(Stradel({"tree", dir / "x.dat", "--read-track-tree=maybe"}).status, 2);
    EXPECT_EQ(Stradel({"tree", dir / "missing.dat"}).status, 1);
}

TEST(Cli, TreePrintsTheDocumentAndExpandsOnRequest) {
    TempDir dir;
    WriteFile(dir / "monza.dat", MakeArchive(SampleMembers()));
    // Version 2.0, a count of 1, then one record of four floats and an integer. It lies beside the
    // archive, not in it, and the tree lists it all the same.
    WriteFile(dir / "race.lp",
              Bytes().u16(2).u16(0).i32(1).f32(1).f32(2).f32(3).f32(4).i32(5).data());
    std::string d = dir.path().string();

    ToolResult plain = Stradel({"tree", dir / "monza.dat", "--verbose"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    // rfind with position 0 can match only at the start, so this tests how the output begins
    // without fixing the rest.
    EXPECT_EQ(plain.out.rfind("All Objects\n  TrackFile File " + d +
                                  "/monza.dat\n    Mip Files\n      a.mip\n",
                              0),
              0u)
        << plain.out;
    // Without --expand the LP file shows a subTree placeholder where its content would be; the
    // expanded run has to show the content and no placeholder.
    EXPECT_NE(plain.out.find("    Lp Files\n      Lp File " + d + "/race.lp\n        subTree\n"),
              std::string::npos);
    EXPECT_NE(plain.out.find("        1st Gear 3.50\n"), std::string::npos);
    // Both log channels go to standard error, the tree alone to standard output.
    EXPECT_NE(plain.err.find("Reading LP files\nDone Reading LP files\nLoading Tree\n"),
              std::string::npos);
    EXPECT_EQ(plain.out.find("Loading Tree"), std::string::npos);

    ToolResult expanded = Stradel({"tree", dir / "monza.dat", "--expand", "--images"});
    ASSERT_EQ(expanded.status, 0);
    // With --images each label is preceded by a number and a bar.
    EXPECT_NE(expanded.out.find("      4|Lp File " + d + "/race.lp\n        1|Major Version = 2\n"),
              std::string::npos);
    EXPECT_EQ(expanded.out.find("race.lp\n        1|subTree"), std::string::npos);

    ToolResult toFile = Stradel({"tree", dir / "monza.dat", "-o", dir / "tree.out"});
    ASSERT_EQ(toFile.status, 0);
    EXPECT_EQ(toFile.out, "");
    // The first run had --verbose and this one has not, so equal bytes also show that logging adds
    // nothing to the tree.
    EXPECT_EQ(ReadFileBytes(dir / "tree.out"), ToBytes(plain.out));

    ToolResult line = Stradel({"tree", dir / "race.lp", "--expand"});
    ASSERT_EQ(line.status, 0);
    EXPECT_EQ(line.out, "All Objects\n  Lp File " + d +
                            "/race.lp\n    Major Version = 2\n"
                            "    Minor Version = 0\n    Number Of Records = 1\n"
                            "      ? 1.000000 ?=2.000000 ?=3.000000 ?=4.000000 ?=5\n");

    // A colon after the archive names a member, and case does not matter: SETUP.STP finds
    // setup.stp, which is printed under its stored name.
    ToolResult member = Stradel({"tree", dir / "monza.dat:SETUP.STP"});
    ASSERT_EQ(member.status, 0) << member.err;
    EXPECT_EQ(member.out.rfind(
                  "All Objects\n  setup.stp\n    Unk1 0.00\n    Unk2 0.00\n    1st Gear 3.50\n", 0),
              0u)
        << member.out;
    EXPECT_EQ(Stradel({"tree", dir / "monza.dat:none.mip"}).status, 1);
}

TEST(Cli, UnpackThenBuildReproducesTheArchive) {
    TempDir dir;
    auto original = MakeArchive(SampleMembers());
    WriteFile(dir / "monza.dat", original);
    ToolResult unpack = Stradel({"-v", "unpack", dir / "monza.dat"});
    ASSERT_EQ(unpack.status, 0) << unpack.err;
    EXPECT_NE(unpack.err.find("Unpacking.Done\n"), std::string::npos) << unpack.err;
    // Copying stored bytes parses no member (the main 3DO is the costly one on a real track).
    EXPECT_EQ(unpack.err.find("loading"), std::string::npos) << unpack.err;
    EXPECT_EQ(ReadFileBytes(dir / "Temp/a.mip"), ToBytes("mip!"));

    // Moved away so that the monza.dat compared below can only come from the build.
    fs::rename(dir / "monza.dat", dir / "original.dat");
    ToolResult build = Stradel({"-v", "build", dir / "Temp/monza.pck"});
    ASSERT_EQ(build.status, 0) << build.err;
    EXPECT_EQ(build.err.find("loading"), std::string::npos) << build.err;
    EXPECT_NE(build.err.find("message: File Saved as " + dir.path().string() + "/monza.dat\n"),
              std::string::npos)
        << build.err;
    EXPECT_EQ(ReadFileBytes(dir / "monza.dat"), original);

    ToolResult wrong = Stradel({"build", dir / "monza.dat"});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_NE(wrong.err.find("message: Can only build a new track from a .pck project file\n"),
              std::string::npos);

    // A member name the directory cannot hold refuses the build and leaves the archive as it was.
    WriteFile(dir / "Temp/longer_than12.mip", std::string("x"));
    // A project file holds the archive's name, the number of members and then one name a line.
    // This name has 17 characters.
    WriteFile(dir / "Temp/monza.pck", std::string("monza.dat\r\n1\r\nlonger_than12.mip\r\n"));
    ToolResult refused = Stradel({"build", dir / "Temp/monza.pck"});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("longer_than12.mip is longer than 12 characters"),
              std::string::npos);
    // Has to be checked before the next build, which does replace the archive.
    EXPECT_EQ(ReadFileBytes(dir / "monza.dat"), original);

    // A missing Temp file: the build goes on, names it at the end and fails.
    WriteFile(dir / "Temp/monza.pck", std::string("monza.dat\r\n2\r\na.mip\r\nmissing.trk\r\n"));
    // a.mip is still in Temp from the unpack, so one of the two members can be copied. The archive
    // is saved with it, and the status is 1 all the same.
    ToolResult partial = Stradel({"build", dir / "Temp/monza.pck"});
    EXPECT_EQ(partial.status, 1);
    EXPECT_NE(partial.err.find("message: File Saved as " + dir.path().string() + "/monza.dat\n"),
              std::string::npos)
        << partial.err;
    EXPECT_NE(partial.err.find("monza.dat was built without 1 member that could not be copied: "
                               "missing.trk\n"),
              std::string::npos)
        << partial.err;
}

TEST(Cli, ATmpArchiveOpensAsAnArchive) {
    TempDir dir;
    WriteFile(dir / "monza.dat", MakeArchive(SampleMembers()));
    // Saving is what makes monza.tmp, so there is nothing to open if this fails.
    ASSERT_EQ(Stradel({"save", dir / "monza.dat"}).status, 0);
    ToolResult tree = Stradel({"tree", dir / "monza.tmp"});
    EXPECT_EQ(tree.status, 0) << tree.err;
    EXPECT_NE(tree.out.find("TrackFile File " + dir.path().string() + "/monza.tmp"),
              std::string::npos)
        << tree.out;
}

TEST(Cli, SaveWritesTheTmpBesideAnArchive) {
    TempDir dir;
    auto original = MakeArchive(SampleMembers());
    WriteFile(dir / "monza.dat", original);
    ToolResult save = Stradel({"save", dir / "monza.dat"});
    ASSERT_EQ(save.status, 0) << save.err;
    // The copy has to match byte for byte, and the source has to stay as it was.
    EXPECT_EQ(ReadFileBytes(dir / "monza.tmp"), original);
    EXPECT_EQ(ReadFileBytes(dir / "monza.dat"), original);
}

TEST(Cli, ExtractCopiesStoredBytesAndNothingOutsideTheFolder) {
    TempDir dir;
    Bytes b;
    // The archive is laid out by hand to get a name that climbs out of the folder. An entry takes
    // 2 + 4 + 4 + 13 + 4 = 27 bytes, so the count and two entries end at 56, the offset both
    // entries give: they share the two bytes "OK".
    b.u16(2);
    b.u16(5).i32(2).i32(2).fixed("../up.mip", 13).i32(56);
    b.u16(5).i32(2).i32(2).fixed("ok.mip", 13).i32(56);
    b.str("OK");
    WriteFile(dir / "t.dat", b.data());
    fs::create_directories(dir / "out");
    ToolResult all = Stradel({"extract", dir / "t.dat", "-C", dir / "out"});
    // One refused member makes the status 1 but does not stop the rest: ok.mip is still written.
    EXPECT_EQ(all.status, 1);
    EXPECT_EQ(ReadFileBytes(dir / "out/ok.mip"), ToBytes("OK"));
    // Where "../up.mip" would land when taken from the out folder.
    EXPECT_FALSE(fs::exists(dir / "up.mip"));
    EXPECT_NE(all.err.find("Failed to unpack file " + dir.path().string() + "/out/../up.mip\n"),
              std::string::npos)
        << all.err;

    fs::create_directories(dir / "here");
    // Without -C the member goes to the folder the tool runs in, under its stored name and not the
    // capitals asked for.
    ToolResult one = Stradel({"extract", dir / "t.dat", "OK.MIP"}, dir / "here");
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(ReadFileBytes(dir / "here/ok.mip"), ToBytes("OK"));
    EXPECT_EQ(Stradel({"extract", dir / "t.dat", "none.mip"}, dir / "here").status, 1);
}

TEST(Cli, InfoSummarisesArchivesAndMembers) {
    TempDir dir;
    WriteFile(dir / "monza.dat", MakeArchive(SampleMembers()));
    ToolResult info = Stradel({"info", dir / "monza.dat"});
    ASSERT_EQ(info.status, 0) << info.err;
    EXPECT_NE(info.out.find("Track archive " + dir.path().string() + "/monza.dat: 4 members"),
              std::string::npos)
        << info.out;
    EXPECT_NE(info.out.find("a.mip"), std::string::npos);
    EXPECT_NE(info.out.find("mip image"), std::string::npos);
    ToolResult member = Stradel({"info", dir / "monza.dat:a.mip"});
    ASSERT_EQ(member.status, 0);
    // The size is that of the stored text "mip!".
    EXPECT_NE(member.out.find("4 bytes"), std::string::npos) << member.out;
}
