#pragma once

#include "track/AltitudeSection.h"
#include "track/TrackSection.h"
#include "track/WallSection.h"

#include <cstdint>
#include <string>

// What is known of each field of the track's records, for the tool tips of the table and the
// record editors, and how its raw value reads to a person (metres, degrees, a surface).
enum class TrackReading { Plain, Length, Orientation, Curvature, Surface, Float32 };

struct TrackFieldNote {
    const char* known; // "Unknown: ..." when nothing is
    TrackReading reading;
};

const TrackFieldNote& NoteOf(std::int32_t TrackSection::* field);
const TrackFieldNote& NoteOf(std::int32_t WallSection::* field);
const TrackFieldNote& NoteOf(std::int32_t AltitudeSection::* field);

// The raw value as a person reads it: "152.400 m", "90.000°", "Road", "0.25"; empty for a plain
// number.
std::string ReadableValue(TrackReading reading, std::int64_t raw);
// The known text, then the readable value on its own line when there is one.
std::string TrackFieldTip(const TrackFieldNote& note, std::int64_t raw);
