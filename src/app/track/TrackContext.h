#pragma once

#include "DocumentFrame.h"
#include "QtTreePanel.h"
#include "TreeCommandMenu.h"
#include "TreeFilterBar.h"
#include "dialogs/QtDialogHost.h"
#include "model3do/NodeStatistics.h"

#include <QPointer>
#include <memory>
#include <vector>

class CRavolaFile;
class TrackDocument;

// What the track windows of one frame share: the tree panel on the frame's tree widget, the
// tree's pop-up menus, and the host's dialogs. It is the frame's tree host, so every
// document's changes reach the tree.
class TrackContext : public ITreeHost {
public:
    explicit TrackContext(IDocumentFrame& frame);
    ~TrackContext() override;
    TrackContext(const TrackContext&) = delete;
    TrackContext& operator=(const TrackContext&) = delete;

    IDocumentFrame& Main() const { return m_Main; }
    QtTreePanel& Panel() override { return *m_Panel; }
    void FileChanged(const Change& change) override;
    void FileClosing(const CRavolaFile& file) override;
    LastTreeRead& TreeReads() { return m_LastTreeRead; }
    // The tree panel's commands; register more by command id.
    TreeCommandMenu& TreeMenu() { return *m_TreeMenu; }
    TreeFilterBar& Filter() { return *m_Filter; }
    // The open track documents: a tree command's edit goes to the one holding its file.
    void AddDocument(TrackDocument& document);
    void RemoveDocument(TrackDocument& document);
    TrackDocument* DocumentOf(const CRavolaFile& file) const;

private:
    void BindTreeWidget();
    void ShowPopupMenu(const QPoint& at);

    IDocumentFrame& m_Main;
    std::unique_ptr<QtTreePanel> m_Panel;
    std::unique_ptr<TreeCommandMenu> m_TreeMenu;
    QPointer<TreeFilterBar> m_Filter; // in the tree's panel, which may go first
    std::vector<TrackDocument*> m_Documents;
    ScopedQtDialogs m_Dialogs;
    LastTreeRead m_LastTreeRead;
    LastTreeRead* m_PreviousTreeRead = nullptr;
};
