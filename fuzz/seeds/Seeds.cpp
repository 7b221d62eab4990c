// Writes the starting corpus of every harness into OUTDIR/<harness>/, built with the tests' byte
// builders: small well-formed files of each kind and the edge cases the tests use.

#include "support/Bytes.h"
#include "support/Fixtures.h"
#include "support/ImageBuilders.h"
#include "support/Model3doBuilder.h"
#include "support/TrackBuilders.h"

#include "archive/PckFile.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {
using Seeds = std::map<std::string, std::vector<std::vector<std::uint8_t>>>;

// Fields and filler add up to 268 bytes. The first two floats sit at offsets 20 and 24, so the
// seed cut to 30 bytes keeps both and two filler bytes after them.
std::vector<std::uint8_t> SetupBytes() {
    return Bytes()
        .fill(20)
        .f32(3.5f)
        .f32(2.5f)
        .fill(16)
        .f32(4.1f)
        .i32(7)
        .fill(196)
        .i32(2)
        .f32(20.0f)
        .f32(16.0f)
        .f32(0.55f)
        .u8(1)
        .fill(3)
        .data();
}

// The length field lies at offset 56: two pairs of 8-byte tag and integer (24), six floats (48),
// then the third tag. A block of 36 gets nine floats, another positive length gets that many 0xAB
// bytes, and zero or a negative length gets none, so the image follows the length directly.
std::vector<std::uint8_t> SrbBytes(std::int32_t block) {
    Bytes b;
    b.fixed("SRBTAG1", 8).i32(1).fixed("SRBTAG2", 8).i32(2);
    for (int i = 0; i < 6; ++i)
        b.f32(static_cast<float>(i) * 0.5f);
    b.fixed("SRBTAG3", 8).i32(block);
    if (block == 36)
        for (int i = 0; i < 9; ++i)
            b.f32(static_cast<float>(i));
    else if (block > 0)
        b.fill(static_cast<std::size_t>(block), 0xAB);
    // A small mip image follows: a header and a few pixels.
    b.i32(4).i32(4).i32(0).fill(16, 7);
    return b.data();
}

// The header takes 8 bytes and each record 20. The records argument sets both the stored count and
// the number of records written, so seeds whose count disagrees with their contents are built by
// hand or cut short.
std::vector<std::uint8_t> LpBytes(std::uint16_t major, std::uint16_t minor, int records) {
    Bytes b;
    b.u16(major).u16(minor).i32(records);
    for (int i = 0; i < records; ++i)
        b.f32(100.0f + static_cast<float>(i)).f32(1).f32(2).f32(3).i32(i);
    return b.data();
}

// A cycle: the root's child refers back to the root.
std::vector<std::uint8_t> Cyclic3do() {
    PrimBuilder prim(0);
    // Read before Add, so that the new primitive can name as its child the same position that
    // SetRoot receives.
    std::int32_t root = prim.Next();
    prim.Add(4, Ints({1, root}));
    prim.SetRoot(root);
    return Make3do(0, {{"MIRP", prim.Data()}});
}

// Fills 14 slots with consecutive numbers. The starts used below (1, 20, 40, 60, 80) are at least
// 19 apart, so the sets never share a value and a misplaced one shows where it came from.
CamLayout::Values CamValues(double first) {
    CamLayout::Values v{};
    for (std::size_t k = 0; k < 14; ++k)
        v[k] = first + static_cast<double>(k);
    return v;
}

std::vector<std::uint8_t> SampleMip(const std::string& magic, std::uint8_t format) {
    MipLayout layout;
    layout.magic = magic;
    layout.format = format;
    layout.width = 4;
    layout.height = 2;
    // Sixteen bytes whatever the format, which makes two for each of the 4 × 2 pixels.
    layout.data = std::vector<std::uint8_t>(16, 0x5a);
    return MakeMip(layout);
}

std::vector<Member> TrackMembers() {
    CamLayout cams;
    cams.tv1 = {CamValues(1), CamValues(20)};
    cams.tv2 = {CamValues(60)};
    cams.pit = CamValues(80);
    PbfLayout pbf;
    pbf.width = 2;
    pbf.height = 2;
    pbf.rowSize = 4;
    pbf.pixels = {0xffff, 0, 0x001f, 0xf800};
    return {{"track.3do", Sample3do(0)},
            {"track.cam", MakeTvCam(cams)},
            {"track.trk", MakeTrk(SampleTrkLayout())},
            {"wall.mip", SampleMip("MIP", 2)},
            {"b.srb", MakeSrb(SampleMip("MIP", 2))},
            {"c.pbf", MakePbf(pbf)},
            {"obj.3do", Sample3do(1)},
            {"setup.stp", SetupBytes()},
            {"d.wav", ToBytes("RIFF\x04\0\0\0WAVE")},
            {"e.pcx", ToBytes("\x0a\x05")},
            {"race.lp", LpBytes(2, 0, 2)},
            {"track.ini", ToBytes("[track]\r\ntrack_name=T\r\n")}};
}

std::vector<std::uint8_t> Text(const std::string& s) {
    return ToBytes(s);
}

// Each key must be the harness's name, because main uses it as the folder name; a seed's position
// in its list becomes its file number.
Seeds MakeSeeds() {
    Seeds s;
    // Takes its bytes by value, so the caller's copy stays whole. The min matters because resize
    // would otherwise pad a shorter input with zeros instead of leaving it alone.
    auto cut = [](std::vector<std::uint8_t> v, std::size_t n) {
        v.resize(std::min(v.size(), n));
        return v;
    };
    std::vector<std::uint8_t> track = MakeArchive(TrackMembers());

    // In the handmade archive an entry takes 2 + 4 + 4 + 13 + 4 = 27 bytes, so three entries after
    // the 2-byte count end at 83. That is the offset the third entry gives for its four bytes of
    // data; adding or resizing an entry means changing it. The last seed declares 65535 members
    // but holds only 40 bytes after the count.
    s["dat"] = {Bytes().u16(0).data(), track, cut(track, 100),
                MakeArchive({{"monza.3do", ToBytes("")},
                             {"a.mip", ToBytes("mip!")},
                             {"setup.stp", SetupBytes()},
                             {"b.wav", ToBytes("RIFF")}}),
                // Offsets past the end, negative lengths, names without terminators.
                Bytes()
                    .u16(3)
                    .u16(5)
                    .i32(1000)
                    .i32(1000)
                    .fixed("far.mip", 13)
                    .i32(1 << 30)
                    .u16(5)
                    .i32(-1)
                    .i32(-1)
                    .fixed("neg.srb", 13)
                    .i32(-5)
                    .u16(5)
                    .i32(4)
                    .i32(4)
                    .str("ABCDEFGHIJKLM")
                    .i32(83)
                    .str("data")
                    .data(),
                Bytes().u16(65535).fill(40).data()};

    // Covers a count with letters after it and fewer members than it claims, bare line feeds, a
    // count too large for 32 bits, and names that climb out of the folder. The 0xff literals are
    // split because a hex escape takes every hex digit that follows: joined up, \xff and 2 would
    // be read as one escape.
    s["pck"] = {Text(FormatPck("track.dat", {"track.3do", "a.mip", "setup.stp"})),
                Text(FormatPck("track.dat", {})),
                Text("out.dat\r\n3abc\r\na\r\nb\r\n"),
                Text("one line\nwith feeds\n"),
                Text("x.dat\r\n99999999999\r\n"),
                Text("../up.dat\r\n2\r\n../evil\r\nsub/dir\r\n"),
                Text("x.dat\xff"
                     "2\xff"
                     "a\xff"
                     "b\xff")};

    // The 300-character value exceeds the 255 that the harness accepts for a loaded value, so it
    // exercises the length limit.
    s["trackini"] = {Text("[track]\r\ntrack_name=Monza\r\ntrack_name_short=MON\r\n"
                          "track_num_turns=11\r\ntrack_length=5.79 km\r\ntrack_altitude=162\r\n"),
                     Text("[Track]\nTRACK_NAME = \"Quoted\"\n[other]\ntrack_length=1\n"),
                     Text("[track\ntrack_name=x\n;comment\n=novalue\n"),
                     Text("[track]\ntrack_name=" + std::string(300, 'x') + "\n"), Text("")};

    s["setup"] = {SetupBytes(), cut(SetupBytes(), 30), {}};

    s["srb"] = {SrbBytes(36), SrbBytes(0),           SrbBytes(8),
                SrbBytes(-4), cut(SrbBytes(36), 50), Bytes().fill(56).i32(0x7fffffff).data()};

    // The counts of one billion and of -1 come with no records at all. The cut at 30 bytes leaves
    // the header, one whole record and two bytes of the second.
    s["lp"] = {LpBytes(2, 0, 3),
               LpBytes(2, 1, 0),
               LpBytes(1, 1, 1),
               LpBytes(3, 0, 1),
               Bytes().u16(2).u16(0).i32(1000000000).data(),
               Bytes().u16(2).u16(0).i32(-1).data(),
               cut(LpBytes(2, 0, 3), 30)};

    // Puts the selector in front of the body, so an empty body still gives a one-byte seed.
    auto selected = [](std::uint8_t selector, std::vector<std::uint8_t> body) {
        body.insert(body.begin(), selector);
        return body;
    };
    s["document"] = {selected(0, track), selected(0, cut(track, 200)),
                     selected(0, Bytes().u16(0).data()),
                     selected(1, Bytes().i32(2).fill(64).data()), selected(1, {})};

    s["model3do"] = {Sample3do(0), Sample3do(1),          SampleHeaderless3do(),
                     Cyclic3do(),  cut(Sample3do(0), 60), Make3do(0, {})};

    s["alias"] = {Text("0 start\n1 apex\r\n299 last\n300 beyond\n-1 negative\n"),
                  Text("12\tname with tab\n00000000000000000007 long index\n"),
                  Text(std::string(400, 'x') + "\n5   spaced\xff"
                                               "6\n"),
                  Text("")};

    TrkLayout compact = SampleTrkLayout();
    compact.version = 1;
    for (auto& section : compact.sections)
        section.sideRecords = {{1, 2, 3, 4, 5}};
    // Both counts claim 0x7fffffff while the layout keeps only the sample's sections. At the 32
    // bytes per record that the harness reckons with, believing one of them would take about 64
    // GiB.
    TrkLayout huge = SampleTrkLayout();
    huge.rawCounts = true;
    huge.sectionCount = 0x7fffffff;
    huge.wallBlockSize = 0x7fffffff;
    s["trk"] = {MakeTrk(SampleTrkLayout()), MakeTrk(compact), MakeTrk(huge), MakeTrk({}),
                cut(MakeTrk(SampleTrkLayout()), 70)};

    CamLayout tv;
    tv.tv1 = {CamValues(1), CamValues(20), CamValues(40)};
    tv.tv2 = {CamValues(60)};
    tv.pit = CamValues(80);
    s["cam"] = {MakeTvCam(tv), MakeTvCam({}),
                MakeCarCam(std::vector<CamLayout::Values>(6, CamValues(1))),
                MakeUntaggedCam(tv, 0x12345678), cut(MakeTvCam(tv), 40)};

    // 100000 × 100000 is ten thousand million, which does not fit in 32 bits, so this seed reaches
    // the size arithmetic as well as the limits.
    MipLayout bigger;
    bigger.width = 100000;
    bigger.height = 100000;
    s["mip"] = {SampleMip("MIP", 2), SampleMip("MIP", 5), SampleMip("XPI", 3),
                SampleMip("ABC", 2), SampleMip("MIP", 9), MakeMip(bigger)};

    // Rows are 12 bytes for 6 pixels of two bytes, and 12 pixels make the two rows. p4444 changes
    // only the format of the same data, while wide pairs a huge width with a row size of 2.
    PbfLayout p565;
    p565.width = 6;
    p565.height = 2;
    p565.rowSize = 12;
    p565.pixels = {0xffff, 0, 0, 0, 0, 0x001f, 0xf800, 0, 0, 0, 0, 0};
    PbfLayout p4444 = p565;
    p4444.format = 4;
    PbfLayout wide;
    wide.width = 0x7fffffff;
    wide.height = 3;
    wide.rowSize = 2;
    s["pbf"] = {MakePbf(p565), MakePbf(p4444), MakePbf(wide), MakePbf({})};
    // Must come after the assignment to this key above, which would replace the whole list.
    s["srb"].push_back(MakeSrb(SampleMip("MIP", 2)));

    // Besides names with path parts, ok.txt and OK.TXT collide when case is ignored, and track.pck
    // collides with the project file that unpacking writes. The last archive is 29 bytes long but
    // places its member at offset 1 << 30.
    s["unpack"] = {track,
                   MakeArchive({{"../escape", ToBytes("x")},
                                {"sub/dir.mip", ToBytes("y")},
                                {"..", ToBytes("z")},
                                {"", ToBytes("empty")},
                                {"ok.txt", ToBytes("ok")},
                                {"OK.TXT", ToBytes("OK")},
                                {"twelve_chars", ToBytes("12")},
                                {"track.pck", ToBytes("pck")},
                                {"back\\slash", ToBytes("b")}}),
                   Bytes().u16(1).u16(5).i32(10).i32(10).fixed("far.mip", 13).i32(1 << 30).data()};
    return s;
}
} // namespace

// Nothing is deleted first, so a reused OUTDIR keeps files of seeds that have since left the
// lists. A folder that cannot be created throws and ends the run.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    for (const auto& [harness, seeds] : MakeSeeds()) {
        fs::path dir = fs::path(argv[1]) / harness;
        fs::create_directories(dir);
        for (std::size_t i = 0; i < seeds.size(); ++i)
            WriteFile((dir / ("seed-" + std::to_string(i))).string(), seeds[i]);
    }
    return 0;
}
