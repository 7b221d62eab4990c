/*
 * Shows the rows of a track's main TRK in a read-only Qt table and keeps them in step with the
 * document. The core builds a whole table of texts and images; the item model holds the latest one
 * and answers Qt's queries from it. A change announced by the document replaces one row or all of
 * them, or nothing. A double click, Return and Enter share one path: the core acts on the selected
 * row and hands back the rows to show next.
 */
#include "TrackTableWindow.h"

#include "TrackDocument.h"
#include "TreeImages.h"
#include "documents/Change.h"

#include <QHeaderView>
#include <algorithm>
#include <QKeyEvent>
#include <QTableView>
#include <QVBoxLayout>

void TrackTableItems::Reset(TrackTableModel rows) {
    // A reset makes attached views drop their selection and cached indexes, so the rows are
    // swapped between the two calls, where no view reads them.
    beginResetModel();
    m_Rows = std::move(rows);
    endResetModel();
}

void TrackTableItems::Refresh(TrackTableModel rows) {
    // dataChanged cannot say that rows or columns came or went, so a new shape needs the reset and
    // loses the selection. 40 rows with new texts keep the selected row; 40 rows becoming 41 do
    // not.
    if (rows.RowCount() != m_Rows.RowCount() || rows.headings.size() != m_Rows.headings.size()) {
        Reset(std::move(rows));
        return;
    }
    m_Rows = std::move(rows);
    // With no rows or no headings the last index would be at -1, which is invalid, so an empty
    // table signals nothing.
    if (m_Rows.RowCount() > 0 && !m_Rows.headings.empty())
        emit dataChanged(index(0, 0), index(m_Rows.RowCount() - 1,
                                            static_cast<int>(m_Rows.headings.size()) - 1));
}

void TrackTableItems::RefreshRow(const CTrk* trk, int row) {
    // The views are told only when the core reports that it refilled the row.
    if (RefillTrackTableRow(m_Rows, trk, row))
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int TrackTableItems::rowCount(const QModelIndex& parent) const {
    // Only the invisible root has rows. A cell as parent has none, which is what makes this a flat
    // table and not a tree.
    return parent.isValid() ? 0 : m_Rows.RowCount();
}

int TrackTableItems::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_Rows.headings.size());
}

QVariant TrackTableItems::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_Rows.RowCount())
        return {};
    const auto& row = m_Rows.cells[static_cast<std::size_t>(index.row())];
    // The column is checked against this row's own cells, not the headings, so a shorter row shows
    // blanks at its end.
    if (role == Qt::DisplayRole && index.column() < static_cast<int>(row.size()))
        return QString::fromStdString(row[static_cast<std::size_t>(index.column())]);
    if (role == Qt::DecorationRole && index.column() == 0 &&
        index.row() < static_cast<int>(m_Rows.images.size()))
        return TreeIcon(m_Rows.images[static_cast<std::size_t>(index.row())]);
    // An empty tip falls through to the empty variant, and Qt then shows no tooltip.
    if (role == Qt::ToolTipRole)
        if (std::string tip = TrackTableCellTip(m_Rows, index.row(), index.column()); !tip.empty())
            return QString::fromStdString(tip);
    return {};
}

QVariant TrackTableItems::headerData(int section, Qt::Orientation orientation, int role) const {
    if ((role != Qt::DisplayRole && role != Qt::ToolTipRole) || orientation != Qt::Horizontal ||
        section < 0 || section >= static_cast<int>(m_Rows.headings.size()))
        return {};
    if (role == Qt::ToolTipRole)
        return QString::fromStdString(TrackTableHeadingTip(section));
    return QString::fromStdString(m_Rows.headings[static_cast<std::size_t>(section)]);
}

TrackTableWindow::TrackTableWindow(TrackDocument& document, QWidget* parent)
    : DocumentView(document, DocumentType::TrkTable, parent), m_Track(document) {
    setAccessibleName("Track table window");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_Table = new QTableView(this);
    m_Table->setAccessibleName("Track table");
    m_Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_Table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_Table->verticalHeader()->hide();
    m_Table->setIconSize(QSize(16, 15));
    m_Table->setModel(&m_Items);
    layout->addWidget(m_Table);
    setFocusProxy(m_Table);
    // The rows must be in before resizeColumnsToContents below, which measures the texts it finds.
    m_Items.Reset(FillTrackTable(document.Core().MainTrk()));
    // Every column as wide as its widest text, heading or value, so no number is cut; the
    // rows one line of text high.
    m_Table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // 15 is the icon height, so a small font cannot clip the images. A font 12 high gives rows of
    // 15 + 4 = 19 pixels, one 17 high gives 21.
    m_Table->verticalHeader()->setDefaultSectionSize(
        std::max(m_Table->fontMetrics().height(), 15) + 4);
    m_Table->resizeColumnsToContents();
    m_Table->installEventFilter(this);
    connect(m_Table, &QTableView::doubleClicked, this, [this] { ActivateCurrentRow(); });
    // Every window on the document shows its edits: one row for a section's, all for the rest.
    m_Changes = document.Core().Changed().Connect([this](const Change& change) {
        // The TRK is asked for at each change, so no pointer from the window's construction is
        // kept.
        const CTrk* trk = m_Track.Core().MainTrk();
        const int row = TrackTableRowsChanged(change, trk);
        if (row == kAllRows)
            m_Items.Refresh(FillTrackTable(trk));
        else if (row != kNoRows)
            m_Items.RefreshRow(trk, row);
    });
    resize(720, 400);
}


void TrackTableWindow::ActivateCurrentRow() {
    const QModelIndexList rows = m_Table->selectionModel()->selectedRows();
    // With nothing selected the core is still called, with -1, and its answer is shown like any
    // other.
    int row = rows.isEmpty() ? -1 : rows.first().row();
    m_Items.Refresh(ActivateTrackTableRow(m_Track.Core(), row));
}

bool TrackTableWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_Table && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            ActivateCurrentRow();
            // Returning true keeps the key from the table's own handling.
            return true;
        }
    }
    return DocumentView::eventFilter(watched, event);
}
