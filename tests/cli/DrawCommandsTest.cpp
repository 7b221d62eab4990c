/*
 * Builds small models, tracks, camera sets, race lines and textures in memory, runs render, plan
 * and chart on them as child processes, and checks single pixels of the PNG files they write. The
 * builders at the top give a flat red square and a textured one, so the colour expected at a pixel
 * follows from simple geometry. Each test works in its own temporary folder and asserts a
 * command's status before it reads that command's image. The pixel positions hold only for the
 * size, rotation and scale passed with them, so these must change together. Other checks look for
 * messages on standard error.
 */
#include "CliRun.h"

#include "support/Bytes.h"
#include "support/Fixtures.h"
#include "support/ImageBuilders.h"
#include "support/Model3doBuilder.h"
#include "support/TrackBuilders.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {
// A 10 x 10 square at z = 0 in pure red (flat colour word), and a line off to one side.
std::vector<std::uint8_t> RedSquare(const char* subObject = nullptr) {
    // Without a name the square itself is the root. With one, the root is a code 4 list of the
    // square and a code 0xE reference to the sub-object. Parts are added before the list because
    // it stores the values that Add returned for them.
    PrimBuilder prim(0);
    // The integers are the colour word, the number of corners, and the corners as indices into the
    // SZYX points.
    std::int32_t square = prim.Add(0x81B, Ints({0xFF0000, 4, 0, 1, 2, 3}));
    std::int32_t root = square;
    if (subObject) {
        std::int32_t object = prim.Add(0xE, Ints({0, 1}));
        root = prim.Add(4, Ints({2, square, object}));
    }
    prim.SetRoot(root);
    return Make3do(
        0, {{"SZYX", XyzsData({{0, 0, 0, 0}, {0, 10, 0, 0}, {0, 10, 10, 0}, {0, 0, 10, 0}})},
            {"NRTS", StrnData({subObject ? subObject : "x"})},
            {"MIRP", prim.Data()}});
}

// The square textured with the image named "tex" (or another name), as a track's main 3DO.
std::vector<std::uint8_t> TexturedSquare(const char* name) {
    // The body holds 0, the colour word, the corner count, four u, v pairs and then the four point
    // indices. The colour is red, so a texture that is not applied shows up as a red square.
    PrimBuilder prim(0);
    Bytes body;
    body.i32(0).i32(0xFF0000).i32(4);
    // The pairs follow the order of the points, so u grows with x: the image's left half falls on
    // x from 0 to 5, its right half on 5 to 10.
    const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : uv)
        body.f32(c[0]).f32(c[1]);
    body.raw(Ints({0, 1, 2, 3}).data());
    std::int32_t square = prim.Add(0x81F, body);
    // The root is the code 5 node, which refers to the square, so drawing reaches the square
    // through it.
    prim.SetRoot(prim.Add(5, Ints({square, 1, 0})));
    return Make3do(
        0, {{"SZYX", XyzsData({{0, 0, 0, 0}, {0, 10, 0, 0}, {0, 10, 10, 0}, {0, 0, 10, 0}})},
            {"NRTS", StrnData({name})},
            {"MIRP", prim.Data()}});
}

// A file that cannot be read gives a null image, whose size fails the size checks. One common
// format without alpha lets pixels compare equal to opaque colours and whole images to each other.
QImage Png(const std::string& path) {
    QImage image(QString::fromStdString(path));
    return image.convertToFormat(QImage::Format_RGB32);
}

// Leaves some room for shading. White fails because its green and blue are high.
bool IsRed(const QColor& c) {
    return c.red() > 200 && c.green() < 40 && c.blue() < 40;
}
} // namespace

TEST(RenderCommand, DrawsTheSquareFacingTheCamera) {
    TempDir dir;
    WriteFile(dir / "sq.3do", RedSquare());
    CliResult r = RunStradel({"render", "sq.3do", "-o", "out.png", "--size", "200x150", "--rot",
                              "0,0,0", "--set", "showAxis=0"},
                             dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    QImage img = Png(dir / "out.png");
    ASSERT_EQ(img.size(), QSize(200, 150));
    // Pixel (100, 75) is the centre of the picture and (80, 60) lies up and left of it, both
    // inside the square. The pixels near two opposite corners must show the white background.
    EXPECT_TRUE(IsRed(img.pixelColor(100, 75)));
    EXPECT_TRUE(IsRed(img.pixelColor(80, 60)));
    EXPECT_EQ(img.pixelColor(5, 5), QColor(255, 255, 255));
    EXPECT_EQ(img.pixelColor(195, 145), QColor(255, 255, 255));

    // Wireframe leaves the inside white; a black background shows.
    r = RunStradel({"render", "sq.3do", "-o", "wire.png", "--size", "200x150", "--rot", "0,0,0",
                    "--mode", "wireframe", "--set", "showAxis=0", "--set", "backgroundColor=0"},
                   dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    QImage wire = Png(dir / "wire.png");
    EXPECT_EQ(wire.pixelColor(100, 75), QColor(0, 0, 0));
    EXPECT_EQ(wire.pixelColor(5, 5), QColor(0, 0, 0));
}

TEST(RenderCommand, LabelsPointsAndReportsMissingSubObjects) {
    TempDir dir;
    WriteFile(dir / "sq.3do", RedSquare("tree"));
    CliResult r = RunStradel({"render", "sq.3do", "-o", "out.png", "--size", "200x150", "--rot",
                              "0,0,0", "--set", "showPointNumbers=1", "--set", "showObjects=1"},
                             dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    // No tree.3do exists, but a missing sub-object is only reported: the status stays 0 and the
    // rest is still drawn.
    EXPECT_NE(r.err.find("Failed to load subObject tree"), std::string::npos) << r.err;
    QImage img = Png(dir / "out.png");
    // The label "0" sits with its top-left corner at the first point, bottom left of the square.
    bool dark = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            QColor c = img.pixelColor(x, y);
            // Looks only at the left half below row 75, without column 0. The square's red and the
            // white background do not count as dark, since their red is well over 120.
            dark |= x > 0 && x < 100 && y > 75 && c.red() < 120 && c.green() < 120;
        }
    EXPECT_TRUE(dark);
}

TEST(RenderCommand, RunningOutOfMemoryFailsTheCommand) {
    TempDir dir;
    WriteFile(dir / "sq.3do", RedSquare());
    ChildOptions options;
    options.workDir = dir.path().string();
    // 16000 * 16000 pixels of 4 bytes are 1,024,000,000 bytes. That is a little under the limit of
    // 1,073,741,824, and the rest of the process needs more than what is left.
    options.memoryLimit = std::uint64_t{1} << 30; // the frame alone needs 1 GB
    ChildResult r = RunToolChild(
        STRADEL_EXE, {"render", "sq.3do", "-o", "out.png", "--size", "16000x16000"}, options);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("stradel: out of memory"), std::string::npos) << r.err;
    // The failed command must not leave an output file behind, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(dir / "out.png"));
}

TEST(RenderCommand, RefusesBadOptions) {
    TempDir dir;
    WriteFile(dir / "sq.3do", RedSquare());
    EXPECT_EQ(RunStradel({"render", "sq.3do", "-o", "o.png", "--size", "0x10"}, dir.path()).status,
              2);
    // An unknown key is answered with the keys the command knows; a bad value names its key.
    struct SetCase {
        std::vector<std::string> args;
        std::string message;
    };
    // Neither sq.trk nor race.lp exists in the folder, yet status 2 is expected: the settings are
    // checked before the input is opened.
    const std::vector<SetCase> sets = {
        {{"render", "sq.3do", "--set", "noSuchKey=1"},
         "Unknown setting noSuchKey; the settings are: showPoints, showTextures, showAxis,"},
        {{"plan", "sq.trk", "--set", "showWall=1"},
         "Unknown setting showWall; the settings are: showPoints, showLines, showFilled, "
         "showCameras, showObjects, showAxis, showTrackNumbers, showTrk, show3do, showWalls\n"},
        {{"chart", "race.lp", "--set", "m_ShowRaces=1"},
         "Unknown setting m_ShowRaces; the settings are: m_ShowRace, m_ShowMinRace,"},
        {{"render", "sq.3do", "--set", "showAxis=yes"},
         "Bad value for the setting showAxis: showAxis=yes\n"},
        {{"render", "sq.3do", "--set", "showAxis"}, "Bad value for the setting showAxis: showAxis\n"},
    };
    // Taken by value because the arguments are changed. The output option goes in at index 2,
    // after the command and its input, which moves "--set" to index 4.
    for (SetCase c : sets) {
        c.args.insert(c.args.begin() + 2, {"-o", "o.png"});
        CliResult r = RunStradel(c.args, dir.path());
        EXPECT_EQ(r.status, 2) << c.args[4];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // With good options a missing input is a failure of the work, so the status is 1 and not 2.
    EXPECT_EQ(RunStradel({"render", "none.3do", "-o", "o.png"}, dir.path()).status, 1);
}

TEST(PlanCommand, DrawsSectionsAxesAndCameras) {
    TempDir dir;
    TrkLayout trk;
    TrkSectionLayout s;
    s.length = 19685 * 100;
    trk.sections = {s};
    CamLayout cams;
    // The braces set the values to zero, so the camera differs from the start point only in the
    // one value set next.
    CamLayout::Values v{};
    v[1] = 10; // 10 m left of the start
    cams.tv1 = {v};
    WriteFile(dir / "monza.dat",
              MakeArchive({{"monza.trk", MakeTrk(trk)}, {"monza.cam", MakeTvCam(cams)}}));
    CliResult r = RunStradel(
        {"plan", "monza.dat", "-o", "plan.png", "--size", "1200x1100", "--scale", "1"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    QImage img = Png(dir / "plan.png");
    ASSERT_EQ(img.size(), QSize(1200, 1100));
    // Without a 3DO the track starts at (1024, -1024): 1024 pixels right and down.
    EXPECT_EQ(img.pixelColor(1074, 1024), QColor(0, 0, 255));
    // Column 1074 is 50 pixels along the section from its start at 1024. Row 1030 is 6 pixels
    // below the line and must be background, so the line is thin and nothing is filled around it.
    EXPECT_EQ(img.pixelColor(1074, 1030), QColor(255, 255, 255));
    // The x axis runs along the top row in the default grey.
    EXPECT_EQ(img.pixelColor(500, 0), QColor(192, 192, 192));
    // The camera's line goes 10 m up from the start.
    EXPECT_EQ(img.pixelColor(1024, 1018), QColor(0, 0, 255));

    r = RunStradel({"plan", "monza.dat", "-o", "bare.png", "--size", "1200x1100", "--scale", "1",
                    "--set", "showTrk=0", "--set", "showAxis=0"},
                   dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    QImage bare = Png(dir / "bare.png");
    // The same pixel was blue above, so showTrk=0 has taken the section away.
    EXPECT_EQ(bare.pixelColor(1074, 1024), QColor(255, 255, 255));
    // Without --verbose this message must be absent, which gives the loop below its meaning.
    EXPECT_EQ(r.err.find("Reading LP files"), std::string::npos) << r.err;

    // The drawing program is verbose when asked, before or after the command.
    for (const char* where : {"before", "after"}) {
        std::vector<std::string> args = {"plan", "monza.dat", "-o", "v.png"};
        // Compares the first character, not the pointer. The flag becomes either the first
        // argument, ahead of "plan", or the last.
        args.insert(where[0] == 'b' ? args.begin() : args.end(), "--verbose");
        r = RunStradel(args, dir.path());
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("Reading LP files"), std::string::npos) << where << r.err;
    }
}

TEST(ChartCommand, PlotsTheRaceLine) {
    TempDir dir;
    Bytes lp;
    // The header ends with the record count, which must match the number of records the loop
    // writes. Each record is four floats and an integer, and the first float is the speed.
    lp.u16(2).u16(1).i32(300);
    for (int i = 0; i < 300; ++i)
        lp.f32(0.5f).f32(0).f32(0).f32(0).i32(-2);
    WriteFile(dir / "race.lp", lp.data());
    CliResult r = RunStradel({"chart", "race.lp", "-o", "chart.png"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    QImage img = Png(dir / "chart.png");
    // The chart is one pixel wide for each record.
    ASSERT_EQ(img.size(), QSize(300, 400));
    // The axis is at row 200 and one unit is 50 pixels: 200 - 0.5 * 50 = 175 for the speed, 200 +
    // 2 * 50 = 300 for data5.
    EXPECT_EQ(img.pixelColor(150, 175), QColor(255, 0, 0));   // speed 0.5: 25 above the axis
    EXPECT_EQ(img.pixelColor(150, 300), QColor(255, 0, 255)); // data5 -2: 100 below
    // Row 250 lies between the axis and the data5 line, so white here shows that the area between
    // them is not filled.
    EXPECT_EQ(img.pixelColor(150, 250), QColor(255, 255, 255));

    r = RunStradel({"chart", "race.lp", "-o", "c2.png", "--set", "m_ShowSpeed=0"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Png(dir / "c2.png").pixelColor(150, 175), QColor(255, 255, 255));

    // -v before the command still reaches the drawing program.
    r = RunStradel({"-v", "chart", "race.lp", "-o", "c3.png"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    // Being verbose may change the messages but not one pixel of the chart.
    EXPECT_EQ(Png(dir / "c3.png"), img);
}

TEST(RenderCommand, TexturesComeFromTheArchive) {
    TempDir dir;
    MipLayout mip;
    mip.width = 2;
    mip.height = 1;
    // Two texels with different values, one for each half of the square.
    mip.data = {40, 200};
    WriteFile(dir / "monza.dat",
              MakeArchive({{"monza.3do", TexturedSquare("tex")}, {"tex.mip", MakeMip(mip)}}));
    WriteFile(dir / "other.dat", MakeArchive({{"other.3do", TexturedSquare("nope")}}));
    std::vector<std::string> common = {"--size", "200x150",    "--rot", "0,0,0",
                                       "--set",  "showAxis=0", "--set", "showTrk=0"};
    // Runs that differ only in archive, output name and the texture setting. The common options
    // turn the axis and track off so that they cannot cover the sampled pixels.
    auto run = [&](const std::string& dat, const std::string& out, const char* textures) {
        std::vector<std::string> args = {"render", dat, "-o", out, "--set", textures};
        args.insert(args.end(), common.begin(), common.end());
        return RunStradel(args, dir.path());
    };
    CliResult plain = run("monza.dat", "plain.png", "showTextures=0");
    CliResult textured = run("monza.dat", "tex.png", "showTextures=1");
    ASSERT_EQ(plain.status, 0) << plain.err;
    ASSERT_EQ(textured.status, 0) << textured.err;
    QImage a = Png(dir / "plain.png"), b = Png(dir / "tex.png");
    EXPECT_TRUE(IsRed(a.pixelColor(80, 75)));
    // The two halves of the image show on the two halves of the square, in their own colours.
    EXPECT_FALSE(IsRed(b.pixelColor(80, 75)));
    // Columns 80 and 120 lie 20 pixels on either side of the centre column 100, one in each half
    // of the square.
    EXPECT_NE(b.pixelColor(80, 75), b.pixelColor(120, 75));
    // Not being red is not enough: white would mean that the textured square was not drawn at all.
    EXPECT_NE(b.pixelColor(80, 75), QColor(255, 255, 255));

    // The reference path draws the same picture.
    CliResult reference = RunStradel({"render", "monza.dat", "-o", "ref.png", "--immediate",
                                      "--set", "showTextures=1", "--size", "200x150"},
                                     dir.path());
    // The two runs differ only in --immediate and the output name. Neither sets a rotation or
    // hides the axis, so the default view is compared too.
    CliResult fast = RunStradel(
        {"render", "monza.dat", "-o", "fast.png", "--set", "showTextures=1", "--size", "200x150"},
        dir.path());
    ASSERT_EQ(reference.status, 0) << reference.err;
    ASSERT_EQ(fast.status, 0) << fast.err;
    EXPECT_TRUE(Png(dir / "ref.png") == Png(dir / "fast.png"));

    // The archive has no nope.mip. The missing texture is reported by name, but the command still
    // succeeds.
    CliResult missing = run("other.dat", "m.png", "showTextures=1");
    ASSERT_EQ(missing.status, 0) << missing.err;
    EXPECT_NE(missing.err.find("Failed to Find Image File (either in track or locally)nope.mip"),
              std::string::npos)
        << missing.err;
}

TEST(PlanCommand, DrawsTheMain3doInPlanWhenAsked) {
    TempDir dir;
    WriteFile(dir / "monza.dat", MakeArchive({{"monza.3do", RedSquare()}}));
    CliResult r = RunStradel({"plan", "monza.dat", "-o", "p.png", "--size", "200x200", "--scale",
                              "10", "--set", "show3do=1", "--set", "showPoints=1"},
                             dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    // At scale 10 a point (x, y) lands on pixel (10x, 10(10 - y)): (0, 0) goes to (0, 100) and
    // (10, 10) to (100, 0). Pixel (0, 50) is on the closing edge from (0, 10) to (0, 0), so it
    // must stay white.
    QImage img = Png(dir / "p.png");
    // Offset (0, 10): the square's edges run from (0, 100) to (100, 0) on screen; the closing
    // edge back to the first point is not drawn.
    EXPECT_EQ(img.pixelColor(50, 100), QColor(0, 0, 0)); // (0,0)-(10,0)
    EXPECT_EQ(img.pixelColor(100, 50), QColor(0, 0, 0)); // (10,0)-(10,10)
    EXPECT_EQ(img.pixelColor(0, 50), QColor(255, 255, 255));
    // Points are hollow squares from -2 to +2 pixels, the right and bottom edges inside.
    EXPECT_EQ(img.pixelColor(101, 98), QColor(0, 0, 0));
    // The mark around the corner at (100, 100) covers columns 98 to 101, so column 102 is the
    // first one outside.
    EXPECT_EQ(img.pixelColor(102, 98), QColor(255, 255, 255));
}

TEST(DrawCommands, MembersAndTrackLineSets) {
    TempDir dir;
    WriteFile(dir / "t.dat", MakeArchive({{"sq.3do", RedSquare()}}));
    CliResult r = RunStradel({"render", "t.dat:sq.3do", "-o", "m.png", "--size", "200x150", "--rot",
                              "0,0,0", "--set", "showAxis=0"},
                             dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    // The same pixel is red when the model is read from a plain file, so naming the member after a
    // colon gives the same drawing.
    EXPECT_TRUE(IsRed(Png(dir / "m.png").pixelColor(80, 60)));

    // The track's race line lies beside the archive; the chart is as wide as the line is long.
    Bytes lp;
    lp.u16(2).u16(1).i32(600);
    for (int i = 0; i < 600; ++i)
        lp.f32(1).f32(0).f32(0).f32(0).i32(0);
    WriteFile(dir / "race.lp", lp.data());
    // data5 is 0 in each record here. Hiding it leaves the speed as the line under test.
    r = RunStradel({"chart", "t.dat", "-o", "c.png", "--set", "m_ShowData5=0"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    QImage chart = Png(dir / "c.png");
    EXPECT_EQ(chart.size(), QSize(600, 400));
    EXPECT_EQ(chart.pixelColor(500, 150), QColor(255, 0, 0)); // speed 1: 50 above the axis
}

TEST(RenderCommand, SubObjectsAreFoundInTheArchiveAndPlaced) {
    // The main object: its red square, and "tree" placed 20 units along x.
    PrimBuilder prim(0);
    std::int32_t square = prim.Add(0x81B, Ints({0xFF0000, 4, 0, 1, 2, 3}));
    std::int32_t object = prim.Add(0xE, Ints({0, 1}));
    Bytes place;
    place.f32(20).f32(0).f32(0).f32(0).f32(0).f32(0).f32(1).i32(object);
    std::int32_t position = prim.Add(0x13, place);
    // The list holds the square and the placement. The object is not listed itself but reached
    // through the placement, so it is drawn moved.
    prim.SetRoot(prim.Add(4, Ints({2, square, position})));
    // The fifth point, at x = 30, belongs to no face. It widens the model to 0 to 30, so that the
    // placed square, from 20 to 30, lies right of the centre.
    auto main = Make3do(
        0, {{"SZYX",
             XyzsData({{0, 0, 0, 0}, {0, 10, 0, 0}, {0, 10, 10, 0}, {0, 0, 10, 0}, {0, 30, 0, 0}})},
            {"NRTS", StrnData({"tree"})},
            {"MIRP", prim.Data()}});
    PrimBuilder sub(0);
    // Green tells the sub-object from the red square. Its own points run from 0 to 10, so without
    // the placement it would lie on top of the red one.
    sub.SetRoot(sub.Add(0x81B, Ints({0x00FF00, 4, 0, 1, 2, 3})));
    auto tree = Make3do(
        0, {{"SZYX", XyzsData({{0, 0, 0, 0}, {0, 10, 0, 0}, {0, 10, 10, 0}, {0, 0, 10, 0}})},
            {"NRTS", StrnData({"x"})},
            {"MIRP", sub.Data()}});
    TempDir dir;
    WriteFile(dir / "monza.dat", MakeArchive({{"monza.3do", main}, {"tree.3do", tree}}));
    auto render = [&](const char* objects, const std::string& out) {
        return RunStradel({"render", "monza.dat", "-o", out, "--size", "300x200", "--rot", "0,0,0",
                           "--set", "showAxis=0", "--set", "showTrk=0", "--set", objects},
                          dir.path());
    };
    CliResult with = render("showObjects=1", "with.png");
    CliResult without = render("showObjects=0", "without.png");
    ASSERT_EQ(with.status, 0) << with.err;
    ASSERT_EQ(without.status, 0) << without.err;
    QImage a = Png(dir / "with.png"), b = Png(dir / "without.png");
    auto green = [](const QImage& img) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                QColor c = img.pixelColor(x, y);
                // The comparison adds 1 for a match and 0 otherwise.
                n += c.green() > 200 && c.red() < 40 && c.blue() < 40;
            }
        return n;
    };
    EXPECT_GT(green(a), 100);
    // With showObjects=0 no trace of the sub-object may remain, so the count is exactly zero.
    EXPECT_EQ(green(b), 0);
    // The sub-object lies right of the main square (centre x = 15 of 0..30).
    int x = 0;
    // Scans one row, 10 pixels above the middle, and ends with x at the last green column. If
    // there is none, x stays 0 and the check fails. Column 150 is the middle of the 300.
    for (int i = 0; i < a.width(); ++i) {
        QColor c = a.pixelColor(i, a.height() / 2 - 10);
        if (c.green() > 200 && c.red() < 40)
            x = i;
    }
    EXPECT_GT(x, 150);
}
