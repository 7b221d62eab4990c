/*
 * Checks the reading, writing, tree listing and CSV export of camera files, and the placing of
 * cameras along a track. Images are built in memory in three forms (television, car and untagged),
 * parsed by Read, and mostly compared byte for byte after Write. Read stores the parse result in
 * m_Loaded instead of asserting it, so the same helper serves files that must be refused.
 */
#include "cameras/Cam.h"
#include "cameras/CameraPlacement.h"
#include "foundations/MemoryTreePanel.h"
#include "support/Bytes.h"
#include "support/Fixtures.h"
#include "support/TrackBuilders.h"
#include "track/Trk.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {
std::unique_ptr<CCam> Read(const std::vector<std::uint8_t>& bytes) {
    auto cam = std::make_unique<CCam>();
    // The name appears in the log when reading fails, and the refusal test searches for it.
    cam->m_Name = "t.cam";
    BinaryReader in = BinaryReader::FromBytes(bytes);
    cam->m_Loaded = cam->ReadFromStream(in);
    return cam;
}

std::vector<std::uint8_t> Write(CCam& cam) {
    std::ostringstream out;
    EXPECT_EQ(cam.WriteToStream(out), 1);
    return ToBytes(out.str());
}

std::string Tree(CCam& cam) {
    MemoryTreePanel panel;
    // The camera file adds its groups beneath an item that must already exist, so the helper
    // creates one first.
    TreeItem item = panel.AddItem(panel.GetRootItem(), "t.cam", TreeImage::Camera);
    cam.AddToTree(item, panel);
    std::ostringstream out;
    PrintTree(panel, out, false, true);
    return out.str();
}

std::string Csv(CCam& cam) {
    std::ostringstream out;
    cam.ExportCsv(out);
    return out.str();
}

CamLayout::Values Values(double first) {
    CamLayout::Values v{};
    // Index k counts from 0, while the records and the tree count from 1. Values 5, 13 and 14 are
    // whole because they are integers in the file; the others get a quarter, which a float holds
    // exactly. Values(1) gives 1.25 for value 1, 5 for value 5 and 12.25 for value 12.
    for (std::size_t k = 0; k < 14; ++k)
        v[k] = first + static_cast<double>(k) + (k == 4 || k >= 12 ? 0.0 : 0.25);
    return v;
}
} // namespace

TEST(Cam, TelevisionFileRoundTripsAndNamesItsCameras) {
    CamLayout layout;
    layout.tv1 = {Values(1), Values(20), Values(40)};
    layout.tv2 = {Values(60)};
    layout.pit = Values(80);
    auto bytes = MakeTvCam(layout);
    auto cam = Read(bytes);
    ASSERT_EQ(cam->m_Loaded, 1);
    EXPECT_EQ(cam->m_Variant, CCam::Variant::Television);
    EXPECT_EQ(cam->m_FirstCount, 3);
    EXPECT_EQ(cam->m_First[2].m_Name, "TV1(2)");
    EXPECT_EQ(cam->m_Second[0].m_Name, "TV2(0)");
    // The number agrees with the count of TV2 cameras: one here, and Pit(0) in the tests where
    // that list is empty.
    EXPECT_EQ(cam->m_Pit.m_Name, "Pit(1)");
    // Value 12 has index 11, so Values(60) gives 60 + 11 + 0.25 = 71.25. Value 13 is whole: 60 +
    // 12 = 72.
    EXPECT_FLOAT_EQ(cam->m_Second[0].Float(12), 71.25f);
    EXPECT_EQ(cam->m_Second[0].Int(13), 72);
    EXPECT_EQ(cam->m_Pit.Int(14), 0); // the pit record has no value 14
    EXPECT_EQ(Write(*cam), bytes);
    std::string csv = Csv(*cam);
    // One line per camera: three TV1, one TV2 and the pit.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5);
}

TEST(Cam, EmptyTelevisionFileShowsThePitCamera) {
    auto bytes = MakeTvCam({});
    // 12 bytes of header, two 4-byte counts and a pit record of 13 four-byte values: 12 + 8 + 52 =
    // 72.
    ASSERT_EQ(bytes.size(), 72u);
    auto cam = Read(bytes);
    EXPECT_EQ(cam->m_Pit.m_Name, "Pit(0)");
    std::string tree = Tree(*cam);
    EXPECT_NE(tree.find("    5|Cameras TV1 0\n    5|Cameras TV2 0\n    5|PitLane Camera\n"
                        "      1|PitCamera -> arg1? = 0.000000\n"),
              std::string::npos)
        << tree;
    EXPECT_NE(tree.find("      1|PitCamera -> arg5? = 0\n"), std::string::npos);
    // The tree lists value 14 for the pit as well, as 0, although the file stores none.
    EXPECT_NE(tree.find("      1|PitCamera -> arg14? = 0\n"), std::string::npos);
}

TEST(Cam, TreeListsEveryValue) {
    CamLayout layout;
    layout.tv1 = {Values(1)};
    auto cam = Read(MakeTvCam(layout));
    std::string tree = Tree(*cam);
    EXPECT_NE(
        tree.find(
            "    5|Cameras TV1 1\n      5|TV1 Camera[0]\n        1|TV1 -> arg1? = 1.250000\n"),
        std::string::npos)
        << tree;
    EXPECT_NE(tree.find("        1|TV1 -> arg5? = 5\n"), std::string::npos);
    // Matching the three lines as one string also proves their order and that nothing comes
    // between them.
    EXPECT_NE(tree.find("        1|TV1 -> arg12? = 12.250000\n        1|TV1 -> arg13? = 13\n"
                        "        1|TV1 -> arg14? = 14\n"),
              std::string::npos);
}

TEST(Cam, CarFileRoundTripsAndExportsSevenLines) {
    std::vector<CamLayout::Values> cameras;
    for (int i = 0; i < 6; ++i)
        cameras.push_back(Values(i * 10));
    auto bytes = MakeCarCam(cameras);
    auto cam = Read(bytes);
    EXPECT_EQ(cam->m_CarCameras, 1);
    EXPECT_EQ(cam->m_First[5].m_Name, "Car Camera(5)");
    EXPECT_EQ(Write(*cam), bytes);
    std::string csv = Csv(*cam);
    // A car record has nine values, yet the line keeps all 14 columns and fills the rest with
    // zeros.
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "0.25,1.25,2.25,3.25,4,5.25,6.25,7.25,8.25,0.00,0.00,0.00,0,0");
    // Six cameras and one further line of zeros, which the next check looks for.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 7);
    EXPECT_NE(csv.find("\n0.00,0.00,0.00,0.00,0,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0,0\n"),
              std::string::npos);
    std::string tree = Tree(*cam);
    EXPECT_NE(tree.find("    5|Car Cameras (Unknown Format)\n      5|Car Camera[0]\n"
                        "        1|Car -> arg1? = 0.250000\n"),
              std::string::npos)
        << tree;
    EXPECT_NE(tree.find("        1|Car -> arg9? = 8.250000\n      5|Car Camera[1]"),
              std::string::npos);
    EXPECT_EQ(tree.find("TV2"), std::string::npos);
    EXPECT_EQ(tree.find("PitLane"), std::string::npos);
}

TEST(Cam, UntaggedFileKeepsItsFormAndEveryInteger) {
    CamLayout layout;
    CamLayout::Values big{};
    big[0] = 120;
    // This is 2^24 + 1, the first whole number a float cannot hold. It survives only if the record
    // keeps the original integer beside the float.
    big[1] = 16777217; // no float holds it exactly
    big[4] = -3;
    layout.tv1 = {big};
    layout.pit = Values(7);
    auto bytes = MakeUntaggedCam(layout, 0x12345678);
    auto cam = Read(bytes);
    EXPECT_EQ(cam->m_Variant, CCam::Variant::Untagged);
    EXPECT_FLOAT_EQ(cam->m_First[0].Float(1), 120.0f);
    EXPECT_EQ(cam->m_First[0].Int(5), -3);
    EXPECT_EQ(cam->m_Between, 0x12345678);
    EXPECT_EQ(cam->m_Pit.m_Name, "Pit(0)");
    EXPECT_EQ(Write(*cam), bytes);

    cam->m_First[0].Float(1) = 99.6f; // an edit is rounded
    auto edited = Read(Write(*cam));
    EXPECT_FLOAT_EQ(edited->m_First[0].Float(1), 100.0f);
    // Only the edited value goes through rounding; its untouched neighbour is still written from
    // the exact integer.
    EXPECT_EQ(edited->m_First[0].Int(2), 16777217);
}

TEST(Cam, TagIsComparedAsText) {
    Bytes b;
    // The real header is "MACT", a zero byte and 7 more bytes. This one has the same 12 bytes in
    // length but an X in place of the zero, so comparing just four characters would wrongly accept
    // it.
    b.str("MACTX").fill(7); // "MACTX" is not the television tag
    auto cam = Read(b.data());
    EXPECT_EQ(cam->m_Variant, CCam::Variant::Untagged);
}

TEST(Cam, HostileCountsAreRefused) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    Bytes huge, negative, second, untagged;
    // The counts promise far more records than the bytes that follow can hold, or are negative.
    // The 52 bytes after the second list's count are only enough for a pit record.
    huge.str("MACT").u8(0).fill(7).i32(0x7fffffff);
    negative.str("MACT").u8(0).fill(7).i32(-1);
    second.str("MACT").u8(0).fill(7).i32(0).i32(100000).fill(52);
    untagged.i32(0).i32(50);
    const Case cases[] = {{"huge", huge.data()},
                          {"negative", negative.data()},
                          {"second list", second.data()},
                          {"untagged", untagged.data()}};
    for (const Case& c : cases) {
        // A new host for each case keeps a log line of one case from satisfying the next.
        RecordingHost host;
        auto cam = Read(c.bytes);
        EXPECT_EQ(cam->m_Loaded, 0) << c.what;
        // A refused file must not leave half-filled lists behind.
        EXPECT_TRUE(cam->m_First.empty() && cam->m_Second.empty()) << c.what;
        EXPECT_NE(host.log.str().find("Cannot read t.cam"), std::string::npos) << c.what;
    }
}

TEST(CameraPlacement, MarkersAlongTheTrack) {
    TrkLayout layout;
    TrkSectionLayout first;
    // Lengths are given at 19685 units to the metre, so the sections are 100 m and 157 m long and
    // the track ends at 257 m. On a radius of 99.949 m the curve is a quarter turn: 157 / 99.949 =
    // 1.571 radians.
    first.length = 19685 * 100;
    TrkSectionLayout curve;
    curve.type = 2;
    curve.length = 19685 * 157;
    curve.curvature = 536870912;
    layout.sections = {first, curve};
    CTrk trk;
    BinaryReader in = BinaryReader::FromBytes(MakeTrk(layout));
    ASSERT_EQ(trk.ReadFromStream(in), 1);
    // The centre line is derived from the sections, so it is computed after reading and before any
    // camera is placed.
    trk.ComputeCentreLine(0, 0);

    // Point p lies on the centre line at the given distance and q is moved sideways from it, with
    // positive values to the left. A negative distance is held at the start, whereas the exact end
    // of the track already gives no marker.
    struct Case {
        const char* what;
        float distance, lateral;
        bool placed;
        double px, py, qx, qy;
    };
    // The curve's circle: centre (100, 99.949...), radius 99.949...; 78.5 m along it is a
    // turn of 45 degrees, offset (70.67, 29.27) truncated to (70, 29).
    const Case cases[] = {
        {"start, left", 0, 10, true, 0, 0, 0, 10},
        {"into a straight", 30, -2, true, 30, 0, 30, -2},
        {"negative distance", -5, 0, true, 0, 0, 0, 0},
        {"end of the first section", 100, 0, true, 100, 0, 100, 0},
        {"into the curve", 178.5f, 1, true, 170, 29, 170, 30},
        {"end of the track", 257, 0, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CameraRecord camera;
        camera.Float(1) = c.distance;
        camera.Float(2) = c.lateral;
        auto m = PlaceCamera(trk, camera);
        ASSERT_EQ(m.has_value(), c.placed) << c.what;
        if (!m)
            continue;
        EXPECT_NEAR(m->px, c.px, 1e-6) << c.what;
        EXPECT_NEAR(m->py, c.py, 1e-6) << c.what;
        EXPECT_NEAR(m->qx, c.qx, 1e-6) << c.what;
        EXPECT_NEAR(m->qy, c.qy, 1e-6) << c.what;
    }
}

// A camera outside any document has nowhere to keep a change: its editor does not open and
// nothing is written in place (through a document it is an undoable edit).
TEST(Cam, CameraOutsideADocumentIsNotWrittenInPlace) {
    RecordingHost host;
    CamLayout layout;
    layout.tv1 = {Values(1)};
    auto cam = Read(MakeTvCam(layout));
    // Read attaches the file to no document, which is the condition under test.
    CCamera camera(cam.get(), &cam->m_First[0]);
    int opened = 0;
    ScopedEditors editors;
    editors.camera = [&](CameraRecord& r, bool) {
        ++opened;
        r.Float(1) = 42;
        return true;
    };
    camera.Explore();
    EXPECT_EQ(opened, 0);
    EXPECT_FLOAT_EQ(cam->m_First[0].Float(1), 1.25f);
    EXPECT_EQ(cam->m_Modified, 0);
    EXPECT_NE(host.log.str().find("belongs to no open document"), std::string::npos);
}
