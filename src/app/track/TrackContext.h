#pragma once

#include "QtTreePanel.h"
#include "dialogs/QtDialogHost.h"
#include "documents/ObjectTreeCommands.h"
#include "model3do/NodeStatistics.h"

#include <QUndoGroup>
#include <memory>

class MainWindow;
class QAction;

// What the track windows of one frame share: the tree panel on the frame's tree widget, the
// undo group that follows the active window, and the host's editors and value dialogs.
class TrackContext {
public:
    explicit TrackContext(MainWindow& main);
    ~TrackContext();
    TrackContext(const TrackContext&) = delete;
    TrackContext& operator=(const TrackContext&) = delete;

    MainWindow& Main() const { return m_Main; }
    QtTreePanel& Panel() { return *m_Panel; }
    QUndoGroup& UndoGroup() { return m_UndoGroup; }
    LastTreeRead& TreeReads() { return m_LastTreeRead; }
    // A change of a document's file: the tree's items of a 3DO file again after an undo or redo
    // of a tree edit (a tree command rebuilds them itself).
    void TreeChanged(const Change& change);
    // Redo has no item of its own in the menus: Ctrl+Y and Ctrl+Shift+Z on the frame.
    QAction* RedoAction() const { return m_Redo; }

private:
    void BindTreeWidget();
    void ShowPopupMenu(const QPoint& at);

    MainWindow& m_Main;
    std::unique_ptr<QtTreePanel> m_Panel;
    QUndoGroup m_UndoGroup;
    ScopedQtDialogs m_Dialogs;
    LastTreeRead m_LastTreeRead;
    std::unique_ptr<CObjectTreeCommands> m_TreeCommands;
    bool m_InTreeCommand = false;
    LastTreeRead* m_PreviousTreeRead = nullptr;
    QAction* m_Redo = nullptr;
};
