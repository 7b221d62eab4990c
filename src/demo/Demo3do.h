#pragma once

#include <cstdint>
#include <memory>

class C3do;
class CTrk;

// The track's own 3DO (variant 0), built from the track definition's geometry: every section's
// road, kerb, grass and gravel strips between its wall edges, textured under flavor-5
// selectors with their display classes, and its barriers as flat walls. Sections are grouped
// in blocks of four, each a distance switch between a coarse far level and the detailed near
// level under the block's plane selector. Beside the track: two grandstands and marshal huts
// placed by position nodes (their own .3do members, the shared object nodes under several
// positions), trees as sprites, a sky panorama, and a bounding cuboid around everything. The
// handles "track" and "scenery" name the two sub-trees. Point 0 is the track's start.
// `mainStraight` is the length of the start and finish straight, where the grandstands go.
std::unique_ptr<C3do> BuildDemoTrack3do(CTrk& trk, double mainStraight, int scale,
                                        std::uint64_t seed);
