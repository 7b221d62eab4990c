#pragma once

#include "Documents.h"
#include "documents/Change.h"
#include "documents/TrackTable.h"

#include <QAbstractTableModel>

class QTableView;
class TrackDocument;

// The core's table rows as a Qt model: texts, the first cell's image.
class TrackTableItems : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void Reset(TrackTableModel rows);
    // Same rows and columns, new texts: no reset, the selection stays.
    void Refresh(TrackTableModel rows);
    // One section's row again (a record edit, or its undo).
    void RefreshRow(const CTrk* trk, int row);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    TrackTableModel m_Rows;
};

// The "Track View" window (CTrkInfo): one row per section of the main TRK. A double click or
// Enter opens the section's editor when there is one, then shows the rows again.
class TrackTableWindow : public DocumentView {
    Q_OBJECT
public:
    TrackTableWindow(TrackDocument& document, QWidget* parent = nullptr);
    QTableView& Table() const { return *m_Table; }
    std::string ViewName() const override { return "Track View"; }
    TrackTableItems& Items() { return m_Items; }
    void ActivateCurrentRow();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TrackDocument& m_Track;
    TrackTableItems m_Items;
    QTableView* m_Table;
    Subscription m_Changes;
};
