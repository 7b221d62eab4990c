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

class CDatDocument;
// A double click or Enter on a row (-1 for none): the section's editor, its result an edit of
// the document; then the rows again.
TrackTableModel ActivateTrackTableRow(CDatDocument& document, int row);
