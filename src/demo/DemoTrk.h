#pragma once

#include "demo/Circuit.h"

#include <cstdint>
#include <memory>

class CTrk;

// Surface values the demo's walls use.
constexpr std::int32_t kSurfaceRoad = 1;
constexpr std::int32_t kSurfaceGrass = 4;
constexpr std::int32_t kSurfaceKerb = 5;
constexpr std::int32_t kSurfaceGravel = 6;
constexpr std::int32_t kSurfaceBarrier = 0x808;

// Walls of every section, in drawing order: the left side from the barrier inwards, then the
// right side the same way, so that each strip painted from the centre line leaves the outer
// part of the one before it showing.
constexpr int kWallsPerSection = 10;
// Altitude records per section: one per wall, the centre line reading the fifth.
constexpr int kDemoLaterals = kWallsPerSection;
// The metres either side of the centre line that the road itself takes.
constexpr double kRoadHalfWidth = 5.0;

// The track definition of the circuit (full layout, version 3000): each segment cut into
// sections (`scale` times the plan's detail), the walls of road, kerb, grass, gravel and
// barrier strips beside them, and a gentle hill in the altitude records. Lengths and turns are
// rounded so that the turns make exactly one revolution.
std::unique_ptr<CTrk> BuildDemoTrk(const CircuitDesign& design, int scale, std::uint64_t seed);

// The number of sections a segment is cut into.
int SectionsForSegment(const CircuitSegment& segment, int scale);

// Ground height in metres at a distance along the track of the given length.
struct DemoHill {
    double lapLength = 1;
    double main = 7.5;   // the hill's height
    double second = 2.0; // a dip and crest on top of it
    double phase = 0;
    double At(double s) const;
    double Slope(double s) const; // metres per metre
};
DemoHill MakeDemoHill(double lapLength, std::uint64_t seed);
