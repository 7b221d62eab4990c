#include "documents/TrackTable.h"

#include "documents/DatDocument.h"
#include "track/Trk.h"

#include <cstdint>

namespace {
const char* const kHeadings[] = {"Index", "Type",           "Start",      "Length", "Orientation",
                                 "Unk3",  "XC",             "YC",         "Unk4",   "Unk5",
                                 "Unk6",  "Altitude Index", "Wall Count", "Wall Index"};
// The columns after the index, in order; Unk6 and the orientation show as signed integers.
constexpr std::int32_t TrackSection::* kColumns[] = {
    &TrackSection::m_Type,      &TrackSection::m_Start,         &TrackSection::m_Length,
    &TrackSection::m_Orientation, &TrackSection::m_Unk3,        &TrackSection::m_Unk1,
    &TrackSection::m_Unk2,      &TrackSection::m_Curvature,     &TrackSection::m_Unk5,
    &TrackSection::m_Unk6,      &TrackSection::m_AltitudeIndex, &TrackSection::m_WallCount,
    &TrackSection::m_WallIndexStart,
};
} // namespace

TrackTableModel FillTrackTable(const CTrk* trk) {
    TrackTableModel model;
    if (!trk || !trk->HasTables())
        return model;
    model.headings.assign(std::begin(kHeadings), std::end(kHeadings));
    int index = 0;
    for (const TrackSection& s : trk->m_Sections) {
        std::vector<std::string> row{std::to_string(index++)};
        for (auto field : kColumns)
            row.push_back(std::to_string(s.*field));
        model.cells.push_back(std::move(row));
        model.images.push_back(s.TreeImage());
    }
    return model;
}

TrackTableModel ActivateTrackTableRow(CDatDocument& document, int row) {
    CTrk* trk = document.MainTrk();
    if (trk && trk->HasTables() && row >= 0 && row < static_cast<int>(trk->m_Sections.size()))
        trk->m_Sections[static_cast<std::size_t>(row)].Explore();
    return FillTrackTable(trk);
}
