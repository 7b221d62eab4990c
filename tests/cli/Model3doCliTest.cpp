/*
 * Runs the built tool through the shell on a small 3DO file and compares its listings, dumps,
 * statistics and resaved bytes with exact expectations. ObjectFile makes the model and kDump is
 * its dump, so a change to one needs a change to the other, and also to the lengths, offsets and
 * counts written out in the tests. The same model is used as a loose file and as an archive
 * member, and both must give the same result.
 */
#include "support/Fixtures.h"
#include "support/Model3doBuilder.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>

namespace {

// status is the exit status, or -1 when the shell did not exit normally.
struct RunResult {
    int status;
    std::string out;
    std::string err;
};

// Runs the built tool in `dir` with the arguments (each quoted).
RunResult Stradel(const TempDir& dir, const std::vector<std::string>& args) {
    // The tool runs only if the cd succeeds. The single quotes keep spaces and most special
    // characters intact, but an argument must not itself contain a single quote.
    std::string command = "cd '" + dir.path().string() + "' && '" STRADEL_EXE "'";
    for (const std::string& a : args)
        command += " '" + a + "'";
    // popen gives one pipe, which carries standard output, so standard error goes to a file in the
    // test's folder. Each run overwrites it.
    command += " 2>'" + (dir / "stderr.txt") + "'";
    RunResult r{};
    FILE* pipe = popen(command.c_str(), "r");
    std::array<char, 4096> buf{};
    std::size_t n;
    // Reads until end of file before pclose, since closing the pipe early could kill a tool that
    // is still writing.
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0)
        r.out.append(buf.data(), n);
    int raw = pclose(pipe);
    // pclose returns a wait status, not the exit code: on Linux an exit with 1 arrives as 256.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Read only after pclose has waited for the command, when the file is complete.
    std::ifstream err(dir / "stderr.txt");
    std::stringstream ss;
    ss << err.rdbuf();
    r.err = ss.str();
    return r;
}

std::string Text(const std::string& path) {
    std::vector<std::uint8_t> b = ReadFileBytes(path);
    return {b.begin(), b.end()};
}

// One triangle that two parents share: the root lists the Flavor 5 node and the polygon, and the
// Flavor 5 node has the same polygon as its child. This makes the tests cover a node that is
// reached twice.
std::vector<std::uint8_t> ObjectFile() {
    PrimBuilder prim(0);
    // Children are added before their parents because a parent stores the offsets that Add
    // returns. The first node is at 4; with its flavor and five values it takes 24 bytes, so the
    // next is at 28 (1c), and that one's 16 bytes put the root at 44 (2c).
    std::int32_t poly = prim.Add(0x81B, Ints({0, 3, 0, 1, 2}));
    // The child, then subtype 1, then string 0, which is "wall" in the string chunk.
    std::int32_t sel = prim.Add(5, Ints({poly, 1, 0}));
    prim.SetRoot(prim.Add(4, Ints({2, sel, poly})));
    // Tags are stored with their letters reversed: SZYX is listed as "XYZS" and MIRP as "PRIM".
    return Make3do(0, {{"SZYX", XyzsData({{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}})},
                       {"NRTS", StrnData({"wall"})},
                       {"MIRP", prim.Data()}});
}

// The numbers in brackets are node offsets in hexadecimal. The polygon appears twice because the
// dump follows every parent's link to it.
const char* const kDump = "[2c] Flavor=4 Children=2\n"
                          "  {\n"
                          "    [1c] Flavor=5 subtype=1 Children=1 String_offset=0(wall)\n"
                          "    {\n"
                          "      [4] Flat Polygon (81b) Color=(0,0,0) Verticies=3 "
                          "(ABCD=0.000000,0.000000,1.000000,-0.000000)\n"
                          "      {\n"
                          "      }\n"
                          "\n"
                          "    }\n"
                          "\n"
                          // A shared node is indented by its depth under its first parent.
                          "      [4] Flat Polygon (81b) Color=(0,0,0) Verticies=3 "
                          "(ABCD=0.000000,0.000000,1.000000,-0.000000)\n"
                          "      {\n"
                          "      }\n"
                          "\n"
                          "  }\n";

TEST(Model3doCli, TreeListsTheDocumentAndTheRepositoryByType) {
    TempDir dir;
    WriteFile(dir / "obj.3do", ObjectFile());
    RunResult r = Stradel(dir, {"tree", "obj.3do"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The listing shows the full path although the argument was relative. Length 48 is three
    // points of four 4-byte floats.
    EXPECT_NE(r.out.find("  3DO File " + (dir / "obj.3do") + "\n    SZYX \"XYZS\" Length=48"),
              std::string::npos)
        << r.out;
    // With --by-type the nodes are grouped under their flavor instead of under their parents.
    r = Stradel(dir, {"tree", "obj.3do", "--expand", "--by-type"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("      Flavor 4 (Multi Node Parent)\n        [2c] Flavor=4 Children=2\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("      Flavor 81B (Polygon)\n        [4] Flat Polygon (81b)"),
              std::string::npos);
}

TEST(Model3doCli, DumpTreeOfAFileAMemberAndATrack) {
    TempDir dir;
    WriteFile(dir / "obj.3do", ObjectFile());
    RunResult r = Stradel(dir, {"dump-tree", "obj.3do"});
    ASSERT_EQ(r.status, 0) << r.err;
    // tree.txt in the working folder is the output when no -o is given.
    EXPECT_EQ(Text(dir / "tree.txt"), kDump);

    WriteFile(dir / "track.dat",
              MakeArchive({{"track.3do", ObjectFile()}, {"obj.3do", ObjectFile()}}));
    r = Stradel(dir, {"dump-tree", "track.dat:obj.3do", "-o", "member.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Text(dir / "member.txt"), kDump);
    // Without a member name the archive's own model, track.3do, is dumped.
    r = Stradel(dir, {"dump-tree", "track.dat", "-o", "main.txt"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Text(dir / "main.txt"), kDump);
    // Declining the track tree leaves nothing to dump.
    r = Stradel(dir, {"dump-tree", "track.dat", "-o", "none.txt", "--read-track-tree", "no"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(ReadFileBytes(dir / "none.txt").empty());
}

TEST(Model3doCli, TrackTreeExpandsItsThreeDoMembers) {
    TempDir dir;
    WriteFile(dir / "track.dat",
              MakeArchive({{"track.3do", ObjectFile()}, {"obj.3do", ObjectFile()}}));
    RunResult r = Stradel(dir, {"tree", "track.dat", "--expand"});
    ASSERT_EQ(r.status, 0) << r.err;
    // 60 bytes are 4 before the first node, then nodes of 24, 16 and 16. The root's offset is
    // printed in decimal here, 44 for the 2c of the dump.
    EXPECT_NE(r.out.find("MIRP \"PRIM\" Length=60"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("3DO Tree Root 44"), std::string::npos);
}

TEST(Model3doCli, StatsGoToStandardOutput) {
    TempDir dir;
    WriteFile(dir / "obj.3do", ObjectFile());
    RunResult r = Stradel(dir, {"stats", "obj.3do"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Nodes are counted once each, however many parents they have: the shared polygon gives 1, not
    // 2. A Flavor 5 node is counted a second time under its subtype.
    EXPECT_EQ(r.out, "Code 4 1\nCode 5 1\nCode 5 sub 1 1\nCode 81b 1\n");
}

TEST(Model3doCli, ResaveWritesTheSameBytesAndAliasesOnRequest) {
    TempDir dir;
    std::vector<std::uint8_t> bytes = ObjectFile();
    WriteFile(dir / "obj.3do", bytes);
    // The alias file shares the model's base name. It is copied, under the new base name, only
    // when --aliases is given.
    WriteFile(dir / "obj.nam", std::string("1 corner\n"));
    RunResult r = Stradel(dir, {"resave", "obj.3do", "copy.3do"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(dir / "copy.3do"), bytes);
    EXPECT_FALSE(std::filesystem::exists(dir / "copy.nam"));
    r = Stradel(dir, {"resave", "obj.3do", "named.3do", "--aliases"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(dir / "named.nam"), ToBytes("1 corner\n"));

    WriteFile(dir / "track.dat", MakeArchive({{"obj.3do", bytes}, {"sound.wav", ToBytes("RIFF")}}));
    r = Stradel(dir, {"resave", "track.dat:obj.3do", "member.3do"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadFileBytes(dir / "member.3do"), bytes);
}

TEST(Model3doCli, ResaveOfAKindWithoutWriterFails) {
    TempDir dir;
    WriteFile(dir / "track.dat", MakeArchive({{"sound.wav", ToBytes("RIFF....WAVE")}}));
    RunResult r = Stradel(dir, {"resave", "track.dat:sound.wav", "out.wav"});
    // The refusal must come before the output is created, so out.wav may not exist even as an
    // empty file.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("No Writer Exists for this file type"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.wav"));
}

TEST(Model3doCli, TrackQuestionIsAnsweredFromTheCommandLine) {
    TempDir dir;
    PrimBuilder prim(0);
    std::int32_t leaf = prim.Add(0x815, Ints({1, 0, 0}));
    prim.SetRoot(prim.Add(0xF, Ints({1, leaf, 2, -1, 3, -1, 4, -1, -1, -1, 0, 0, 0, 0, 0})));
    std::vector<std::uint8_t> bytes =
        Make3do(0, {{"NRTS", StrnData({"t"})}, {"MIRP", prim.Data()}});
    WriteFile(dir / "trk.3do", bytes);
    // --track-3do gives the answer ahead of time, so the run does not wait for input. The question
    // itself is a loading message, which needs -v to appear on standard error.
    RunResult r = Stradel(dir, {"resave", "trk.3do", "out.3do", "--track-3do", "yes", "-v"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("Is this a Track 3do File"), std::string::npos) << r.err;
    EXPECT_EQ(ReadFileBytes(dir / "out.3do"), bytes);
}

} // namespace
