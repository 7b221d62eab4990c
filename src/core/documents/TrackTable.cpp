/*
 * Turns a track's sections into rows of text and keeps those rows in step with edits.
 * FillTrackTable builds the whole model; after a change, TrackTableRowsChanged says which rows are
 * out of date and RefillTrackTableRow renews a single one, both fills going through RowOf so their
 * texts agree. kColumns drives the cell texts and, through ColumnNote, the tool tips. A row's
 * number is its section's index in m_Sections throughout.
 */
#include "documents/TrackTable.h"

#include "documents/Change.h"
#include "documents/DatDocument.h"
#include "documents/TrackFieldNotes.h"
#include "track/Trk.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>

namespace {
// One entry longer than kColumns, because the index comes first: heading c belongs to kColumns[c -
// 1], so heading 6, "XC", stands over m_Unk1. A column added to one list needs its partner at the
// same place in the other.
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

namespace {
std::vector<std::string> RowOf(const TrackSection& s, int index) {
    std::vector<std::string> row{std::to_string(index)};
    for (auto field : kColumns)
        row.push_back(std::to_string(s.*field));
    return row;
}
} // namespace

TrackTableModel FillTrackTable(const CTrk* trk) {
    TrackTableModel model;
    if (!trk || !trk->HasTables())
        return model;
    model.headings.assign(std::begin(kHeadings), std::end(kHeadings));
    int index = 0;
    for (const TrackSection& s : trk->m_Sections) {
        model.cells.push_back(RowOf(s, index++));
        model.images.push_back(s.TreeImage());
    }
    return model;
}

int TrackTableRowsChanged(const Change& change, const CTrk* trk) {
    // A change that names no file passes this test and is judged by its target and object below.
    if (!trk || (change.file && change.file != trk))
        return kNoRows;
    if (change.target != ChangeTarget::Record)
        return change.file ? kAllRows : kNoRows;
    const auto* section = dynamic_cast<const TrackSection*>(change.object);
    if (!section)
        return kNoRows;
    // The sections lie in one block of memory, so an address gives the row: the third section is
    // first + 2, row 2. An address outside the block matches no present row, so all of them are
    // refilled.
    const TrackSection* first = trk->m_Sections.data();
    if (section < first || section >= first + trk->m_Sections.size())
        return kAllRows;
    return static_cast<int>(section - first);
}

bool RefillTrackTableRow(TrackTableModel& model, const CTrk* trk, int row) {
    // Both sizes are checked because the model may have been filled when the track had another
    // number of sections.
    if (!trk || row < 0 || row >= model.RowCount() ||
        row >= static_cast<int>(trk->m_Sections.size()))
        return false;
    const TrackSection& s = trk->m_Sections[static_cast<std::size_t>(row)];
    model.cells[static_cast<std::size_t>(row)] = RowOf(s, row);
    model.images[static_cast<std::size_t>(row)] = s.TreeImage();
    return true;
}

TrackTableModel ActivateTrackTableRow(CDatDocument& document, int row) {
    CTrk* trk = document.MainTrk();
    if (trk && trk->HasTables() && row >= 0 && row < static_cast<int>(trk->m_Sections.size()))
        trk->m_Sections[static_cast<std::size_t>(row)].Explore();
    return FillTrackTable(trk);
}

namespace {
const TrackFieldNote* ColumnNote(int column) {
    // Columns 1 to 13 map to kColumns 0 to 12; the index column has no field behind it and gives
    // null.
    if (column < 1 || column > static_cast<int>(std::size(kColumns)))
        return nullptr;
    return &NoteOf(kColumns[column - 1]);
}
} // namespace

std::string TrackTableHeadingTip(int column) {
    if (column == 0)
        return "Index: the section's place in the file.";
    const TrackFieldNote* note = ColumnNote(column);
    return note ? note->known : std::string();
}

std::string TrackTableCellTip(const TrackTableModel& model, int row, int column) {
    const TrackFieldNote* note = ColumnNote(column);
    if (!note || row < 0 || row >= model.RowCount())
        return {};
    const auto& cells = model.cells[static_cast<std::size_t>(row)];
    if (column >= static_cast<int>(cells.size()))
        return {};
    const std::string& text = cells[static_cast<std::size_t>(column)];
    // The model keeps only text, so the number is read back from the decimal digits RowOf wrote.
    return TrackFieldTip(*note, std::strtoll(text.c_str(), nullptr, 10));
}
