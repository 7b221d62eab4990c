/*
 * Turns the values confirmed in a track record editor into an edit that can be applied and
 * reverted. A table of member pointers for each record class lists the fields such an edit may
 * touch, and CRecordFieldsEdit walks that table both to take its before and after values and to
 * write them back. MakeTrackRecordEdit tries the record classes in turn until one fits both
 * objects.
 */
#include "documents/RecordEdits.h"

#include "track/Trk.h"

namespace {
constexpr std::int32_t TrackSection::* kSectionFields[] = {
    &TrackSection::m_Type,          &TrackSection::m_Start,      &TrackSection::m_Length,
    &TrackSection::m_Orientation,   &TrackSection::m_Unk1,       &TrackSection::m_Unk2,
    &TrackSection::m_Unk3,          &TrackSection::m_Curvature,  &TrackSection::m_Unk5,
    &TrackSection::m_Unk6,          &TrackSection::m_AltitudeIndex, &TrackSection::m_WallCount,
    &TrackSection::m_WallIndexStart,
};
constexpr std::int32_t WallSection::* kWallFields[] = {
    &WallSection::m_From,   &WallSection::m_To,   &WallSection::m_Surface,
    &WallSection::m_Height, &WallSection::m_Unk1, &WallSection::m_Unk2,
};
constexpr std::int32_t AltitudeSection::* kAltitudeFields[] = {
    &AltitudeSection::m_Delta1, &AltitudeSection::m_Delta2,      &AltitudeSection::m_Delta3,
    &AltitudeSection::m_StartHeight, &AltitudeSection::m_Delta4, &AltitudeSection::m_Delta5,
    &AltitudeSection::m_UnknownX,    &AltitudeSection::m_UnknownY,
};

template <class Record>
std::unique_ptr<CEdit> EditOf(const char* text, Observer& record, const Observer& edited) {
    // The record and the copy must both be of this class; a mixed pair, such as a wall with a
    // section's copy, gives null. The edit keeps a pointer to the record but takes plain integers
    // from the copy, so the copy may go away afterwards.
    auto* target = dynamic_cast<Record*>(&record);
    auto* copy = dynamic_cast<const Record*>(&edited);
    if (!target || !copy)
        return nullptr;
    return std::make_unique<CRecordFieldsEdit<Record>>(text, target->m_Trk, *target, *copy);
}
} // namespace

std::span<std::int32_t TrackSection::* const> EditedFields(const TrackSection*) {
    return kSectionFields;
}
std::span<std::int32_t WallSection::* const> EditedFields(const WallSection*) {
    return kWallFields;
}
std::span<std::int32_t AltitudeSection::* const> EditedFields(const AltitudeSection*) {
    return kAltitudeFields;
}

std::unique_ptr<CEdit> MakeTrackRecordEdit(Observer& record, const Observer& edited) {
    if (auto edit = EditOf<TrackSection>("Edit Track Section", record, edited))
        return edit;
    if (auto edit = EditOf<WallSection>("Edit Wall", record, edited))
        return edit;
    return EditOf<AltitudeSection>("Edit Altitude", record, edited);
}
