/*
 * Checks how CTrk reads, writes and displays a track file. Most tests build bytes from a
 * TrkLayout, read them and compare the records, the written bytes, the tree or the log with what
 * is expected. A file whose counts cannot be true is refused: m_Loaded is 0, there are no tables
 * and writing returns 0. One that merely ends early is loaded with zeros for the missing values.
 * Fields of unknown meaning and leftover bytes are kept as they came, since writing an unchanged
 * file has to give back the same bytes.
 */
#include "track/Trk.h"
#include "foundations/MemoryTreePanel.h"
#include "support/Bytes.h"
#include "support/Fixtures.h"
#include "support/TrackBuilders.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {
// The name is set before reading because the log messages written during the read quote it, as in
// "Cannot read t.trk".
std::unique_ptr<CTrk> Read(const std::vector<std::uint8_t>& bytes) {
    auto trk = std::make_unique<CTrk>();
    trk->m_Name = "t.trk";
    BinaryReader in = BinaryReader::FromBytes(bytes);
    trk->m_Loaded = trk->ReadFromStream(in);
    return trk;
}

// Expects the write to succeed, so it does not suit a refused file; those tests call WriteToStream
// themselves and expect 0.
std::vector<std::uint8_t> Write(CTrk& trk) {
    std::ostringstream out;
    EXPECT_EQ(trk.WriteToStream(out), 1);
    return ToBytes(out.str());
}

// The file gets its own item under the root, with the object attached, before AddToTree hangs the
// records below it. The printed text lets a test check wording, nesting and order in one search.
std::string Tree(CTrk& trk) {
    MemoryTreePanel panel;
    TreeItem item = panel.AddItem(panel.GetRootItem(), "t.trk", TreeImage::Trk);
    panel.SetItemObject(item, &trk);
    trk.AddToTree(item, panel);
    std::ostringstream out;
    PrintTree(panel, out, true, true);
    return out.str();
}

} // namespace

TEST(Trk, FullLayoutRoundTripsByteForByte) {
    auto bytes = MakeTrk(SampleTrkLayout());
    auto trk = Read(bytes);
    ASSERT_TRUE(trk->HasTables());
    // The full layout has a fixed table of 16 laterals however many are in use; the sample uses 2.
    // The unused places are read too, so that they can be written back.
    EXPECT_EQ(trk->m_Laterals.size(), 16u);
    EXPECT_EQ(trk->m_Walls.size(), 2u);
    EXPECT_EQ(trk->m_Walls[0].m_Reserved1, 0x5555);
    EXPECT_EQ(trk->m_Sections[1].m_Curvature, -536870912);
    // Unk6 is held as an integer and only viewed as a float, so its bits survive the round trip
    // whatever they are.
    EXPECT_FLOAT_EQ(trk->m_Sections[0].Unk6AsFloat(), 1.5f);
    EXPECT_EQ(Write(*trk), bytes);
}

TEST(Trk, VersionSelectsTheLayout) {
    TrkLayout layout = SampleTrkLayout();
    // Version 7 gives the same full layout as the sample's 3000, while version 1 below selects the
    // compact one.
    layout.version = 7;
    auto seven = Read(MakeTrk(layout));
    ASSERT_TRUE(seven->HasTables());
    EXPECT_EQ(seven->m_Laterals.size(), 16u);
    EXPECT_EQ(seven->m_Sections[1].m_Length, 19685 * 157);

    layout.version = 1;
    // In the compact layout a section carries its own side records of five integers, stored after
    // its other fields.
    layout.sections[0].sideRecords = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}};
    layout.sections[0].unk3 = 33;
    layout.sections[0].unk6 = 0xdeadbeef;
    auto bytes = MakeTrk(layout);
    auto compact = Read(bytes);
    ASSERT_TRUE(compact->HasTables());
    // The compact table of laterals has 10 places instead of 16. Reading 16 here would take the
    // bytes that follow as laterals and shift everything after them.
    EXPECT_EQ(compact->m_Laterals.size(), 10u);
    EXPECT_EQ(compact->m_Walls.size(), 2u);
    EXPECT_EQ(compact->m_Walls[1].m_Height, 0); // compact walls carry no height
    const TrackSection& s = compact->m_Sections[0];
    EXPECT_EQ(s.m_Unk3, 33);
    EXPECT_EQ(static_cast<std::uint32_t>(s.m_Unk6), 0xdeadbeefu);
    ASSERT_EQ(s.m_SideRecords.size(), 2u);
    EXPECT_EQ(s.m_SideRecords[1][4], 10);
    EXPECT_EQ(compact->m_Sections[1].m_Curvature, -536870912);
    EXPECT_EQ(Write(*compact), bytes);
}

TEST(Trk, WallBlockWithALeftoverKeepsTheSectionsInPlace) {
    RecordingHost host;
    TrkLayout layout = SampleTrkLayout();
    layout.walls.push_back({});
    // The sections come after the wall block, so the reader must move on by the block's stated 100
    // bytes. Going by 3 * 32 = 96 would start the sections 4 bytes early and spoil the lengths
    // checked below.
    layout.wallTail = {0xa1, 0xa2, 0xa3, 0xa4}; // block of 100 bytes: 3 walls and 4 bytes
    auto bytes = MakeTrk(layout);
    auto trk = Read(bytes);
    ASSERT_TRUE(trk->HasTables());
    EXPECT_EQ(trk->m_WallBlockSize, 100);
    EXPECT_EQ(trk->m_WallCount, 3);
    EXPECT_EQ(trk->m_Sections[1].m_Length, 19685 * 157);
    EXPECT_NE(host.log.str().find("not a whole number of 32-byte walls"), std::string::npos);
    // The 4 leftover bytes must be written back as well, or the stated block size would no longer
    // match what follows.
    EXPECT_EQ(Write(*trk), bytes);
}

TEST(Trk, HostileHeadersAreRefused) {
    struct Case {
        const char* what;
        std::int32_t sections, laterals, wallBlock;
    };
    // The sizes have to be checked before anything is allocated or read. The product of the two
    // largest counts fits in 64 bits but not in 32, where it would wrap to a small number and
    // pass.
    const Case cases[] = {
        {"negative sections", -1, 0, 0},
        {"negative laterals", 1, -5, 0},
        {"negative wall block", 0, 0, -32},
        {"sections x laterals overflow", 0x7fffffff, 0x7fffffff, 0},
        {"more sections than bytes", 1000000, 0, 0},
        {"wall block beyond the file", 0, 0, 0x7fffffff},
    };
    for (const Case& c : cases) {
        RecordingHost host;
        TrkLayout layout;
        // Puts the counts below into the header as given, although the layout has no records to
        // match them.
        layout.rawCounts = true;
        layout.sectionCount = c.sections;
        layout.lateralCount = c.laterals;
        layout.wallBlockSize = c.wallBlock;
        auto trk = Read(MakeTrk(layout));
        EXPECT_EQ(trk->m_Loaded, 0) << c.what;
        EXPECT_FALSE(trk->HasTables()) << c.what;
        EXPECT_NE(host.log.str().find("Cannot read t.trk"), std::string::npos) << c.what;
        std::ostringstream out;
        // A refused file cannot be written, so a save cannot replace its contents with empty
        // tables.
        EXPECT_EQ(trk->WriteToStream(out), 0) << c.what;
    }
}

TEST(Trk, CompactSideRecordsBeyondTheFileAreRefused) {
    RecordingHost host;
    TrkLayout layout;
    layout.version = 1;
    TrkSectionLayout s;
    // The count asks for 100000 * 5 * 4 bytes. This is refused, unlike the 8 missing bytes of the
    // compact case in the next test, which are read as zeros.
    s.wallCount = 100000; // 2 MB of side records, none of which follow
    layout.sections = {s};
    auto trk = Read(MakeTrk(layout));
    EXPECT_FALSE(trk->HasTables());
    EXPECT_NE(host.log.str().find("side records"), std::string::npos);
}

TEST(Trk, AFileCutShortReadsTheMissingValuesAsZero) {
    struct Case {
        const char* what;
        int version;
        std::size_t cut; // bytes removed from the end
    };
    const Case cases[] = {
        {"full layout, inside the last section", 3000, 20},
        {"full layout, from the altitudes on", 3000, 0}, // set below
        {"compact layout, inside the side records", 1, 8},
    };
    // The case is copied, not referenced, because the second one has its cut filled in below.
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        RecordingHost host;
        TrkLayout layout = SampleTrkLayout();
        layout.version = c.version;
        if (c.version == 1) {
            layout.sections[0].wallCount = 0;
            layout.sections[1].wallCount = 2;
            layout.sections[1].sideRecords = {{1, 2, 3, 4, 5}, {6, 7, 8, 9, 10}};
        }
        std::vector<std::uint8_t> whole = MakeTrk(layout);
        auto full = Read(whole);
        ASSERT_TRUE(full->HasTables());
        // What stays is 28 bytes of header, 16 laterals and one offset for each section, 4 bytes
        // apiece: 28 + 64 + 8 = 100 bytes for the two sections.
        if (c.cut == 0) // keep the header, the laterals and the offsets
            c.cut = whole.size() - 28 - 4 * 16 - 4 * full->m_Sections.size();
        std::vector<std::uint8_t> bytes(whole.begin(), whole.end() - static_cast<long>(c.cut));
        auto trk = Read(bytes);
        ASSERT_EQ(trk->m_Loaded, 1);
        ASSERT_EQ(trk->m_Sections.size(), full->m_Sections.size());
        // The tables keep the sizes the header states even when their bytes are missing, so the
        // indices held in the sections stay valid.
        ASSERT_EQ(trk->m_Walls.size(), full->m_Walls.size());
        ASSERT_EQ(trk->m_Altitudes.size(), full->m_Altitudes.size());
        EXPECT_NE(host.log.str().find("t.trk is cut short"), std::string::npos);
        // What is present is kept; the rest is 0, so writing it gives the whole file with
        // zeros where the bytes were missing.
        std::vector<std::uint8_t> expected = bytes;
        expected.resize(whole.size(), 0);
        if (c.version == 1) {
            // The side-record count of the cut section is present: its records are kept.
            ASSERT_EQ(trk->m_Sections[1].m_SideRecords.size(), 2u);
            // The 8 bytes cut are the last two integers of the second record: of 6, 7, 8, 9, 10
            // the first three remain and the 9 and 10 read as 0.
            EXPECT_EQ(trk->m_Sections[1].m_SideRecords[1][2], 8);
            EXPECT_EQ(trk->m_Sections[1].m_SideRecords[1][3], 0);
        }
        EXPECT_EQ(Write(*trk), expected);
    }
}

TEST(Trk, TreeShowsTheRecordsWithTheirTexts) {
    RecordingHost host;
    auto trk = Read(MakeTrk(SampleTrkLayout()));
    std::string tree = Tree(*trk);
    // The fragments are looked for separately, so only those spanning several lines fix the order
    // of neighbours. Orientation is shown from 0 to 360 degrees, so -1073741824 reads as 270,
    // while curvature keeps its sign and shows -90. Altitude 3 is the second lateral of section 1,
    // as 1 * 2 + 1 = 3.
    for (const char* line : {
             "    4|Version 3000 \n",
             "    4|Track Length 152 Meters (3000000)\n",
             "    4|Number Of Laterals 2 \n",
             "    4|Number Of Section? 2 \n",
             "    4|Laterals 2\n      4|Laterals[0] 5 \n      4|Laterals[1] 6 \n    4|Sections",
             "    4|Sections Offsets 2\n      4|Track Section Offsets[0] 100 \n",
             "    4|Altitudes 4\n      4|[0]Altitudes for Section[0 (1 of 2)] start=400 \n"
             "        1|Delta 1 = 1\n        1|Delta 2 = 2\n        1|Delta 3 = 3\n"
             "        1|Start Height = 400\n        1|Delta 4 = 3\n        1|Delta 5 = 4\n"
             "        1|Unknown (X?) = 9\n        1|Unknown (Y?) = 10\n",
             "      4|[3]Altitudes for Section[1 (2 of 2)] start=-4 \n",
             "    4|Walls 2\n      4|Walls[0] \n        1|From = 98425\n        1|To = 98425\n"
             "        1|Surface = 2049 = Road\n        1|Height = 0\n        1|Unk1 = 1\n"
             "        1|Unk2 = 2\n",
             "        1|Surface = 2056 = Barrier/Fence\n",
             "    17|Track Sections 2\n      17|Section[0] \n",
             "        1|Orientation = 0 (0.000000\xC2\xB0)\n",
             "        1|Unk6 = 1.500000\n",
             "      18|Section[1] \n        1|Type = 2 (1=straight 2=curved)\n"
             "        1|Start = 19685\n        1|Length = 3090545\n"
             "        1|Orientation = -1073741824 (270.000000\xC2\xB0)\n",
             "        1|Curvature = -536870912 -90.000000\xC2\xB0\n",
             "        1|Altitude Index = 2\n        1|Wall Count = 0\n"
             "        1|Wall Index Start = 0\n",
         })
        EXPECT_NE(tree.find(line), std::string::npos) << line << "\nin\n" << tree;
    EXPECT_EQ(tree.find("SubTree"), std::string::npos);
    EXPECT_TRUE(host.messages.empty());
}

TEST(Trk, TreeOfAnUnreadFileStopsAfterTheOffsets) {
    RecordingHost host;
    TrkLayout layout;
    layout.rawCounts = true;
    // The count is refused on reading but kept, and the tree still prints it. The rest would need
    // the tables, so the tree stops there and tells the user.
    layout.sectionCount = -3;
    auto trk = Read(MakeTrk(layout));
    std::string tree = Tree(*trk);
    EXPECT_NE(tree.find("Sections Offsets -3"), std::string::npos);
    EXPECT_EQ(tree.find("Altitudes"), std::string::npos);
    EXPECT_EQ(host.messages, std::vector<std::string>{"Cannot Load TRK file for this type"});
}

TEST(Trk, NoLateralsMeansNoAltitudes) {
    TrkLayout layout = SampleTrkLayout();
    // The number of altitudes is sections times laterals, here 2 * 0. The wall heading must follow
    // directly, which shows that an empty table does not end the tree.
    layout.lateralCount = 0;
    layout.altitudes.clear();
    auto trk = Read(MakeTrk(layout));
    std::string tree = Tree(*trk);
    EXPECT_NE(tree.find("    4|Altitudes 0\n    4|Walls 2"), std::string::npos) << tree;
}

TEST(Trk, SurfaceNamesAndFills) {
    struct Case {
        std::int32_t value;
        const char* name;
        std::optional<SurfaceColour> fill;
    };
    // The name does not depend on the low digits alone: 0x808 is a barrier, but 0x1808 is unknown
    // although its text prints just the 8. In these cases a value without a name has no fill
    // either.
    const Case cases[] = {
        {1, "Road", SurfaceColour{192, 192, 192}},
        {0x801, "Road", SurfaceColour{192, 192, 192}},
        {4, "Grass", SurfaceColour{0, 160, 0}},
        {5, "Kerb", SurfaceColour{0, 0, 255}},
        {6, "Gravel", SurfaceColour{192, 192, 0}},
        {10, "Forest", SurfaceColour{0, 128, 0}},
        {0x808, "Barrier/Fence", SurfaceColour{128, 128, 128}},
        {0x80b, "Slip Road (WG)", SurfaceColour{128, 128, 128}},
        {0x1808, "Unknown Surface Value 8 val", std::nullopt},
        {7, "Unknown Surface Value 7 val", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CTrk::SurfaceName(c.value), c.name) << c.value;
        EXPECT_EQ(CTrk::SurfaceBrush(c.value), c.fill) << c.value;
    }
}

TEST(Trk, CsvLines) {
    TrkLayout layout;
    TrkSectionLayout a;
    a.length = 19685;
    TrkSectionLayout b;
    b.type = 2;
    b.start = 5;
    b.length = 6;
    b.orientation = 3221225472u;
    // These fields get different values so that a swapped column would show in the row.
    b.unk1 = 7;
    b.unk2 = 8;
    b.unk3 = 9;
    b.curvature = -10;
    b.unk5 = 11;
    b.unk6 = 0xc0490fdb; // -3.14159f
    // Altitude and wall indices are not exported, so 99 must not turn up in the row.
    b.altitudeIndex = 99;
    layout.sections = {a, b};
    auto trk = Read(MakeTrk(layout));
    std::ostringstream out;
    trk->ExportCsv(out);
    // There is no heading row. The orientation is printed as a signed number, 3221225472 -
    // 4294967296 = -1073741824, and the bits of unk6 as a float with two decimals.
    EXPECT_EQ(out.str(), "1,0,19685,0,0,0,0,0,0,0.00\n2,5,6,-1073741824,7,8,9,-10,11,-3.14\n");

    CTrk empty;
    std::ostringstream none;
    empty.ExportCsv(none);
    EXPECT_EQ(none.str(), "");
}

// A record outside any document has nowhere to keep a change: its editor does not open, the
// record and the file's mark stay (in the editor every record's file has its document).
TEST(Trk, RecordsOutsideADocumentAreNotWrittenInPlace) {
    RecordingHost host;
    auto trk = Read(MakeTrk(SampleTrkLayout()));
    // A copy, not a reference, so the length before Explore is still there to compare with.
    const TrackSection section = trk->m_Sections[1];
    int opened = 0;
    ScopedEditors editors;
    editors.trackRecord = [&](Observer& record) {
        ++opened;
        // If this editor did open, it would leave a trace in the record as well as in the counter.
        if (auto* s = dynamic_cast<TrackSection*>(&record))
            s->m_Length = 1;
        return true;
    };
    trk->m_Sections[1].Explore();
    trk->m_Walls[0].Explore();
    trk->m_Altitudes[3].Explore();
    // A section, a wall and an altitude were tried, so the refusal is checked for three kinds of
    // record.
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(trk->m_Modified, 0);
    EXPECT_EQ(trk->m_Sections[1].m_Length, section.m_Length);
    EXPECT_NE(host.log.str().find("belongs to no open document"), std::string::npos);
}
