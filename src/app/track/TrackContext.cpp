#include "TrackContext.h"
#ifdef STRADEL_HAVE_VIEWS
#include "views/OpenViews.h"
#endif

#include "MainWindow.h"
#include "documents/Commands.h"
#include "documents/FileKinds.h"
#include "foundations/AtomicFile.h"
#include "foundations/Log.h"
#include "foundations/Observer.h"
#include "foundations/RavolaFile.h"
#include "model3do/C3do.h"

#include <QMenu>
#include <QUndoStack>
#include <QTreeWidget>
#include <filesystem>

namespace treecmd {
constexpr int Explore = 32820;
constexpr int SaveSelectedFileAs = 32826;
constexpr int OutputTree = 32827;
constexpr int View3doStats = 32857;
} // namespace treecmd

TrackContext::TrackContext(MainWindow& main)
    : m_Main(main), m_Panel(std::make_unique<QtTreePanel>(*main.TreeWidget())),
      m_Dialogs(&main) {
    HostServices& host = Host();
    m_PreviousTreeRead = host.lastTreeRead;
    // A tree command's edit goes to the undo history of the document the file belongs to.
    m_TreeCommands = std::make_unique<CObjectTreeCommands>(*m_Panel, [](CRavolaFile& file) {
        return dynamic_cast<CEditableDocument*>(file.m_EditHost);
    });
    if (!host.lastTreeRead)
        host.lastTreeRead = &m_LastTreeRead;
    BindTreeWidget();

    m_Redo = new QAction("Redo", &main);
    m_Redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y),
                          QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    QObject::connect(m_Redo, &QAction::triggered, &main, [this] {
        if (QUndoStack* stack = m_UndoGroup.activeStack())
            stack->redo();
        m_Main.UpdateCommandStates();
    });
    main.addAction(m_Redo);
}

TrackContext::~TrackContext() {
#ifdef STRADEL_HAVE_VIEWS
    SetViewTreePanel(nullptr);
#endif
    HostServices& host = Host();
    // Put back only what is still ours: services installed later restore their own.
    if (host.lastTreeRead == &m_LastTreeRead)
        host.lastTreeRead = m_PreviousTreeRead;
    QTreeWidget* tree = m_Main.TreeWidget();
    QObject::disconnect(tree, nullptr, m_Panel.get(), nullptr);
}

void TrackContext::TreeChanged(const Change& change) {
    if (!m_InTreeCommand)
        m_TreeCommands->Refresh(change);
}

void TrackContext::BindTreeWidget() {
    QTreeWidget* tree = m_Main.TreeWidget();
    QtTreePanel* panel = m_Panel.get();
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(tree, &QTreeWidget::itemDoubleClicked, panel,
                     [this, panel](QTreeWidgetItem* item) {
                         TreeItemDoubleClicked(*panel, panel->HandleOf(item));
                         m_Main.UpdateCommandStates();
                     });
    QObject::connect(tree, &QTreeWidget::currentItemChanged, panel,
                     [panel](QTreeWidgetItem* item) {
                         TreeSelectionChanged(*panel, panel->HandleOf(item));
                     });
    QObject::connect(tree, &QTreeWidget::customContextMenuRequested, panel,
                     [this, tree](const QPoint& at) { ShowPopupMenu(tree->viewport()->mapToGlobal(at)); });
}

void TrackContext::ShowPopupMenu(const QPoint& at) {
    // As the panel does, the menu acts on the selected item, not the one under the mouse.
    TreeItem selected = m_Panel->Selected();
    Observer* object = m_Panel->GetItemObject(selected);
    auto* file = dynamic_cast<CRavolaFile*>(object);
    auto* model = dynamic_cast<C3do*>(object);
    QMenu menu(m_Main.TreeWidget());
    menu.setAccessibleName("Tree Menu");
    auto add = [&](int id, bool enabled, std::function<void()> run) {
        const CommandInfo* info = FindCommand(id);
        QAction* a = menu.addAction(QString::fromStdString(info ? info->menuText : ""));
        a->setEnabled(enabled);
        QObject::connect(a, &QAction::triggered, &menu, std::move(run));
    };
    for (int id : TreeMenuCommands(TreeMenuFor(object))) {
        switch (id) {
        case 0: menu.addSeparator(); break;
        case treecmd::Explore:
            add(id, object != nullptr, [this, selected] { TreeItemDoubleClicked(*m_Panel, selected); });
            break;
        case treecmd::SaveSelectedFileAs:
            add(id, file && IsSavableKind(file->m_Kind), [file] {
                file->Load(1);
                SaveSelectedFileAs(*file);
            });
            break;
        case treecmd::OutputTree:
            add(id, object != nullptr, [model] {
                if (!model) {
                    ShowMessage("Cannot Output Tree");
                    return;
                }
                // Beside the file's track, not in the folder the program happened to start in.
                std::string path =
                    (std::filesystem::path(model->LookupFolder()) / "tree.txt").string();
                AtomicFileWriter out(path);
                if (out.IsOpen()) {
                    model->OutputTree(out.Stream());
                    out.Commit();
                }
            });
            break;
        case treecmd::View3doStats:
            add(id, true, [] {
                if (LastTreeRead* reads = Host().lastTreeRead)
                    reads->Counts().Print(LogOut());
            });
            break;
        default:
            // The node, point and string-entry commands with their dialogs.
            add(id, object != nullptr, [this, id, selected] {
                m_InTreeCommand = true;
                m_TreeCommands->Run(id, selected);
                m_InTreeCommand = false;
            });
        }
    }
    menu.exec(at);
    m_Main.UpdateCommandStates();
}
