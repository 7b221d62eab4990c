/*
 * Checks what CTrk derives from its records: the centre line, wall edges, altitude heights,
 * lookups by distance, and the starts and track length that UpdateTrack rewrites. The tests
 * describe a track as a TrkLayout, turn it into bytes and let CTrk read them back.
 * ComputeCentreLine hands the geometry of the sections to a callback in order and also stores it
 * in m_Sections, and ForEachWall works from the geometry given to that callback. Lengths in the
 * records are integers, 19685 to the metre, while the walked coordinates and SectionAtDistance use
 * metres.
 */
#include "documents/RecordEdits.h"
#include "support/Fixtures.h"
#include "support/SectionWalk.h"
#include "support/TrackBuilders.h"
#include "track/Trk.h"

#include <gtest/gtest.h>
#include <vector>

namespace {
// The result of the read is kept in m_Loaded and not asserted here, so a test that depends on the
// tables has to check HasTables itself.
std::unique_ptr<CTrk> Read(const TrkLayout& layout) {
    auto trk = std::make_unique<CTrk>();
    BinaryReader in = BinaryReader::FromBytes(MakeTrk(layout));
    trk->m_Loaded = trk->ReadFromStream(in);
    return trk;
}

TrkSectionLayout Straight(std::int32_t length, std::uint32_t orientation = 0) {
    TrkSectionLayout s;
    s.length = length;
    s.orientation = orientation;
    return s;
}

// A positive curvature turns left and a negative one right. Over the 157 m used below, 536870912
// makes a quarter turn, whereas an orientation needs 1073741824 for the same angle.
TrkSectionLayout Curve(std::int32_t length, std::int32_t curvature) {
    TrkSectionLayout s;
    s.type = 2;
    s.length = length;
    s.curvature = curvature;
    return s;
}

// The walk starts at (x, y) and takes its heading from the first section's orientation. Besides
// filling the returned list it updates the start, end and heading fields in trk, which is why trk
// is not const.
std::vector<SectionGeometry> Walk(CTrk& trk, double x = 0, double y = 0) {
    std::vector<SectionGeometry> out;
    trk.ComputeCentreLine(x, y, [&](const SectionGeometry& g) { out.push_back(g); });
    return out;
}
} // namespace

TEST(TrackGeometry, CentreLineCases) {
    struct Case {
        const char* what;
        std::vector<TrkSectionLayout> sections;
        std::size_t index;
        double x1, y1, a1, radius, cx, cy;
    };
    // Half of 3.14159265, not the closest double to pi/2. The two differ by about 1.8e-9, more
    // than the 1e-9 allowed for a1 below, so a more exact constant here would fail the test.
    const double q = 1.570796325;
    // The radius carries the sign of the turn: 157 m / 1.570796325 = 99.9493 m, negative to the
    // right. From the origin along +x the centre then lies at y = radius, on either side.
    // Straights, and a curve with curvature 0, report radius and centre as 0.
    const Case cases[] = {
        {"straight along +x", {Straight(19685 * 100)}, 0, 100, 0, 0, 0, 0, 0},
        {"straight after a quarter turn",
         {Straight(19685 * 100, 1073741824)},
         0,
         0,
         100,
         q,
         0,
         0,
         0},
        {"left quarter circle",
         {Curve(19685 * 157, 536870912)},
         0,
         99.9493,
         99.9493,
         q,
         99.9493,
         0,
         99.9493},
        {"right quarter circle",
         {Curve(19685 * 157, -536870912)},
         0,
         99.9493,
         -99.9493,
         -q,
         -99.9493,
         0,
         -99.9493},
        {"later orientations are ignored",
         {Curve(19685 * 157, 536870912), Straight(19685 * 10, 12345678)},
         1,
         99.9493,
         109.9493,
         q,
         0,
         0,
         0},
        {"curve without turn runs straight", {Curve(19685 * 10, 0)}, 0, 10, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        TrkLayout layout;
        layout.sections = c.sections;
        auto trk = Read(layout);
        auto walk = Walk(*trk);
        ASSERT_EQ(walk.size(), c.sections.size()) << c.what;
        const SectionGeometry& g = walk[c.index];
        EXPECT_NEAR(g.x1, c.x1, 1e-3) << c.what;
        EXPECT_NEAR(g.y1, c.y1, 1e-3) << c.what;
        EXPECT_NEAR(g.a1, c.a1, 1e-9) << c.what;
        EXPECT_NEAR(g.radius, c.radius, 1e-3) << c.what;
        EXPECT_NEAR(g.centreX, c.cx, 1e-3) << c.what;
        EXPECT_NEAR(g.centreY, c.cy, 1e-3) << c.what;
        // The stored end must equal the one passed to the callback exactly, with no tolerance,
        // because both come from the same walk.
        const TrackSection& s = trk->m_Sections[c.index];
        EXPECT_EQ(s.m_EndX, g.x1) << c.what;
        EXPECT_EQ(s.m_EndY, g.y1) << c.what;
    }
}

TEST(TrackGeometry, ChordHeadingOfACurveIsHalfTheTurn) {
    TrkLayout layout;
    layout.sections = {Curve(19685 * 157, 536870912), Straight(19685)};
    auto trk = Read(layout);
    auto walk = Walk(*trk, 10, 20);
    // The chord from start to end of an arc points halfway between the two tangents: a turn of
    // 1.5708 from heading 0 gives a chord heading of 0.7854.
    EXPECT_NEAR(trk->m_Sections[0].m_ChordHeading, 1.570796325 / 2, 1e-12);
    EXPECT_DOUBLE_EQ(trk->m_Sections[1].m_StartX, walk[0].x1);
    EXPECT_NEAR(walk[0].x0, 10, 0);
    EXPECT_NEAR(trk->m_Sections[1].m_StartHeading, 1.570796325, 1e-12);
}

TEST(TrackGeometry, WallEdgesStopAtTheEndOfTheWallTable) {
    TrkLayout layout;
    TrkSectionLayout s = Straight(19685 * 100);
    // Wall 0 is only a filler, so that an index into the whole table and an index within the
    // section cannot be confused.
    s.wallIndexStart = 1;
    s.wallCount = 5; // only walls 1 and 2 exist
    layout.walls = {{}, {19685 * 5, 19685 * 5}, {-19685 * 2, -19685 * 3}};
    layout.sections = {s};
    auto trk = Read(layout);
    std::vector<WallEdge> edges;
    trk->ComputeCentreLine(0, 0, [&](const SectionGeometry& g) {
        trk->ForEachWall(g, [&](const WallEdge& e) { edges.push_back(e); });
    });
    ASSERT_EQ(edges.size(), 2u);
    // Wall offsets are measured to the left of the heading. Along +x an offset of 5 m gives y = 5
    // at both ends, while the second wall runs from -2 m at its start to -3 m at its end.
    EXPECT_NEAR(edges[0].w0x, 0, 1e-6);
    EXPECT_NEAR(edges[0].w0y, 5, 1e-6);
    EXPECT_NEAR(edges[0].w1x, 100, 1e-6);
    EXPECT_NEAR(edges[0].w1y, 5, 1e-6);
    EXPECT_NEAR(edges[1].w0y, -2, 1e-6);
    EXPECT_NEAR(edges[1].w1y, -3, 1e-6);
    // k counts from the section's first wall, so table entry 2 is reported as 1.
    EXPECT_EQ(edges[1].k, 1);

    TrkLayout negative = layout;
    // A negative first index yields no walls at all; the walk does not skip ahead to index 0,
    // although a count of 5 from -1 would reach valid entries.
    negative.sections[0].wallIndexStart = -1;
    auto trk2 = Read(negative);
    int seen = 0;
    trk2->ComputeCentreLine(0, 0, [&](const SectionGeometry& g) {
        trk2->ForEachWall(g, [&](const WallEdge&) { ++seen; });
    });
    EXPECT_EQ(seen, 0);
}

TEST(TrackGeometry, HeightsOutsideTheAltitudeTableAreZero) {
    TrkLayout layout;
    layout.lateralCount = 1;
    // One section with one lateral gives a single altitude record. Its start height is 2 m and its
    // first three deltas are 1 m each, so the end height is 2 + 1 + 1 + 1 = 5 m.
    layout.altitudes = {{19685, 19685, 19685, 19685 * 2, 0, 0, 0, 0}};
    layout.sections = {Straight(10)};
    auto trk = Read(layout);
    AltitudeHeights h = trk->HeightsAt(0);
    EXPECT_DOUBLE_EQ(h.start, 2);
    EXPECT_DOUBLE_EQ(h.end, 5);
    // The index is 64 bits wide. The last value does not fit in 32 bits and must be refused as it
    // stands, not narrowed first.
    for (std::int64_t index : {-1LL, 1LL, 4LL, 0x7fffffffLL + 4}) {
        AltitudeHeights out = trk->HeightsAt(index);
        EXPECT_EQ(out.start, 0) << index;
        EXPECT_EQ(out.end, 0) << index;
    }
}

// SectionAtDistance picks the first section whose running end lies beyond the distance. At 10 the
// ends 10 and 5 are not beyond it but 25 is, so section 1 is passed over; a negative distance
// falls in section 0, and 25 itself is past the track.
TEST(TrackGeometry, SectionAtDistanceAndDistanceToSection) {
    TrkLayout layout;
    layout.sections = {Straight(19685 * 10), Curve(-19685 * 5, 1000), Straight(19685 * 20)};
    auto trk = Read(layout);
    struct Case {
        double d;
        int section; // -1 none
    };
    // Signed lengths: 10, 5 (running 10 - 5 = 5), 25.
    const Case cases[] = {{-3, 0}, {0, 0}, {9.99, 0}, {10, 2}, {24.99, 2}, {25, -1}, {1e9, -1}};
    for (const Case& c : cases) {
        TrackSection* s = trk->SectionAtDistance(c.d);
        int got = s ? static_cast<int>(s - trk->m_Sections.data()) : -1;
        EXPECT_EQ(got, c.section) << c.d;
    }
    // This direction answers in record units, not metres, and gives the distance to the start of
    // the section.
    EXPECT_EQ(trk->DistanceToSection(trk->m_Sections[0]), 0);
    EXPECT_EQ(trk->DistanceToSection(trk->m_Sections[1]), 19685 * 10);
    // The curve's length counts by its magnitude.
    EXPECT_EQ(trk->DistanceToSection(trk->m_Sections[2]), 19685 * 15);

    CTrk empty;
    EXPECT_EQ(empty.SectionAtDistance(0), nullptr);
}

TEST(TrackGeometry, LookupsByDistanceAgreeWithTheWalk) {
    struct Case {
        const char* what;
        std::vector<TrkSectionLayout> sections;
    };
    const std::int32_t m = 19685;
    // The last case needs sums wider than 32 bits, and also the magnitude of the lowest 32-bit
    // value, which has no positive counterpart in 32 bits.
    const Case cases[] = {
        {"no sections", {}},
        {"one zero-length section", {Straight(0)}},
        {"zero lengths first, between and last",
         {Straight(0), Straight(0), Straight(m * 3), Straight(0), Curve(0, 99), Straight(7),
          Straight(0)}},
        {"only zero lengths", {Straight(0), Curve(0, 5), Straight(0)}},
        // The running end falls and rises again: a distance can lie before an earlier end.
        {"negative lengths",
         {Straight(m * 10), Straight(-m * 4), Curve(-m * 3, 1000), Straight(m * 2),
          Straight(m * 6), Straight(-m * 30), Straight(m * 40)}},
        {"starting backwards", {Straight(-m), Straight(m * 3)}},
        {"lengths near the 32-bit limits",
         {Straight(0x7fffffff), Curve(0x7fffffff, 1), Curve(-0x7fffffff - 1, -1),
          Straight(0x7fffffff)}},
    };
    for (const Case& c : cases) {
        TrkLayout layout;
        layout.sections = c.sections;
        auto trk = Read(layout);
        ASSERT_TRUE(trk->HasTables()) << c.what;
        ExpectLookupsMatchWalk(*trk, c.what);
    }
    // Without tables: no section anywhere and no distance.
    CTrk unread;
    // The list has two records but nothing was read, so the lookups must go by the missing tables
    // and not by the size of the list.
    unread.m_Sections.resize(2);
    EXPECT_EQ(unread.SectionAtDistance(-1), nullptr);
    EXPECT_EQ(unread.DistanceToSection(unread.m_Sections[1]), 0);
}

// The lookups answer from a table: every way a section's length or type changes must reach it.
TEST(TrackGeometry, LookupsFollowEditsOfTheSections) {
    const std::int32_t m = 19685;
    TrkLayout layout;
    layout.sections = {Straight(m * 10), Curve(-m * 5, 1000), Straight(m * 20), Straight(m)};
    auto trk = Read(layout);
    ExpectLookupsMatchWalk(*trk, "as read");

    // An undoable edit, applied and reverted: a longer first section, the curve made straight.
    TrackSection edited = trk->m_Sections[1];
    edited.m_Type = 1;
    edited.m_Length = m * 50;
    auto edit = MakeTrackRecordEdit(trk->m_Sections[1], edited);
    ASSERT_NE(edit, nullptr);
    edit->Apply();
    ASSERT_EQ(trk->m_Sections[1].m_Length, m * 50);
    // With the edit the running ends start 10, 60, so 12 m lies in section 1. Before it they were
    // 10, 5, 25 and the answer was section 2; a table left from the earlier call would still say
    // so.
    EXPECT_EQ(trk->SectionAtDistance(12), &trk->m_Sections[1]);
    ExpectLookupsMatchWalk(*trk, "edited");
    edit->Revert();
    ExpectLookupsMatchWalk(*trk, "reverted");

    // A record changed in place, then announced.
    trk->m_Sections[0].m_Length = 0;
    // Assigning to m_Length directly leaves the number of sections as it was, so the change has to
    // be announced. The running ends become 0, -5, 15, 16, and the first one beyond 0 belongs to
    // section 2.
    trk->SectionsChanged();
    EXPECT_EQ(trk->SectionAtDistance(0), &trk->m_Sections[2]);
    ExpectLookupsMatchWalk(*trk, "edited in place");

    // A list that grows is noticed without a word.
    TrackSection more;
    more.m_Length = m * 1000;
    // push_back may move the records, so section pointers and references taken earlier must not be
    // used from here on.
    trk->m_Sections.push_back(more);
    ExpectLookupsMatchWalk(*trk, "grown");
}

TEST(TrackGeometry, UpdateTrackRecomputesStartsAndLength) {
    RecordingHost host;
    TrkLayout layout;
    layout.trackLength = 19685;
    layout.sections = {Straight(19685 * 100), Curve(19685 * 157, 536870912), Straight(19685)};
    layout.sections[0].start = 50;
    // The first start, 50, is kept as the origin and carried through. This one already agrees with
    // it, so only the third is wrong.
    layout.sections[1].start = 50 + 19685 * 100;
    layout.sections[2].start = 7; // wrong
    auto trk = Read(layout);
    trk->UpdateTrack();
    EXPECT_EQ(trk->m_Sections[2].m_Start, 50 + 19685 * 257);
    // The new length is the end of the last section, including the initial 50: 50 + 258 * 19685 =
    // 5078780, printed as 258.003 metres.
    EXPECT_EQ(trk->m_TrackLength, 50 + 19685 * 258);
    EXPECT_EQ(trk->m_Modified, 1);
    EXPECT_EQ(host.log.str(), "updating Track..done\n"
                              "Old Track Length=19685 = 1 Meters\n"
                              "New Track Length=5078780 = 258.003 Meters\n"
                              "Total Track Angle = 90\n");
}

TEST(TrackGeometry, UpdateTrackWithCorrectStartsOnlyReplacesTheLength) {
    RecordingHost host;
    TrkLayout layout;
    layout.trackLength = 300;
    layout.sections = {Straight(100), Straight(200)};
    layout.sections[1].start = 100;
    auto trk = Read(layout);
    trk->UpdateTrack();
    // The starts 0 and 100 and the length 0 + 100 + 200 = 300 are already right, so the file must
    // not be marked as changed.
    EXPECT_EQ(trk->m_Modified, 0);
    EXPECT_EQ(trk->m_TrackLength, 300);

    // A new length is kept for the next save even when every start was right.
    trk->m_TrackLength = 1;
    trk->UpdateTrack();
    EXPECT_EQ(trk->m_TrackLength, 300);
    EXPECT_EQ(trk->m_Modified, 1);

    TrkLayout none;
    auto empty = Read(none);
    // Without sections there is no end to take a length from, so the stored length stays and the
    // file is not marked.
    empty->m_TrackLength = 19685;
    empty->UpdateTrack();
    EXPECT_EQ(empty->m_TrackLength, 19685);
    EXPECT_EQ(empty->m_Modified, 0);
    EXPECT_NE(host.log.str().find("Total Track Angle = 0\n"), std::string::npos);
}
