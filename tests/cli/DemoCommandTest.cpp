/*
 * Makes a demo track with the built tool, then runs the other commands on that one archive:
 * listings, statistics, images, drawings, CSV exports, track update, save, unpack and build. The
 * steps of the long test share one temporary folder, and later ones read what earlier ones left
 * there, so their order matters. The first tree listing and the archive's bytes serve as
 * references that later output must equal. Two shorter tests cover scale, repeatability and the
 * exit statuses for bad arguments.
 */
#include "CliRun.h"

#include "support/Fixtures.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace {
// Counts newline characters, so a last line without one is left out: "a\nb" gives 1.
int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Copies the bytes one for one into a string, so a comparison with captured output is exact, line
// ends included.
std::string Text(const std::string& path) {
    auto b = ReadFileBytes(path);
    return {b.begin(), b.end()};
}
} // namespace

// The demo track is the tools' integration fixture: every command works on it.
TEST(DemoCommand, MakesATrackEveryCommandWorksOn) {
    TempDir dir;
    CliResult demo = RunStradel({"demo", "track", "--seed", "3"}, dir.path());
    // Fatal, because everything below reads track/demo.dat.
    ASSERT_EQ(demo.status, 0) << demo.err;
    EXPECT_NE(demo.out.find("Demo track track/demo.dat"), std::string::npos) << demo.out;
    EXPECT_EQ(demo.err, "");

    CliResult tree = RunStradel({"tree", "track/demo.dat", "--expand"}, dir.path());
    ASSERT_EQ(tree.status, 0) << tree.err;
    // Each entry may stand anywhere in the listing. A newline at the end of an entry pins the
    // whole value, while "Lp File " and "Number Of Records = " leave the value open.
    for (const char* line :
         {"    Mip Files\n      asphalt.mip\n", "Cameras TV1 8\n", "Cameras TV2 5\n",
          "PitLane Camera\n", "Version 3000 \n", "Number Of Laterals 10 \n",
          "Surface = 2056 = Barrier/Fence\n", "Surface = 6 = Gravel\n", "Surface = 5 = Kerb\n",
          "1st Gear 2.92\n", "SHXY[8] = 0.400000\n", "Track_Name=Stradel Demo Circuit\n",
          "Lp File ", "Number Of Records = "})
        EXPECT_NE(tree.out.find(line), std::string::npos) << line;
    // The failure texts are looked for in both streams, so that a member that did not load is
    // noticed even when the status is 0.
    EXPECT_EQ(tree.out.find("Could not load"), std::string::npos);
    EXPECT_EQ(tree.err.find("Cannot Load"), std::string::npos) << tree.err;

    for (const char* line : {"      demo.3do\n", "      stand.3do\n", "      hut.3do\n"})
        EXPECT_NE(tree.out.find(line), std::string::npos) << line;
    // Into a file, the TRK's items are listed on a second thread and put in at their place.
    for (bool images : {false, true}) {
        std::vector<std::string> args = {"tree", "track/demo.dat", "--expand", "-o", "t.txt"};
        if (images)
            args.push_back("--images");
        CliResult toFile = RunStradel(args, dir.path());
        ASSERT_EQ(toFile.status, 0) << toFile.err;
        // Removes elements 3 and 4, "-o" and "t.txt", and so keeps a trailing "--images" for the
        // run to standard output.
        args.erase(args.begin() + 3, args.begin() + 5);
        // Without images the arguments now equal those of the first listing, so that result is
        // used again.
        CliResult toOut = images ? RunStradel(args, dir.path()) : tree;
        EXPECT_EQ(Text(dir / "t.txt"), toOut.out) << images;
    }

    CliResult stats = RunStradel({"stats", "track/demo.dat"}, dir.path());
    EXPECT_EQ(stats.status, 0) << stats.err;
    // The space after each code keeps "Code 3 " from matching a longer code that begins with 3.
    for (const char* line : {"Code 3 ", "Code 5 sub 4 ", "Code 5 sub 5 ", "Code 6 ", "Code E ",
                             "Code 11 ", "Code 13 ", "Code 19 ", "Code 81b ", "Code 81f "})
        EXPECT_NE(stats.out.find(line), std::string::npos) << line;
    CliResult dump = RunStradel({"dump-tree", "track/demo.dat", "-o", "tree.txt"}, dir.path());
    EXPECT_EQ(dump.status, 0) << dump.err;
    EXPECT_GT(Lines(Text(dir / "tree.txt")), 1000);
    for (const char* member : {"asphalt.mip", "grass.mip", "kerb.mip", "tree.srb", "layout.pbf"}) {
        CliResult image = RunStradel(
            {"image", std::string("track/demo.dat:") + member, "-o", "i.png"}, dir.path());
        EXPECT_EQ(image.status, 0) << member << image.err;
        EXPECT_GT(ReadFileBytes(dir / "i.png").size(), 100u) << member;
    }

    // The drawings, as ./run makes its previews.
    const std::vector<std::vector<std::string>> drawings = {
        {"render", "track/demo.dat", "-o", "3d.png", "--size", "320x240", "--mode", "textured",
         "--set", "showTextures=1", "--set", "showSrbs=1", "--set", "showObjects=1"},
        {"plan", "track/demo.dat", "-o", "plan.png", "--scale", "0.5", "--set", "showCameras=1"},
        {"chart", "track/demo.dat", "-o", "chart.png"},
    };
    for (const auto& args : drawings) {
        CliResult drawn = RunStradel(args, dir.path());
        EXPECT_EQ(drawn.status, 0) << args[0] << drawn.err;
        EXPECT_EQ(drawn.err.find("Failed"), std::string::npos) << args[0] << drawn.err;
        // args[3] is the name after "-o", so each drawing must start with command, archive, "-o"
        // and file, in that order.
        EXPECT_GT(ReadFileBytes(dir / args[3]).size(), 1000u) << args[0];
    }

    CliResult trk = RunStradel({"export-trk", "track/demo.dat", "-o", "t.csv"}, dir.path());
    EXPECT_EQ(trk.status, 0) << trk.err;
    EXPECT_GT(Lines(Text(dir / "t.csv")), 60);
    CliResult cam = RunStradel({"export-cam", "track/demo.dat", "-o", "c.csv"}, dir.path());
    EXPECT_EQ(cam.status, 0) << cam.err;
    // 8 TV1 and 5 TV2 cameras, as in the tree listing, and one line more: 14.
    EXPECT_EQ(Lines(Text(dir / "c.csv")), 8 + 5 + 1);

    // Update Track finds a closed lap of one revolution with nothing to change, and the
    // document's save, which writes the main files through their writers, gives the same bytes.
    CliResult update = RunStradel({"update-track", "track/demo.dat"}, dir.path());
    EXPECT_EQ(update.status, 0) << update.err;
    EXPECT_NE(update.err.find("Total Track Angle = 360\n"), std::string::npos) << update.err;
    // Removing a file that does not exist is no error here. With demo.tmp gone, the file compared
    // below can only come from save.
    std::filesystem::remove(dir / "track/demo.tmp");
    CliResult save = RunStradel({"save", "track/demo.dat"}, dir.path());
    EXPECT_EQ(save.status, 0) << save.err;
    EXPECT_EQ(ReadFileBytes(dir / "track/demo.tmp"), ReadFileBytes(dir / "track/demo.dat"));
    std::filesystem::remove(dir / "track/demo.tmp");

    // Unpacked and built again, the archive is the same bytes and opens with the same tree.
    const auto original = ReadFileBytes(dir / "track/demo.dat");
    CliResult unpack = RunStradel({"unpack", "track/demo.dat"}, dir.path());
    ASSERT_EQ(unpack.status, 0) << unpack.err;
    // The bytes are already kept in original. Without this removal the old archive could pass the
    // comparison even if build wrote nothing.
    std::filesystem::remove(dir / "track/demo.dat");
    CliResult build = RunStradel({"build", "track/Temp/demo.pck"}, dir.path());
    ASSERT_EQ(build.status, 0) << build.err;
    EXPECT_EQ(ReadFileBytes(dir / "track/demo.dat"), original);
    CliResult again = RunStradel({"tree", "track/demo.dat", "--expand"}, dir.path());
    EXPECT_EQ(again.out, tree.out);
}

// With no seed given, two runs at the same scale must give the same bytes. Scale 3 triples the
// cameras but not the one extra line: 3 * 13 + 1 = 40.
TEST(DemoCommand, ScaleAndSeed) {
    TempDir dir;
    ASSERT_EQ(RunStradel({"demo", "a", "--scale", "3"}, dir.path()).status, 0);
    ASSERT_EQ(RunStradel({"demo", "b", "--scale", "3"}, dir.path()).status, 0);
    EXPECT_EQ(ReadFileBytes(dir / "a/demo.dat"), ReadFileBytes(dir / "b/demo.dat"));
    CliResult cam = RunStradel({"export-cam", "a/demo.dat", "-o", "c.csv"}, dir.path());
    EXPECT_EQ(Lines(Text(dir / "c.csv")), 3 * (8 + 5) + 1);
}

// Status 2 means the arguments were refused, status 1 that an accepted command failed in its work.
TEST(DemoCommand, UsageErrors) {
    TempDir dir;
    EXPECT_EQ(RunStradel({"demo"}, dir.path()).status, 2);
    EXPECT_EQ(RunStradel({"demo", "x", "--scale", "0"}, dir.path()).status, 2);
    EXPECT_EQ(RunStradel({"demo", "x", "--scale", "2001"}, dir.path()).status, 2);
    EXPECT_EQ(RunStradel({"demo", "x", "--seed", "nine"}, dir.path()).status, 2);
    // A regular file stands where a parent folder is needed, so "file/sub" cannot be made,
    // whatever the user's rights.
    WriteFile(dir / "file", std::string("x"));
    CliResult blocked = RunStradel({"demo", "file/sub"}, dir.path());
    EXPECT_EQ(blocked.status, 1);
    EXPECT_NE(blocked.err.find("Cannot make the folder"), std::string::npos);
}
