#include "TreeColumnWidth.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

TreeColumnWidth::TreeColumnWidth(QTreeView& tree)
    : QObject(&tree), m_Tree(tree), m_Viewport(tree.viewport()) {
    QHeaderView* header = m_Tree.header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Fixed);
    // sizeHintForColumn then measures the rows on screen, not every row of the tree.
    header->setResizeContentsPrecision(0);
    m_Viewport->installEventFilter(this);
}

bool TreeColumnWidth::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (watched == m_Viewport && (type == QEvent::Paint || type == QEvent::Resize) &&
        !m_Pending) {
        // After the paint: the view has laid out what it shows by then.
        m_Pending = true;
        QTimer::singleShot(0, this, [this] { Measure(); });
    }
    return QObject::eventFilter(watched, event);
}

void TreeColumnWidth::Follow(QAbstractItemModel* model) {
    disconnect(m_Removed);
    disconnect(m_Reset);
    m_Model = model;
    m_Widest = 0;
    if (!model)
        return;
    auto forget = [this] { m_Widest = 0; };
    m_Removed = connect(model, &QAbstractItemModel::rowsRemoved, this, forget);
    m_Reset = connect(model, &QAbstractItemModel::modelReset, this, forget);
}

void TreeColumnWidth::Measure() {
    m_Pending = false;
    if (m_Tree.model() != m_Model)
        Follow(m_Tree.model());
    if (!m_Model || m_Model->columnCount() < 1)
        return;
    // Public in the base class; the tree's own measure (with each row's indentation) runs.
    const QAbstractItemView& view = m_Tree;
    m_Widest = std::max(m_Widest, view.sizeHintForColumn(0));
    const int width = std::max(m_Widest, m_Tree.viewport()->width());
    if (m_Tree.columnWidth(0) != width)
        m_Tree.setColumnWidth(0, width);
}
