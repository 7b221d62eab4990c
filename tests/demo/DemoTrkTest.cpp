/*
 * Builds demo tracks from numbered circuit designs and checks the rules a track has to keep:
 * sections laid end to end, a lap that closes, walls in ordered strips and altitudes that join.
 * Bytes and ReadBack make the round trip through the stream format, so some tests check the track
 * as parsed and others as built. A failure inside either helper is recorded, and the test then
 * goes on with whatever was produced.
 */
#include "demo/DemoTrk.h"
#include "demo/Circuit.h"
#include "foundations/BinaryReader.h"
#include "support/Fixtures.h"
#include "track/TrackUnits.h"
#include "track/Trk.h"

#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <sstream>

namespace {
std::vector<std::uint8_t> Bytes(CTrk& trk) {
    std::ostringstream out;
    // A helper that returns a value cannot use ASSERT, which returns void from the enclosing
    // function, so a failed write is only recorded here.
    EXPECT_EQ(trk.WriteToStream(out), 1);
    const std::string s = out.str();
    return {s.begin(), s.end()};
}

// The track as its own reader sees it.
std::unique_ptr<CTrk> ReadBack(const std::vector<std::uint8_t>& bytes) {
    auto trk = std::make_unique<CTrk>();
    BinaryReader in = BinaryReader::FromBytes(bytes);
    EXPECT_EQ(trk->ReadFromStream(in), 1);
    // Nothing may be left over, so writer and reader agree on the length as well as on the fields.
    EXPECT_EQ(in.Remaining(), 0u);
    return trk;
}
} // namespace

TEST(DemoTrk, ReadsBackAndWritesTheSameBytes) {
    // Has to exist before the build and the round trip so that its log catches whatever they
    // write.
    RecordingHost host;
    auto built = BuildDemoTrk(DesignCircuit(3), 2, 3);
    const auto bytes = Bytes(*built);
    auto trk = ReadBack(bytes);
    EXPECT_EQ(trk->m_Version, 3000);
    EXPECT_EQ(trk->m_SectionCount, built->m_SectionCount);
    EXPECT_EQ(trk->m_WallCount, trk->m_SectionCount * kWallsPerSection);
    // Writing the parsed track again catches a field that the reader drops or alters, even if no
    // check above names it.
    EXPECT_EQ(Bytes(*trk), bytes);
    EXPECT_EQ(host.log.str(), "");
}

TEST(DemoTrk, ScaleMultipliesTheSections) {
    const CircuitDesign d = DesignCircuit(1);
    auto one = BuildDemoTrk(d, 1, 1);
    auto four = BuildDemoTrk(d, 4, 1);
    EXPECT_GT(one->m_SectionCount, static_cast<int>(d.segments.size()));
    // The length check that follows allows four units for each section of the finer track, so the
    // slack grows with the number of lengths summed.
    EXPECT_EQ(four->m_SectionCount, 4 * one->m_SectionCount);
    // The same circuit, whatever its detail.
    EXPECT_NEAR(four->m_TrackLength, one->m_TrackLength, 4 * four->m_SectionCount);
}

TEST(DemoTrk, TheLapClosesOnItsStart) {
    for (int scale : {1, 3, 10}) {
        auto trk = ReadBack(Bytes(*BuildDemoTrk(DesignCircuit(7), scale, 7)));
        // One revolution is 2147483648, one more than a 32-bit signed integer can hold, so the
        // sums need 64 bits.
        std::int64_t curvature = 0;
        std::int64_t length = 0;
        bool left = false, right = false, straight = false;
        for (const TrackSection& s : trk->m_Sections) {
            // Compared before this section's length is added: the first must start at 0 and each
            // later one where its predecessor ended.
            EXPECT_EQ(s.m_Start, length);
            length += s.m_Length;
            if (s.IsCurved()) {
                // The sum is signed, with left positive, so right-hand bends must be made up by
                // extra left ones for the total to be one revolution.
                curvature += s.m_Curvature;
                (s.m_Curvature > 0 ? left : right) = true;
            } else {
                straight = true;
            }
        }
        EXPECT_TRUE(left && right && straight);
        EXPECT_EQ(curvature, 2147483648LL) << "one revolution";
        EXPECT_EQ(trk->m_TrackLength, length);

        double endX = 0, endY = 0, endHeading = 0;
        // Each call overwrites the end point and heading, so those of the last section reported
        // are what remain.
        trk->ComputeCentreLine(0, 0, [&](const SectionGeometry& g) {
            endX = g.x1;
            endY = g.y1;
            endHeading = g.a1;
        });
        EXPECT_LT(std::hypot(endX, endY), 1.0) << "scale " << scale;
        // remainder gives the distance to the nearest whole turn, so headings just below and just
        // above 2π both come out near 0.
        EXPECT_NEAR(std::remainder(endHeading, 2 * kTrackPi), 0, 1e-6);

        // Update Track finds nothing to change.
        RecordingHost host;
        trk->UpdateTrack();
        EXPECT_EQ(trk->m_Modified, 0);
        EXPECT_EQ(trk->m_TrackLength, length);
    }
}

TEST(DemoTrk, WallsHoldEveryStripAndTheBarriersStand) {
    auto trk = BuildDemoTrk(DesignCircuit(1), 1, 1);
    std::set<std::int32_t> surfaces;
    int standing = 0;
    for (const WallSection& w : trk->m_Walls) {
        surfaces.insert(w.m_Surface);
        if (w.m_Height > 0) {
            ++standing;
            EXPECT_EQ(w.m_Surface, kSurfaceBarrier);
        }
    }
    // Equality works both ways: each of the five surfaces occurs somewhere, and no other does.
    EXPECT_EQ(surfaces, (std::set<std::int32_t>{kSurfaceRoad, kSurfaceGrass, kSurfaceKerb,
                                                kSurfaceGravel, kSurfaceBarrier}));
    EXPECT_EQ(standing, 2 * trk->m_SectionCount);
    for (const std::int32_t s : surfaces)
        EXPECT_EQ(CTrk::SurfaceName(s).find("Unknown"), std::string::npos) << s;

    // Each section's strips lie outwards in drawing order on both sides, and the road is the
    // innermost one; a strip starts where the last section's ended.
    for (std::size_t i = 0; i < trk->m_Sections.size(); ++i) {
        // Entries 0 to 4 have falling m_To values and 5 to 9 rising ones, with the road last in
        // both runs.
        const WallSection* w = &trk->m_Walls[i * kWallsPerSection];
        for (int k = 0; k < 4; ++k) {
            EXPECT_GT(w[k].m_To, w[k + 1].m_To);
            EXPECT_LT(w[5 + k].m_To, w[6 + k].m_To);
        }
        EXPECT_EQ(w[4].m_Surface, kSurfaceRoad);
        EXPECT_EQ(w[9].m_Surface, kSurfaceRoad);
        // Adding the size before taking 1 keeps the unsigned index from wrapping: section 0 of 50
        // gives 49, so the seam of the lap is checked too.
        const WallSection* prev =
            &trk->m_Walls[((i + trk->m_Sections.size() - 1) % trk->m_Sections.size()) *
                          kWallsPerSection];
        for (int k = 0; k < kWallsPerSection; ++k)
            EXPECT_EQ(w[k].m_From, prev[k].m_To);
    }
}

TEST(DemoTrk, AltitudesMakeAGentleHillThatJoinsUp) {
    auto trk = BuildDemoTrk(DesignCircuit(2), 2, 2);
    const auto n = trk->m_Sections.size();
    double highest = 0, lowest = 0, steepest = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const TrackSection& s = trk->m_Sections[i];
        const AltitudeSection& a =
            trk->m_Altitudes[static_cast<std::size_t>(s.m_AltitudeIndex) + 4];
        // The last section is paired with section 0, which makes the hill join up across the
        // start.
        const AltitudeSection& next =
            trk->m_Altitudes[static_cast<std::size_t>(
                                 trk->m_Sections[(i + 1) % n].m_AltitudeIndex) +
                             4];
        EXPECT_EQ(a.EndHeight(), next.m_StartHeight) << "section " << i;
        // These two deltas carry no information of their own: an m_Delta1 of 10 demands an
        // m_Delta4 of 30, so code that changes one must change both.
        EXPECT_EQ(a.m_Delta4, 3 * a.m_Delta1);
        EXPECT_EQ(a.m_Delta5, 2 * a.m_Delta2);
        // Both extremes start from 0, which is a height the track really has, as the last check
        // shows, so the seeds do not stretch the range.
        highest = std::max(highest, a.m_StartHeight / kLengthUnitsPerMetre);
        lowest = std::min(lowest, a.m_StartHeight / kLengthUnitsPerMetre);
        steepest = std::max(
            steepest, std::fabs(static_cast<double>(a.EndHeight() - a.m_StartHeight)) / s.m_Length);
    }
    EXPECT_GT(highest - lowest, 4.0);
    EXPECT_LT(highest - lowest, 15.0);
    EXPECT_LT(steepest, 0.05);
    EXPECT_EQ(trk->m_Altitudes[4].m_StartHeight, 0);
}
