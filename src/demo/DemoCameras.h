#pragma once

#include <cstdint>
#include <memory>

class CCam;
class CTrk;

// Television cameras for the track: TV1 cameras on posts spaced evenly along the track, TV2
// cameras on towers between them, each on the outside of the nearest bend and beyond the
// barrier, and a pit camera behind the pit lane. `scale` multiplies their number.
std::unique_ptr<CCam> BuildDemoCameras(CTrk& trk, int scale, std::uint64_t seed);
