/*
 * Turns a circuit plan into a filled CTrk, working in metres and degrees and rounding to whole
 * file units. Each segment is first cut into pieces whose lengths and turns are settled for the
 * entire lap, because the hill and the record offsets depend on the final totals. A second pass
 * walks the pieces in lap order and writes section, wall and altitude records side by side,
 * carrying the start distance, the heading and the previous wall offsets from one section to the
 * next. The lap closes on itself in heading, height and wall position.
 */
#include "demo/DemoTrk.h"

#include "demo/Random.h"
#include "track/TrackUnits.h"
#include "track/Trk.h"

#include <cmath>

namespace {
constexpr double kTwoPi = 2 * 3.14159265358979323846;

// Rounds to the nearest unit instead of truncating, so offsets left and right of the centre line
// stay symmetric.
std::int32_t Units(double metres) {
    return static_cast<std::int32_t>(std::lround(metres * kLengthUnitsPerMetre));
}

// The lateral edges of one side of a segment, metres from the centre line, outermost first.
struct SideEdges {
    // Distances here are unsigned; PlanWalls gives them the sign of their side.
    double barrier, runoff, verge, kerb, road;
    std::int32_t runoffSurface, kerbSurface;
    double barrierHeight;
};

// The outside of a curve gets a gravel trap and a barrier set back; both sides of a curve get
// kerbs. The left of the start and finish straight is the pit lane.
SideEdges EdgesFor(const CircuitSegment& seg, int index, bool left) {
    // The defaults describe a plain straight, and the blocks below overwrite just what differs.
    SideEdges e{14.0, 13.0, 9.0, 6.2, kRoadHalfWidth, kSurfaceGrass, kSurfaceGrass, 1.0};
    if (seg.curved) {
        // A positive turn has its outside on the right: with turnDegrees 90, left = false gives
        // true and left = true gives false.
        const bool outside = (seg.turnDegrees > 0) != left;
        e.kerbSurface = kSurfaceKerb;
        if (outside) {
            e.barrier = 24.0;
            e.runoff = 23.0;
            e.runoffSurface = kSurfaceGravel;
        } else {
            e.barrier = 12.0;
            e.runoff = 11.0;
        }
    }
    // This runs after the curve block so that the first segment's barrier and run-off win over the
    // values set there. Kerbs chosen for a curve are kept.
    if (index == 0) {
        if (left) { // pit lane between the verge and the pit wall
            e.barrier = 26.0;
            e.runoff = 25.0;
            e.verge = 15.0;
            e.runoffSurface = kSurfaceRoad;
        } else { // the grandstand's fence
            e.barrier = 16.0;
            e.runoff = 15.0;
            e.barrierHeight = 2.5;
        }
    }
    return e;
}

// One wall of a section: offset in metres from the centre line, positive on the left, and height
// in metres.
struct WallPlan {
    double offset;
    std::int32_t surface;
    double height;
};

// Fills entries 0 to 4 for the left side and 5 to 9 for the right, both from the barrier inwards.
// An ordinary straight gives 14, 13, 9, 6.2, 5 and then -14, -13, -9, -6.2, -5.
void PlanWalls(const CircuitSegment& seg, int index, WallPlan out[kWallsPerSection]) {
    for (int side = 0; side < 2; ++side) {
        const bool left = side == 0;
        const double sign = left ? 1.0 : -1.0;
        const SideEdges e = EdgesFor(seg, index, left);
        WallPlan* w = out + side * 5;
        w[0] = {sign * e.barrier, kSurfaceBarrier, e.barrierHeight};
        w[1] = {sign * e.runoff, e.runoffSurface, 0};
        w[2] = {sign * e.verge, kSurfaceGrass, 0};
        w[3] = {sign * e.kerb, e.kerbSurface, 0};
        w[4] = {sign * e.road, kSurfaceRoad, 0};
    }
}

// Cuts a total into n integer parts whose sum is exactly the rounded total.
std::int64_t CumulativePart(double total, int n, int k) {
    auto at = [&](int i) { return static_cast<std::int64_t>(std::llround(total * i / n)); };
    return at(k + 1) - at(k);
}
} // namespace

// Subtracting the phase term makes the height zero at s = 0. Both waves fit whole periods into
// lapLength, so the height at the end of the lap is zero again.
double DemoHill::At(double s) const {
    const double u = s / lapLength;
    return main * (1 - std::cos(kTwoPi * u)) / 2 + second * std::sin(2 * kTwoPi * u + phase) -
           second * std::sin(phase);
}

// The exact derivative of At, and it must change together with it: the altitude cubics take their
// end slopes from here and would no longer follow the hill.
double DemoHill::Slope(double s) const {
    const double u = s / lapLength;
    return (main * kTwoPi * std::sin(kTwoPi * u) / 2 +
            second * 2 * kTwoPi * std::cos(2 * kTwoPi * u + phase)) /
           lapLength;
}

DemoHill MakeDemoHill(double lapLength, std::uint64_t seed) {
    // The order of the three draws below is part of the result, as swapping them gives another
    // hill for the same seed.
    DemoRandom random = DemoRandom(seed).Fork(7);
    DemoHill hill;
    hill.lapLength = lapLength;
    hill.main = random.Range(6.0, 9.0);
    hill.second = random.Range(1.2, 2.4);
    hill.phase = random.Range(0, kTwoPi);
    return hill;
}

// A curve gets a section per started 15 degrees, a straight one per started 100 metres. A 40
// degree curve at scale 2 gives 3 * 2 = 6 sections. Both factors are at least 1, so no segment
// vanishes.
int SectionsForSegment(const CircuitSegment& segment, int scale) {
    const int base = segment.curved
                         ? static_cast<int>(std::ceil(std::fabs(segment.turnDegrees) / 15.0))
                         : static_cast<int>(std::ceil(segment.length / 100.0));
    return std::max(1, base) * std::max(1, scale);
}

std::unique_ptr<CTrk> BuildDemoTrk(const CircuitDesign& design, int scale, std::uint64_t seed) {
    auto trk = std::make_unique<CTrk>();
    trk->m_Name = "demo.trk";

    // Lengths and turns in file units. The turns of all sections together make exactly one
    // revolution (2^31 as a curvature), so that the heading comes round to where it started.
    struct Piece {
        // Type 1 is a straight and 2 a curve; segment is the index into the design, needed later
        // to find the edges.
        std::int32_t type, length, curvature;
        int segment;
    };
    std::vector<Piece> pieces;
    double turnSoFar = 0; // degrees
    std::int64_t curvatureSoFar = 0;
    for (std::size_t i = 0; i < design.segments.size(); ++i) {
        const CircuitSegment& seg = design.segments[i];
        const int n = SectionsForSegment(seg, scale);
        const double lengthUnits = seg.length * kLengthUnitsPerMetre;
        for (int k = 0; k < n; ++k) {
            Piece p{seg.curved ? 2 : 1,
                    static_cast<std::int32_t>(CumulativePart(lengthUnits, n, k)), 0,
                    static_cast<int>(i)};
            if (seg.curved) {
                turnSoFar += seg.turnDegrees / n;
                // A curvature counts 720 degrees as 2^32, so a 90 degree turn is 536870912. Each
                // piece gets the difference between rounded running totals, which keeps rounding
                // errors from piling up around the lap.
                const auto target =
                    static_cast<std::int64_t>(std::llround(turnSoFar / 720.0 * 4294967296.0));
                p.curvature = static_cast<std::int32_t>(target - curvatureSoFar);
                curvatureSoFar = target;
            }
            pieces.push_back(p);
        }
    }
    // Rounding of the turns is taken up by the last curve.
    const std::int64_t revolution = 2147483648LL;
    // Searches backwards for the last curve, since a straight must keep curvature 0. For turns
    // that add up to 360 degrees the correction is a rounding remainder at most; any larger
    // difference would also land in this one section.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
        if (it->type == 2) {
            it->curvature = static_cast<std::int32_t>(it->curvature + revolution - curvatureSoFar);
            break;
        }

    const auto n = static_cast<std::int32_t>(pieces.size());
    trk->m_Version = 3000;
    trk->m_LateralCount = kDemoLaterals;
    trk->m_SectionCount = n;
    trk->m_WallBlockSize = n * kWallsPerSection * 32;

    WallPlan reference[kWallsPerSection];
    // Index 1 keeps the special edges of the first segment out of the reference offsets.
    PlanWalls(CircuitSegment{}, 1, reference);
    // Sixteen slots are set although ten are used; the rest stay zero.
    trk->m_Laterals.assign(16, 0);
    for (int k = 0; k < kWallsPerSection; ++k)
        trk->m_Laterals[static_cast<std::size_t>(k)] = Units(reference[k].offset);

    std::int64_t lapUnits = 0;
    for (const Piece& p : pieces)
        lapUnits += p.length;
    // The hill is fitted to the sum of the rounded lengths, not to the design's own length, so
    // that its period ends exactly where the last section does.
    const DemoHill hill = MakeDemoHill(lapUnits / kLengthUnitsPerMetre, seed);

    // Section records follow the tables counted here. With 100 sections they begin at 28 + 64 +
    // 400 + 32000 + 32000 = 64492, and each takes 52 bytes.
    const std::int64_t recordsStart =
        28 + 64 + 4LL * n + 32LL * n * kDemoLaterals + 32LL * n * kWallsPerSection;
    trk->m_Sections.resize(static_cast<std::size_t>(n));
    trk->m_SectionOffsets.resize(static_cast<std::size_t>(n));
    trk->m_Walls.resize(static_cast<std::size_t>(n) * kWallsPerSection);
    trk->m_Altitudes.resize(static_cast<std::size_t>(n) * kDemoLaterals);

    std::int64_t start = 0, orientation = 0;
    WallPlan previous[kWallsPerSection];
    // The lap is a loop, so the first section's walls start from the edges of the last segment.
    // The design must hold at least one segment.
    PlanWalls(design.segments.back(), static_cast<int>(design.segments.size()) - 1, previous);
    int lastSegment = -1;
    for (std::int32_t i = 0; i < n; ++i) {
        const Piece& p = pieces[static_cast<std::size_t>(i)];
        TrackSection& s = trk->m_Sections[static_cast<std::size_t>(i)];
        // The back pointers stay valid after the return, because moving the unique_ptr does not
        // move the track itself.
        s.m_Trk = trk.get();
        s.m_Type = p.type;
        s.m_Start = static_cast<std::int32_t>(start);
        s.m_Length = p.length;
        // Going through the unsigned type wraps the heading at 2^32, one full circle, so three
        // quarters of a turn comes out as a negative number.
        s.m_Orientation = static_cast<std::int32_t>(static_cast<std::uint32_t>(orientation));
        s.m_Curvature = p.curvature;
        s.m_AltitudeIndex = i * kDemoLaterals;
        s.m_WallCount = kWallsPerSection;
        s.m_WallIndexStart = i * kWallsPerSection;
        trk->m_SectionOffsets[static_cast<std::size_t>(i)] =
            static_cast<std::int32_t>(recordsStart + 52LL * i);

        // Walls move from the last segment's edges to this one's over its first section.
        WallPlan plan[kWallsPerSection];
        PlanWalls(design.segments[static_cast<std::size_t>(p.segment)], p.segment, plan);
        // Only the offset is blended; surface and height switch at once where the new segment
        // begins.
        const bool first = p.segment != lastSegment;
        lastSegment = p.segment;
        for (int k = 0; k < kWallsPerSection; ++k) {
            WallSection& w = trk->m_Walls[static_cast<std::size_t>(i) * kWallsPerSection + k];
            w.m_Trk = trk.get();
            w.m_From = Units(first ? previous[k].offset : plan[k].offset);
            w.m_To = Units(plan[k].offset);
            w.m_Surface = plan[k].surface;
            w.m_Height = Units(plan[k].height);
            previous[k] = plan[k];
        }

        // A cubic per section through the hill's heights and slopes at both ends; the three
        // terms add up exactly to the rise, so each section starts where the last one ended.
        const double s0 = start / kLengthUnitsPerMetre;
        const double s1 = (start + p.length) / kLengthUnitsPerMetre;
        const double len = s1 - s0;
        const std::int32_t h0 = Units(hill.At(s0));
        // The last section ends at the height of s = 0 itself, so the lap closes without a one
        // unit step from floating point error.
        const std::int32_t h1 = i + 1 == n ? Units(hill.At(0)) : Units(hill.At(s1));
        // Slopes are scaled by the section's length because the cubic runs over a parameter from 0
        // to 1.
        const double m0 = hill.Slope(s0) * len * kLengthUnitsPerMetre;
        const double m1 = hill.Slope(s1) * len * kLengthUnitsPerMetre;
        const double rise = static_cast<double>(h1) - h0;
        // The height is h0 + d3 t + d2 t² + d1 t³. With a rise of 100 and slopes m0 = 60 and m1 =
        // 90, d3 = 60, d2 = 300 - 120 - 90 = 90 and d1 = 100 - 90 - 60 = -50. Taking d1 as the
        // remainder lets it absorb the rounding of the other two.
        const auto d3 = static_cast<std::int32_t>(std::lround(m0));
        const auto d2 = static_cast<std::int32_t>(std::lround(3 * rise - 2 * m0 - m1));
        const auto d1 = static_cast<std::int32_t>(h1 - h0 - d2 - d3);
        // All laterals get the same cubic, so the ground is level across the track.
        for (int k = 0; k < kDemoLaterals; ++k) {
            AltitudeSection& a = trk->m_Altitudes[static_cast<std::size_t>(i) * kDemoLaterals + k];
            a.m_Trk = trk.get();
            a.m_Delta1 = d1;
            a.m_Delta2 = d2;
            a.m_Delta3 = d3;
            a.m_StartHeight = h0;
            // Together with d3 these are the coefficients of the cubic's derivative, 3 d1 t² + 2
            // d2 t + d3; they must follow any change to d1 or d2.
            a.m_Delta4 = 3 * d1;
            a.m_Delta5 = 2 * d2;
        }

        start += p.length;
        orientation +=
            2LL * p.curvature; // an orientation counts 360 degrees where a turn counts 720
    }
    trk->m_TrackLength = static_cast<std::int32_t>(start);
    trk->m_AltitudeCount = static_cast<std::int64_t>(n) * kDemoLaterals;
    trk->m_WallCount = static_cast<std::int64_t>(n) * kWallsPerSection;
    trk->m_TablesPresent = 1;
    trk->m_Loaded = 1;
    return trk;
}
