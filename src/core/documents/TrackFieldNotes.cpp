/*
 * Turns a record field, named by its pointer to member, and its raw integer into the text of a
 * tool tip. NoteOf chooses the table by the record's type and Find looks the field up in it; the
 * note found carries both the known text and the way to read the number. TrackFieldTip joins that
 * text to what ReadableValue makes of the raw value. The tables are constants that last as long as
 * the program, so the references handed out stay valid.
 */
#include "documents/TrackFieldNotes.h"

#include "foundations/Format.h"
#include "track/Surface.h"
#include "track/TrackUnits.h"

#include <bit>
#include <iterator>

namespace {
constexpr const char* kUnknown = "Unknown: not interpreted; written back as read.";
// Stands in for a field that has no row, so a lookup needs no null test. It has to be a lasting
// object because Find returns a reference to it.
const TrackFieldNote kUnknownNote{kUnknown, TrackReading::Plain};

// The member pointer serves as the key, so a row naming a field its record lacks does not compile.
template <class Record> struct FieldNote {
    std::int32_t Record::* field;
    TrackFieldNote note;
};

// The two angle fields have different scales: by the texts below, 2^30 is 90 degrees as an
// orientation but 180 as a curvature, so they need separate readings.
const FieldNote<TrackSection> kSectionNotes[] = {
    {&TrackSection::m_Type, {"Type: 1 = straight, 2 = curved.", TrackReading::Plain}},
    {&TrackSection::m_Start,
     {"Start: distance from the start of the track to the section's start (19685 units to "
      "the metre).",
      TrackReading::Length}},
    {&TrackSection::m_Length,
     {"Length: of the section along the centre line (19685 units to the metre).",
      TrackReading::Length}},
    {&TrackSection::m_Orientation,
     {"Orientation: the heading at the section's start (a full turn is 2^32).",
      TrackReading::Orientation}},
    {&TrackSection::m_Unk1,
     {"Unk1: not interpreted by the geometry; the track table heads it \"XC\". Written back "
      "as read.",
      TrackReading::Plain}},
    {&TrackSection::m_Unk2,
     {"Unk2: not interpreted by the geometry; the track table heads it \"YC\". Written back "
      "as read.",
      TrackReading::Plain}},
    {&TrackSection::m_Unk3, {kUnknown, TrackReading::Plain}},
    {&TrackSection::m_Curvature,
     {"Curvature (Unk4): the total turn of a curved section, positive to the left (2^32 is "
      "720 degrees).",
      TrackReading::Curvature}},
    {&TrackSection::m_Unk5, {kUnknown, TrackReading::Plain}},
    {&TrackSection::m_Unk6,
     {"Unk6: unknown; 32 bits whose reading is open. The tree and the CSV export read them "
      "as a float. Written back as read.",
      TrackReading::Float32}},
    {&TrackSection::m_AltitudeIndex,
     {"Altitude Index: the altitude record of the section's first wall; wall k uses index + "
      "k, the centre line index + 4.",
      TrackReading::Plain}},
    {&TrackSection::m_WallCount, {"Wall Count: the section's wall records.", TrackReading::Plain}},
    {&TrackSection::m_WallIndexStart,
     {"Wall Index: the section's first wall record.", TrackReading::Plain}},
};

// The surface field holds more than the surface: 2051 is 2048 + 3, so its low 11 bits select
// surface 3.
const FieldNote<WallSection> kWallNotes[] = {
    {&WallSection::m_From,
     {"From: lateral offset of the strip's outer edge at the section's start, positive to the "
      "left.",
      TrackReading::Length}},
    {&WallSection::m_To,
     {"To: lateral offset of the strip's outer edge at the section's end.", TrackReading::Length}},
    {&WallSection::m_Surface,
     {"Surface: the low 11 bits select the surface.", TrackReading::Surface}},
    {&WallSection::m_Unk1, {kUnknown, TrackReading::Plain}},
    {&WallSection::m_Height,
     {"Height: of the wall on the edge; 0 or less means no wall.", TrackReading::Length}},
    {&WallSection::m_Unk2, {kUnknown, TrackReading::Plain}},
};

// With a start height of 1000 and deltas 1 to 3 of 10, 20 and 30, the next section starts at 1060,
// delta 4 is 30 and delta 5 is 40.
const FieldNote<AltitudeSection> kAltitudeNotes[] = {
    {&AltitudeSection::m_Delta1,
     {"Delta 1: a height term; the next section starts at Start + d1 + d2 + d3.",
      TrackReading::Length}},
    {&AltitudeSection::m_Delta2, {"Delta 2: a height term.", TrackReading::Length}},
    {&AltitudeSection::m_Delta3, {"Delta 3: a height term.", TrackReading::Length}},
    {&AltitudeSection::m_StartHeight,
     {"Start Height: the ground height at the section's start.", TrackReading::Length}},
    {&AltitudeSection::m_Delta4, {"Delta 4: kept equal to 3 x Delta 1.", TrackReading::Length}},
    {&AltitudeSection::m_Delta5, {"Delta 5: kept equal to 2 x Delta 2.", TrackReading::Length}},
    {&AltitudeSection::m_UnknownX, {kUnknown, TrackReading::Plain}},
    {&AltitudeSection::m_UnknownY, {kUnknown, TrackReading::Plain}},
};

// The array's length is deduced, so a row can be added without touching a count. The first match
// wins, which means a second row for the same field would not be reached.
template <class Record, std::size_t N>
const TrackFieldNote& Find(const FieldNote<Record> (&notes)[N], std::int32_t Record::* field) {
    for (const FieldNote<Record>& n : notes)
        if (n.field == field)
            return n.note;
    return kUnknownNote;
}
} // namespace

// The record type is part of the pointer's type, so fields of the same name, such as m_Unk1 in
// sections and walls, still reach their own tables.
const TrackFieldNote& NoteOf(std::int32_t TrackSection::* field) {
    return Find(kSectionNotes, field);
}
const TrackFieldNote& NoteOf(std::int32_t WallSection::* field) {
    return Find(kWallNotes, field);
}
const TrackFieldNote& NoteOf(std::int32_t AltitudeSection::* field) {
    return Find(kAltitudeNotes, field);
}

std::string ReadableValue(TrackReading reading, std::int64_t raw) {
    // Keeps the low 32 bits, so 4294967295 becomes -1. The angles, the surface and the float are
    // read from these; a length uses the full raw value.
    const auto bits = static_cast<std::int32_t>(raw);
    switch (reading) {
    case TrackReading::Length:
        return StrFormat("%.3f m", Metres(static_cast<double>(raw)));
    case TrackReading::Orientation:
        return StrFormat("%.3f\xc2\xb0", OrientationDegrees(bits));
    case TrackReading::Curvature:
        return StrFormat("%.3f\xc2\xb0", CurvatureDegrees(bits));
    case TrackReading::Surface:
        return SurfaceName(bits);
    case TrackReading::Float32:
        // The bit pattern is taken over, not the number converted: 1065353216 (0x3F800000) reads
        // as 1.
        return StrFormat("%g as a float", static_cast<double>(std::bit_cast<float>(bits)));
    case TrackReading::Plain:
        break;
    }
    // Empty means there is no second reading, and TrackFieldTip then leaves the extra line out.
    return {};
}

std::string TrackFieldTip(const TrackFieldNote& note, std::int64_t raw) {
    std::string tip = note.known;
    // For the float above, the added line is "1065353216 = 1 as a float".
    if (std::string value = ReadableValue(note.reading, raw); !value.empty())
        tip += "\n" + StrFormat("%lld = %s", static_cast<long long>(raw), value.c_str());
    return tip;
}
