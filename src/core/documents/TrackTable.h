#pragma once

#include "foundations/TreeImage.h"

#include <string>
#include <vector>

class CTrk;

// The rows of the track table view: one per section, texts and the row's image, as the Qt
// table shows them.
struct TrackTableModel {
    static constexpr int kColumnWidth = 50;
    std::vector<std::string> headings; // empty without a main TRK with its tables
    std::vector<std::vector<std::string>> cells;
    std::vector<TreeImage> images; // the tree image of each row's first cell

    int RowCount() const { return static_cast<int>(cells.size()); }
};

// Fills the model from the track's sections; null or a track without tables gives no
// columns and no rows.
TrackTableModel FillTrackTable(const CTrk* trk);

struct Change;
// What a change of the document means for the rows: the row of the one section it changed,
// every row (kAllRows: the track's tables as a whole, or the file reloaded), or none (kNoRows:
// a change of another file, or of a wall or altitude, which the table does not show).
constexpr int kAllRows = -1;
constexpr int kNoRows = -2;
int TrackTableRowsChanged(const Change& change, const CTrk* trk);
// Fills one row again from its section; false when the row is outside the model or the track.
bool RefillTrackTableRow(TrackTableModel& model, const CTrk* trk, int row);

// The tool tips: a cell's value as a person reads it (metres, degrees) with what is known of
// its field, and a heading's field; empty where there is nothing to add.
std::string TrackTableCellTip(const TrackTableModel& model, int row, int column);
std::string TrackTableHeadingTip(int column);

class CDatDocument;
// A double click or Enter on a row (-1 for none): the section's editor, its result an edit of
// the document; then the rows again.
TrackTableModel ActivateTrackTableRow(CDatDocument& document, int row);
