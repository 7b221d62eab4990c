#include "TrackContext.h"

#include "ImportTreeCommands.h"
#include "TrackDocument.h"
#include "documents/Commands.h"
#include "archive/Dat.h"
#include "model3do/C3do.h"

#include <QBoxLayout>
#include <QMenu>
#include <QItemSelectionModel>
#include <QTreeView>

TrackContext::TrackContext(IDocumentFrame& main)
    : m_Main(main), m_Panel(std::make_unique<QtTreePanel>(*main.TreeWidget())),
      m_Dialogs(main.Widget()) {
    HostServices& host = Host();
    m_PreviousTreeRead = host.lastTreeRead;
    if (!host.lastTreeRead)
        host.lastTreeRead = &m_LastTreeRead;
    // A tree command's edit goes to the undo history of the document the file belongs to.
    m_TreeMenu = std::make_unique<TreeCommandMenu>(*m_Panel, [this](CRavolaFile& file) {
        TrackDocument* doc = DocumentOf(file);
        return doc ? static_cast<CEditableDocument*>(&doc->Core()) : nullptr;
    });
    m_TreeMenu->m_After = [this] { m_Main.UpdateCommandStates(); };
    RegisterImportTreeCommands(*m_TreeMenu, *m_Panel, m_Main);
    BindTreeWidget();
    // The filter box sits over the tree, in the tree's own panel.
    QTreeView* tree = main.TreeWidget();
    m_Filter = new TreeFilterBar(*m_Panel, tree->parentWidget());
    if (auto* box = qobject_cast<QBoxLayout*>(tree->parentWidget() ? tree->parentWidget()->layout() : nullptr))
        box->insertWidget(box->indexOf(tree), m_Filter);
    // F2 acts on the tree's selected item, whichever window is active.
    m_Main.FrameCommands().Add(cmd::SetTopOfDrawingTree, [this] {
        m_TreeMenu->Execute(cmd::SetTopOfDrawingTree, m_Panel->Selected());
    }, [this] {
        return CommandState{m_TreeMenu->Enabled(cmd::SetTopOfDrawingTree, m_Panel->Selected()),
                            false};
    });
    m_Main.SetTreeHost(this);
}

void TrackContext::FileChanged(const Change& change) {
    m_TreeMenu->OnChange(change);
}

void TrackContext::FileClosing(const CRavolaFile& file) {
    m_TreeMenu->Commands().Forget(file);
}

void TrackContext::AddDocument(TrackDocument& document) {
    m_Documents.push_back(&document);
}

void TrackContext::RemoveDocument(TrackDocument& document) {
    std::erase(m_Documents, &document);
    // A node kept by Cut or Copy lives in its file: it goes with the document.
    C3do* kept = m_TreeMenu->Commands().m_CutFile;
    if (kept && document.Core().m_Dat && kept->m_Dat == document.Core().m_Dat.get())
        m_TreeMenu->Commands().Forget(*kept);
}

TrackDocument* TrackContext::DocumentOf(const CRavolaFile& file) const {
    for (TrackDocument* doc : m_Documents)
        if (doc->Core().m_Dat && file.m_Dat == doc->Core().m_Dat.get())
            return doc;
    return nullptr;
}

TrackContext::~TrackContext() {
    if (&m_Main.Tree() == this)
        m_Main.SetTreeHost(nullptr);
    m_Main.FrameCommands().Remove(cmd::SetTopOfDrawingTree);
    HostServices& host = Host();
    // Put back only what is still ours: services installed later restore their own.
    if (host.lastTreeRead == &m_LastTreeRead)
        host.lastTreeRead = m_PreviousTreeRead;
    delete m_Filter; // before the panel it searches
    QTreeView* tree = m_Main.TreeWidget();
    QObject::disconnect(tree, nullptr, m_Panel.get(), nullptr);
}

void TrackContext::BindTreeWidget() {
    QTreeView* tree = m_Main.TreeWidget();
    QtTreePanel* panel = m_Panel.get();
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // A double click, or Enter on the current row, explores as the pop-up's "Explore" does: a
    // table record's editor comes back as an edit of its file's document.
    QObject::connect(tree, &QTreeView::activated, panel,
                     [this, panel](const QModelIndex& index) {
                         m_TreeMenu->Execute(cmd::Explore, panel->HandleOf(index));
                         m_Main.UpdateCommandStates();
                     });
    QObject::connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, panel,
                     [this, panel](const QModelIndex& index) {
                         TreeSelectionChanged(*panel, panel->HandleOf(index));
                         m_Main.UpdateCommandStates(); // F2 follows the selection
                     });
    QObject::connect(tree, &QTreeView::customContextMenuRequested, panel,
                     [this, tree](const QPoint& at) { ShowPopupMenu(tree->viewport()->mapToGlobal(at)); });
}

void TrackContext::ShowPopupMenu(const QPoint& at) {
    // As the panel does, the menu acts on the selected item, not the one under the mouse.
    QMenu menu(m_Main.TreeWidget());
    m_TreeMenu->Fill(menu, m_Panel->Selected());
    menu.exec(at);
}
