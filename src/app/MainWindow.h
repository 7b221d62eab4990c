#pragma once

#include "DocumentFrame.h"
#include "OutOfMemory.h"
#include "QtHost.h"
#include "documents/Commands.h"
#include "documents/ExternalTools.h"
#include "documents/NewDocuments.h"
#include "documents/RecentFiles.h"
#include "images/Palette.h"

#include <QMainWindow>
#include <QPrinter>
#include <QUndoGroup>
#include <array>
#include <map>
#include <memory>
#include <vector>

class OutputPanel;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QSettings;
class QTimer;
class QToolBar;
class QTreeView;

// The editor's main frame: toolbars, status bar, the tree panel (left), the output panel
// (bottom), the child windows of the documents, and the menus of the active window's type.
// Commands go view -> document -> application; an item is enabled exactly when one of them
// handles it.
class MainWindow : public QMainWindow, public IDocumentFrame {
    Q_OBJECT
public:
    explicit MainWindow(QSettings& settings, QWidget* parent = nullptr);
    ~MainWindow() override;

    // --- Plug-in points of the document windows (IDocumentFrame) ---
    void RegisterDocumentType(DocumentType type,
                              std::unique_ptr<DocumentTypeProvider> provider) override;
    CommandHandlers& FrameCommands() override { return m_FrameCommands; }
    ITreeHost& Tree() override;
    void SetTreeHost(ITreeHost* host) override { m_TreeHost = host; }
    QWidget* Widget() override { return this; }
    const DocumentRegistry& Registry() const { return m_Registry; }
    // The document-open entry point (Open, recent files, `--open`, drops). False when nothing
    // was opened; the user has been told why.
    bool OpenDocumentFile(const QString& path);
    // Another window on an open document with a view of `type` ("New Window", "Track View",
    // "LP Charts"); null when that type is not registered.
    DocumentView* OpenExtraView(EditorDocument& document, DocumentType type) override;
    // Takes a document made elsewhere; it goes with the last of its views, or with the frame.
    EditorDocument& Adopt(std::unique_ptr<EditorDocument> document) { return Keep(std::move(document)); }
    // Shows a view made for an open document in a child window of its own.
    DocumentView* ShowView(DocumentView* view) override;
    // The open documents, in the order they were opened.
    std::vector<EditorDocument*> Documents() const override;
    // Closes every window of the document without asking; the document goes once they are
    // deleted.
    void CloseDocumentWindows(EditorDocument& document);
    // Titles the document's windows again (after Save As gave it another name).
    void RetitleDocumentWindows(EditorDocument& document);
    // Closes the document's windows (its edits dropped, the user asked already) and opens its
    // file again as it is on disk.
    void ReloadDocument(EditorDocument& document);
    // The one undo binding: the active window's document's history is the group's active
    // stack; Undo and Redo act on it.
    QUndoGroup& UndoGroup() { return m_UndoGroup; }
    DocumentView* ActiveView() const;
    EditorDocument* ActiveDocument() const override;
    // The save prompt of a modified document: false when the user cancels or the save fails.
    bool MaySaveModified(EditorDocument& document);
    // Recomputes every item's and button's enabled and checked state (after a change that a
    // handler's state depends on).
    void UpdateCommandStates() override;
    // The first pane of the status bar (a view's position text).
    void SetStatusText(const QString& text) override;
    QTreeView* TreeWidget() const override { return m_Tree; }
    OutputPanel* Output() const { return m_Output; }
    IProfile& Profile() override { return m_Host.Profile(); }
    QtProgress& Progress() { return m_Host.Progress(); }
    // Made at the first print or page set-up: making a printer asks the print system, which
    // an open need not wait for.
    QPrinter& Printer() override {
        if (!m_Printer)
            m_Printer = std::make_unique<QPrinter>();
        return *m_Printer;
    }
    std::array<Rgb, 256>& Palette() override { return m_Palette; }
    RecentFiles& Recent() { return m_Recent; }
    void AddRecentFile(const QString& path);
    // Crash safety: the store of recovery copies (in the user's data folder), the two-minute
    // timer that writes them, and the question at start for copies a crash left.
    RecoveryStore& Recovery() { return m_Recovery; }
    QTimer* RecoveryTimer() const { return m_RecoveryTimer; }
    void WriteRecoveryCopies();
    // Returns how many documents were restored.
    int OfferRecovery();

    // --- For tests and the shell ---
    QAction* Action(int id) const;
    int CurrentMenuId() const;
    CommandRoute Route() const;
    bool ExecuteCommand(int id);
    void ShowTipOfTheDay();
    QLabel* StatusPane(int index) const { return m_Panes[index]; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateToolbars();
    void CreateStatusBar();
    void CreatePanels();
    QAction* ActionFor(int id);
    void BuildMenus();
    void AddEntries(QWidget* menu, const std::vector<MenuEntry>& items);
    bool Offered(int id) const;
    void FillWindowList(QMenu* menu);
    void AddApplicationCommands();
    void AddDocumentFrameCommands();
    void StartTool(ExternalTool tool);
    void ChooseToolLocation(ExternalTool tool);
    void NewDocument(); // NewDocument.cpp
    std::vector<NewChoice> NewDocumentChoices() const;
    bool CloseDocument(EditorDocument& document);
    void ForgetView(DocumentView* view);
    // Takes an opened document into the frame's list and its history into the undo group.
    EditorDocument& Keep(std::unique_ptr<EditorDocument> document);
    // Shows the first view of a document just kept; false (and the document gone) without one.
    bool ShowFirstView(EditorDocument& document, DocumentView* view);
    void FollowActiveWindow();
    bool MayQuit();
    void RestoreLayout();
    static std::string RecoveryFolder();
    void StartRecoveryTimer();
    void RemoveRecoveryCopies();

    QSettings& m_Settings;
    MemoryReserve m_MemoryReserve;
    OutputPanel* m_Output = nullptr; // first: it takes the log before anything writes
    QtHostServices m_Host;
    DocumentRegistry m_Registry;
    RecoveryStore m_Recovery;
    QTimer* m_RecoveryTimer = nullptr;
    // The tree's model binding, from the track windows; the frame's own quiet one without.
    std::unique_ptr<ITreeHost> m_OwnTree;
    ITreeHost* m_TreeHost = nullptr;
    QUndoGroup m_UndoGroup;
    std::vector<std::unique_ptr<EditorDocument>> m_Documents;
    // Every view that exists, closed or not, with its document: a document goes only once
    // none of its views is left.
    std::vector<std::pair<DocumentView*, EditorDocument*>> m_Views;
    RecentFiles m_Recent;
    std::array<Rgb, 256> m_Palette;
    std::unique_ptr<QPrinter> m_Printer;
    CommandHandlers m_AppCommands;
    CommandHandlers m_DocumentFrameCommands;
    CommandHandlers m_FrameCommands;
    std::map<int, QAction*> m_Actions;
    QMdiArea* m_Mdi = nullptr;
    QTreeView* m_Tree = nullptr;
    QDockWidget* m_TreePanel = nullptr;
    QToolBar* m_MainToolbar = nullptr;
    QToolBar* m_ViewToolbar = nullptr;
    QLabel* m_Panes[4] = {};
    bool m_Locks[3] = {};
    int m_BuiltMenu = -1;
};
