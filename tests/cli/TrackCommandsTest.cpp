/*
 * Runs the track commands on an archive with a two-section track, a camera file and an unrelated
 * member, and covers exporting, updating, creating and resaving. Expected files come from the same
 * layouts through the same builders as the input, so results can be compared byte for byte. The
 * start of the second section and the track length are wrong on purpose: exports and resaves must
 * keep them, and only update-track may correct them.
 */
#include "CliRun.h"

#include "support/Fixtures.h"
#include "support/TrackBuilders.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {
// 19685 length units are one metre, so the sections are 1 and 2 metres long. The curvature is
// -2^29, a quarter of 2^31, which update-track reports as -90 degrees.
TrkLayout SmallTrack() {
    TrkLayout layout;
    // Not the sum of the sections: Update Track replaces it with 59055.
    layout.trackLength = 1;
    TrkSectionLayout a;
    a.length = 19685;
    TrkSectionLayout b;
    b.type = 2;
    b.start = 3; // stale: Update Track puts 19685 here
    b.length = 19685 * 2;
    b.curvature = -536870912;
    layout.sections = {a, b};
    return layout;
}

CamLayout SmallCams() {
    CamLayout layout;
    // The braces zero every value, so only the two set below differ from 0 in the export.
    CamLayout::Values v{};
    v[0] = 1.5;
    v[4] = 7;
    layout.tv1 = {v};
    return layout;
}

// dir must stay declared before dat: members are initialised in the order of declaration, and dat
// is built from dir.
struct TrackFolder {
    TempDir dir;
    std::string dat;
    TrackFolder() : dat(dir / "monza.dat") {
        WriteFile(dat, MakeArchive({{"monza.trk", MakeTrk(SmallTrack())},
                                    {"monza.cam", MakeTvCam(SmallCams())},
                                    {"a.mip", {1, 2, 3}}}));
    }
};

std::string Text(const std::string& path) {
    auto b = ReadFileBytes(path);
    return {b.begin(), b.end()};
}
} // namespace

TEST(TrackCommands, ExportTrkAndCam) {
    TrackFolder t;
    CliResult trk = RunStradel({"export-trk", t.dat}, t.dir.path());
    EXPECT_EQ(trk.status, 0) << trk.err;
    // The default output is track.csv in the working folder. The second row shows the stale start
    // 3 as stored, and the length 39370, which is 19685 * 2.
    EXPECT_EQ(Text(t.dir / "track.csv"),
              "1,0,19685,0,0,0,0,0,0,0.00\n2,3,39370,0,0,0,0,-536870912,0,0.00\n");

    CliResult cam = RunStradel({"export-cam", t.dat, "-o", "c.csv"}, t.dir.path());
    EXPECT_EQ(cam.status, 0) << cam.err;
    EXPECT_EQ(Text(t.dir / "c.csv"),
              "1.50,0.00,0.00,0.00,7,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0,0\n"
              "0.00,0.00,0.00,0.00,0,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0,0\n");
}

TEST(TrackCommands, ExportFailures) {
    TrackFolder t;
    CliResult bad = RunStradel({"export-trk", t.dat, "-o", "no/such/dir/x.csv"}, t.dir.path());
    EXPECT_EQ(bad.status, 1);
    // The message names the default track.csv, not the path given with -o.
    EXPECT_NE(bad.err.find("Cannot open track.csv"), std::string::npos) << bad.err;

    WriteFile(t.dir / "other.dat", MakeArchive({{"x.mip", {1}}}));
    CliResult none = RunStradel({"export-cam", "other.dat"}, t.dir.path());
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("has no main camera file"), std::string::npos) << none.err;
    // The failure must not leave an empty cameras.csv, the default output, behind.
    EXPECT_FALSE(std::filesystem::exists(t.dir / "cameras.csv"));

    // A file of the wrong kind is a usage error with status 2, unlike the failures above, which
    // give 1.
    CliResult usage = RunStradel({"export-trk", "x.3do"}, t.dir.path());
    EXPECT_EQ(usage.status, 2);
}

TEST(TrackCommands, TreeShowsTrackAndCameraContent) {
    TrackFolder t;
    CliResult r = RunStradel({"tree", "--expand", t.dat}, t.dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    // The length is the stored 1, about 0.00005 metres, and is printed as 0. The line breaks and
    // spaces in the texts looked for fix each line's depth in the tree.
    EXPECT_NE(r.out.find("\n      Track Length 0 Meters (1)\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\n        Section[1] \n"), std::string::npos);
    EXPECT_NE(
        r.out.find(
            "      Cameras TV1 1\n        TV1 Camera[0]\n          TV1 -> arg1? = 1.500000\n"),
        std::string::npos);
}

TEST(TrackCommands, UpdateTrackSavesTheDocument) {
    TrackFolder t;
    CliResult r = RunStradel({"update-track", t.dat}, t.dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    // The new length is 19685 + 39370 = 59055 units, or 3 metres. The old one, a single unit, is 1
    // / 19685 of a metre.
    EXPECT_NE(r.err.find("updating Track..done\nOld Track Length=1 = 5.08001e-05 Meters\n"
                         "New Track Length=59055 = 3 Meters\nTotal Track Angle = -90\n"),
              std::string::npos)
        << r.err;
    ASSERT_TRUE(std::filesystem::exists(t.dir / "monza.tmp"));
    // The .tmp is a whole archive: read it back as one.
    std::filesystem::create_directory(t.dir / "saved");
    // Renamed so that it opens as a .dat, and moved to its own folder so that it does not replace
    // the archive it was made from.
    std::filesystem::rename(t.dir / "monza.tmp", t.dir / "saved/monza.dat");
    CliResult csv = RunStradel({"export-trk", "saved/monza.dat", "-o", "after.csv"}, t.dir.path());
    EXPECT_EQ(csv.status, 0) << csv.err;
    // Against the first export only the second section's start differs: 19685, where the first
    // section ends, instead of 3.
    EXPECT_EQ(Text(t.dir / "after.csv"),
              "1,0,19685,0,0,0,0,0,0,0.00\n2,19685,39370,0,0,0,0,-536870912,0,0.00\n");
}

TEST(TrackCommands, UpdateTrackOfAProjectGoesToTemp) {
    TrackFolder t;
    // Makes the project: Temp/monza.pck with the members as separate files beside it.
    ASSERT_EQ(RunStradel({"unpack", t.dat}, t.dir.path()).status, 0);
    std::string pck = t.dir / "Temp/monza.pck";
    CliResult r = RunStradel({"update-track", pck, "-v"}, t.dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("monza.trk is Modified..Saving"), std::string::npos) << r.err;
    auto bytes = ReadFileBytes(t.dir / "Temp/monza.trk");
    TrkLayout expected = SmallTrack();
    // The two corrections update-track makes, applied by hand. Comparing whole files then shows
    // that it changed nothing else.
    expected.trackLength = 19685 * 3;
    expected.sections[1].start = 19685;
    EXPECT_EQ(bytes, MakeTrk(expected));
}

TEST(TrackCommands, Create3do) {
    TempDir dir;
    CliResult r = RunStradel({"create-3do"}, dir.path());
    EXPECT_EQ(r.status, 0) << r.err;
    auto bytes = ReadFileBytes(dir / "toval.3do");
    ASSERT_GE(bytes.size(), 4u);
    // The first four bytes are the tag 3DO4 with its letters reversed.
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "4OD3");
    CliResult tree = RunStradel({"tree", "--expand", "toval.3do"}, dir.path());
    EXPECT_EQ(tree.status, 0) << tree.err;

    CliResult named = RunStradel({"create-3do", "-o", "other.3do"}, dir.path());
    EXPECT_EQ(named.status, 0);
    // The content must not depend on the output's name or differ between runs.
    EXPECT_EQ(ReadFileBytes(dir / "other.3do"), bytes);
    EXPECT_EQ(RunStradel({"create-3do", "-o", "no/dir/x.3do"}, dir.path()).status, 1);
}

TEST(TrackCommands, UpdateTrackRefusesAnUnreadableTrack) {
    TempDir dir;
    TrkLayout hostile;
    // The layout holds no sections, yet its count claims 2147483647. With rawCounts set the
    // builder writes that number instead of the real one.
    hostile.rawCounts = true;
    hostile.sectionCount = 0x7fffffff;
    WriteFile(dir / "bad.dat", MakeArchive({{"bad.trk", MakeTrk(hostile)}}));
    CliResult r = RunStradel({"update-track", "bad.dat"}, dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Cannot read bad.trk"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("could not be read"), std::string::npos);
    // A track that cannot be read must not be saved, or the .tmp would hold a damaged copy.
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.tmp"));

    WriteFile(dir / "none.dat", MakeArchive({{"x.mip", {1}}}));
    CliResult none = RunStradel({"update-track", "none.dat"}, dir.path());
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("No Track Present"), std::string::npos) << none.err;
}

TEST(TrackCommands, ResaveTakesTrackAndCameraFiles) {
    TrackFolder t;
    WriteFile(t.dir / "lone.trk", MakeTrk(SmallTrack()));
    WriteFile(t.dir / "lone.cam", MakeUntaggedCam(SmallCams(), 42));
    struct Case {
        std::string in;
        std::vector<std::uint8_t> expected;
    };
    // Both camera forms are covered, untagged and TV, and a track both as a loose file and as a
    // member.
    const Case cases[] = {{"lone.trk", MakeTrk(SmallTrack())},
                          {"lone.cam", MakeUntaggedCam(SmallCams(), 42)},
                          {"monza.dat:monza.trk", MakeTrk(SmallTrack())},
                          {"monza.dat:monza.cam", MakeTvCam(SmallCams())}};
    for (const Case& c : cases) {
        // Every case writes to the same out.bin, so from the second one on resave must replace an
        // existing file completely.
        CliResult r = RunStradel({"resave", c.in, "out.bin"}, t.dir.path());
        EXPECT_EQ(r.status, 0) << c.in << "\n" << r.err;
        EXPECT_EQ(ReadFileBytes(t.dir / "out.bin"), c.expected) << c.in;
    }
}
