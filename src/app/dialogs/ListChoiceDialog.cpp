/*
 * Shows text lines in sorted order, each carrying a code, and gives back the code of the current
 * line. Chosen does not look at how the dialog was closed, so the caller must check the result of
 * exec first.
 */
#include "dialogs/ListChoiceDialog.h"

#include "foundations/ValueDialogs.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

ListChoiceDialog::ListChoiceDialog(const std::vector<ListChoice>& lines, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle("Add New Node...");
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);
    m_List = new QListWidget(this);
    m_List->setAccessibleName("Node Types");
    std::vector<ListChoice> sorted = lines;
    // Sorts a copy, so the caller's list keeps its order; lines that compare equal stay in the
    // order given.
    std::stable_sort(sorted.begin(), sorted.end(), [](const ListChoice& a, const ListChoice& b) {
        return ListBoxLess(a.text, b.text);
    });
    for (const ListChoice& line : sorted) {
        auto* item = new QListWidgetItem(QString::fromStdString(line.text), m_List);
        // After sorting, a row number no longer matches the caller's index, so the code travels
        // with the item.
        item->setData(Qt::UserRole, line.code);
    }
    if (m_List->count())
        m_List->setCurrentRow(0);
    layout->addWidget(m_List);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_List, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(box);
}

std::optional<std::int32_t> ListChoiceDialog::Chosen() const {
    QListWidgetItem* item = m_List->currentItem();
    // An empty list has no current item, so even OK yields nothing.
    if (!item)
        return std::nullopt;
    return item->data(Qt::UserRole).toInt();
}
