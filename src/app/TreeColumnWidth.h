#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>

class QAbstractItemModel;
class QTreeView;
class QWidget;

// Keeps a tree view's column as wide as the widest row it has shown, and at least as wide as
// the view, so that a row wider than the panel brings a horizontal scroll bar. Only the rows
// on screen are measured, after each paint: a tree of millions of rows costs what a screenful
// does. The width only grows, so the scroll bar does not jump as rows scroll by, until rows
// are taken away (a file closed, its items listed again).
class TreeColumnWidth : public QObject {
public:
    // Made a child of the view, which it sizes from then on, whatever model it is given.
    explicit TreeColumnWidth(QTreeView& tree);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Measure();
    void Follow(QAbstractItemModel* model);

    QTreeView& m_Tree;
    // Held apart from the tree: the viewport still gets events while the tree is destroyed,
    // when the tree itself must no longer be asked anything.
    QWidget* m_Viewport;
    QPointer<QAbstractItemModel> m_Model;
    QMetaObject::Connection m_Removed, m_Reset;
    int m_Widest = 0;
    bool m_Pending = false;
};
