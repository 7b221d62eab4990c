#pragma once

#include <cstdint>
#include <string>

// track.ini: section "track" with its five keys.
std::string TrackIniText(double lapMetres, int turns, std::uint64_t seed);
// record.ini: the lap records of the track.
std::string RecordIniText(double lapMetres, std::uint64_t seed);
