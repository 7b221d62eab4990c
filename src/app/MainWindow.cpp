/*
 * Builds the frame around the document windows and keeps its menus, buttons and panes in step with
 * the active view. ActionFor makes one QAction for a command id and stores it in m_Actions; when
 * triggered it goes through ExecuteCommand, which sends the id along Route(). UpdateCommandStates
 * asks the same route how every stored action should look, and rebuilds the menu bar first if the
 * active view needs another one. It runs after commands, when a child window or widget is
 * activated, on focus changes and when a menu opens. Views hold references to their documents, so
 * the destructor must remove the views first.
 */
#include "MainWindow.h"

#include "MenuBuilder.h"
#include "OutputPanel.h"
#include "TreeColumnWidth.h"
#include "documents/Change.h"
#include "foundations/Log.h"
#include "foundations/MemoryTreePanel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QSettings>
#include <QStatusBar>
#include "FirstStartLayout.h"

#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Qt's portable key names are "Del" and "Ins", so "Ctrl+Delete" is turned into "Ctrl+Del" before
// parsing.
QKeySequence KeysOf(const std::string& keys) {
    QString text = QString::fromStdString(keys);
    text.replace("Delete", "Del").replace("Insert", "Ins");
    return QKeySequence::fromString(text, QKeySequence::PortableText);
}

// Makes a tooltip from a menu text: "&Open...\tCtrl+O" loses the part from the tab on, then the
// "&", then the three dots, and gives "Open".
QString PlainText(const std::string& menuText) {
    QString s = QString::fromStdString(menuText).section('\t', 0, 0);
    s.remove('&');
    if (s.endsWith("..."))
        s.chop(3);
    return s;
}

// The tree without the track windows: files listed in memory, nothing kept from them.
class QuietTree : public ITreeHost {
public:
    ITreePanel& Panel() override { return m_Panel; }
    void FileChanged(const Change&) override {}
    void FileClosing(const CRavolaFile&) override {}

private:
    MemoryTreePanel m_Panel;
};

} // namespace

// A host that has been set takes precedence. Otherwise a quiet one is made on first use and kept,
// so callers always get a valid tree.
ITreeHost& MainWindow::Tree() {
    if (m_TreeHost)
        return *m_TreeHost;
    if (!m_OwnTree)
        m_OwnTree = std::make_unique<QuietTree>();
    return *m_OwnTree;
}

MainWindow::MainWindow(QSettings& settings, QWidget* parent)
    : QMainWindow(parent), m_Settings(settings), m_Host(settings, this),
      m_Recovery(RecoveryFolder()), m_Palette(BuiltInPalette()) {
    Q_INIT_RESOURCE(icons); // the icons live in a static library
    setWindowTitle(kAppTitle);
    setWindowIcon(QIcon(":/icons/stradel-editor.svg"));
    setAccessibleName("Ravola Stradel");
    setAcceptDrops(true);
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);

    m_Mdi = new QMdiArea(this);
    m_Mdi->setAccessibleName("Document windows");
    m_Mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_Mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_Mdi);

    // The order below matters: the toolbars and panels must exist before RestoreLayout can place
    // them, and the status panes before the event filter writes to them.
    AddApplicationCommands();
    AddDocumentFrameCommands();
    CreateToolbars();
    CreateStatusBar();
    CreatePanels();
    for (const Accelerator& a : Accelerators())
        ActionFor(a.command); // keys without a menu item or button (F1, F2, F6)
    // Loaded before the menus are built, since AddEntries turns these paths into menu items.
    m_Recent.Load(Profile());
    BuildMenus();
    RestoreLayout();

    // Connected only now, when the menus, actions and panes that these calls touch are in place.
    connect(m_Mdi, &QMdiArea::subWindowActivated, this, [this] {
        BuildMenus();
        FollowActiveWindow();
        UpdateCommandStates();
    });
    qApp->installEventFilter(this);
    StartRecoveryTimer();
    UpdateCommandStates();
}

MainWindow::~MainWindow() {
    // Removed first, because widgets being destroyed can move the focus, which would lead the
    // filter to UpdateCommandStates.
    qApp->removeEventFilter(this);
    // Sub-windows going activate one another: no command state is asked of views whose
    // documents may be gone.
    disconnect(m_Mdi, nullptr, this, nullptr);
    // Views refer to their documents: they go first, closed windows waiting for deletion too.
    for (DocumentView* view : findChildren<DocumentView*>()) {
        // From here on a view can no longer call back into the frame, either through the close
        // question or through signals.
        view->m_MayClose = nullptr;
        disconnect(view, nullptr, this, nullptr);
    }
    // Deleted at once rather than by deleteLater, since the documents the views refer to are
    // destroyed a few lines further down.
    for (QMdiSubWindow* w : m_Mdi->findChildren<QMdiSubWindow*>())
        delete w;
    m_Views.clear();
    // Then the documents, in the order they were opened.
    while (!m_Documents.empty())
        m_Documents.erase(m_Documents.begin());
}

void MainWindow::CreateToolbars() {
    // An id of 0 in the list stands for a separator. The object name is what restoreState uses to
    // recognise a bar, so changing it loses the user's saved position for that bar.
    auto make = [this](const char* title, const char* name, const std::vector<int>& ids) {
        QToolBar* bar = addToolBar(title);
        bar->setObjectName(name);
        bar->setAccessibleName(title);
        bar->setAllowedAreas(Qt::AllToolBarAreas);
        bar->setMovable(true);
        for (int id : ids) {
            if (id == 0)
                bar->addSeparator();
            else
                bar->addAction(ActionFor(id));
        }
        return bar;
    };
    m_MainToolbar = make("Main toolbar", "mainToolbar", MainToolbar());
    addToolBarBreak(); // the two bars do not fit one row of a usual window
    m_ViewToolbar = make("View toolbar", "viewToolbar", ViewToolbar());
}

void MainWindow::CreateStatusBar() {
    const char* texts[] = {kIdlePrompt, "CAP", "NUM", "SCRL"};
    const char* names[] = {"Status message", "Caps Lock", "Num Lock", "Scroll Lock"};
    for (int i = 0; i < 4; ++i) {
        // Only the message pane starts with a text; the lock panes stay empty until eventFilter
        // sees a key.
        m_Panes[i] = new QLabel(i == 0 ? texts[0] : "", this);
        // Read by their texts (a set name would hide the position and the messages); the
        // description says which pane it is.
        m_Panes[i]->setAccessibleDescription(names[i]);
        if (i == 0) {
            statusBar()->addWidget(m_Panes[i], 1);
        } else {
            // The width is reserved for the pane's text while it is still empty, so the status bar
            // does not shift when a lock goes on.
            QFontMetrics fm(font());
            m_Panes[i]->setMinimumWidth(fm.horizontalAdvance(texts[i]) + 12);
            m_Panes[i]->setAlignment(Qt::AlignCenter);
            m_Panes[i]->setFrameShape(QFrame::Panel);
            m_Panes[i]->setFrameShadow(QFrame::Sunken);
            statusBar()->addPermanentWidget(m_Panes[i]);
        }
    }
    statusBar()->setAccessibleName("Status bar");
}

void MainWindow::CreatePanels() {
    m_TreePanel = new QDockWidget("Objects", this);
    m_TreePanel->setObjectName("treePanel");
    m_TreePanel->setAccessibleName("Object tree panel");
    m_TreePanel->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto* holder = new QWidget(m_TreePanel);
    auto* layout = new QVBoxLayout(holder);
    layout->setContentsMargins(4, 4, 4, 4);
    m_Tree = new QTreeView(holder);
    m_Tree->setAccessibleName("Object tree");
    m_Tree->setHeaderHidden(true);
    m_Tree->setIconSize(QSize(16, 15));
    new TreeColumnWidth(*m_Tree);
    layout->addWidget(m_Tree);
    m_TreePanel->setWidget(holder);
    addDockWidget(Qt::LeftDockWidgetArea, m_TreePanel);

    m_Output = new OutputPanel(this);
    addDockWidget(Qt::BottomDockWidgetArea, m_Output);
    m_Output->BindLogChannels();
    // Called after both docks were added, as resizeDocks works on docks that are in the frame's
    // layout.
    SizePanels(*this, m_TreePanel, m_Output);
}

// Missing or unreadable geometry gives the first-start size. An empty state restores nothing, so
// the panel sizes set in CreatePanels then remain.
void MainWindow::RestoreLayout() {
    QByteArray geometry = m_Settings.value("MainFrame/Geometry").toByteArray();
    if (geometry.isEmpty() || !restoreGeometry(geometry))
        FitFirstStart(*this);
    restoreState(m_Settings.value("MainFrame/State").toByteArray());
}

// Only looks up: null until ActionFor has made the action for this id.
QAction* MainWindow::Action(int id) const {
    auto it = m_Actions.find(id);
    return it == m_Actions.end() ? nullptr : it->second;
}

// Returns the one action of a command, making it on first use, so a state set on it reaches its
// toolbar button and its keys alike. An id that FindCommand does not know still gets an action,
// without text or tips, and it still runs through ExecuteCommand.
QAction* MainWindow::ActionFor(int id) {
    if (QAction* a = Action(id))
        return a;
    const CommandInfo* info = FindCommand(id);
    auto* action = new QAction(this);
    if (info) {
        action->setText(QString::fromStdString(info->menuText));
        action->setStatusTip(QString::fromStdString(info->prompt));
        QString tip = info->toolTip.empty() ? PlainText(info->menuText)
                                            : QString::fromStdString(info->toolTip);
        action->setToolTip(tip);
        // A command without a menu text takes its tooltip as text, so that its button has a name.
        if (action->text().isEmpty())
            action->setText(tip);
        action->setCheckable(info->checkable);
    }
    // Icons are found by command number: id 120 would look for ":/icons/120.svg". Without such a
    // file the action stays text only.
    QString icon = QString(":/icons/%1.svg").arg(id);
    if (QFile::exists(icon))
        action->setIcon(QIcon(icon));
    // Collected first because setShortcuts replaces the whole list, and a command may have several
    // accelerators.
    QList<QKeySequence> keys;
    for (const Accelerator& a : Accelerators())
        if (a.command == id)
            keys << KeysOf(a.keys);
    action->setShortcuts(keys);
    action->setData(id);
    connect(action, &QAction::triggered, this, [this, id] { ExecuteCommand(id); });
    addAction(action); // its keys work whether or not a menu shows it
    m_Actions[id] = action;
    return action;
}

// Without an active view the main menu is shown.
int MainWindow::CurrentMenuId() const {
    DocumentView* view = ActiveView();
    return view ? InfoOf(view->Type()).menuId : kMainMenu;
}

// Leaves out ids missing from the command table, and commands that open a document type for which
// no provider is registered.
bool MainWindow::Offered(int id) const {
    const CommandInfo* info = FindCommand(id);
    return info && (!info->opensType || m_Registry.IsRegistered(*info->opensType));
}

// The old menus are deleted later because this can run from a command picked in one of them.
// Clearing the bar removes their entries but does not delete the menus. Recording the id lets
// UpdateCommandStates tell when another bar is due.
void MainWindow::BuildMenus() {
    int id = CurrentMenuId();
    for (QAction* a : menuBar()->actions())
        if (QMenu* m = a->menu())
            m->deleteLater();
    menuBar()->clear();
    AddEntries(menuBar(), WithTipOfTheDay(MenuResource(id)));
    m_BuiltMenu = id;
}

void MainWindow::AddEntries(QWidget* target, const std::vector<MenuEntry>& items) {
    MenuBuilder builder;
    builder.offered = [this](int id) { return Offered(id); };
    builder.addCommand = [this](QWidget* menu, const MenuEntry& e) {
        // The single recent-file entry is expanded into one item per path, with consecutive ids:
        // three paths use RecentFile, RecentFile + 1 and RecentFile + 2. With no paths, the entry
        // is added below with its own text.
        if (e.command == cmd::RecentFile && !m_Recent.Paths().empty()) {
            for (std::size_t i = 0; i < m_Recent.Paths().size(); ++i) {
                QAction* a = ActionFor(cmd::RecentFile + static_cast<int>(i));
                a->setText(QString::fromStdString(m_Recent.MenuText(i)));
                a->setStatusTip(QString::fromStdString(m_Recent.Paths()[i]));
                MenuItemFor(a, a->text(), menu);
            }
            return;
        }
        QAction* a = ActionFor(e.command);
        a->setText(QString::fromStdString(e.text));
        // Forgets any text saved by UpdateCommandStates, which belonged to the former menu and
        // would otherwise replace the one just set.
        a->setProperty("menuText", QVariant());
        MenuItemFor(a, a->text(), menu);
    };
    builder.popupMade = [this](QMenu* sub, const MenuEntry& e) {
        // The window list is connected before the state update, so it is filled first when the
        // menu opens.
        if (e.text == "&Window")
            connect(sub, &QMenu::aboutToShow, this, [this, sub] { FillWindowList(sub); });
        connect(sub, &QMenu::aboutToShow, this, &MainWindow::UpdateCommandStates);
    };
    builder.Fill(target, items);
}

// Runs at each opening of the menu. Only entries tagged "windowEntry" are removed, separator
// included, so the menu's fixed items stay. Numbering starts at 1 and the number is the access
// key: the first window reads "&1" and its title.
void MainWindow::FillWindowList(QMenu* menu) {
    for (QAction* a : menu->actions())
        if (a->property("windowEntry").toBool())
            delete a;
    const QList<QMdiSubWindow*> windows = m_Mdi->subWindowList();
    if (windows.isEmpty())
        return;
    QAction* sep = menu->addSeparator();
    sep->setProperty("windowEntry", true);
    int n = 1;
    for (QMdiSubWindow* w : windows) {
        QAction* a = menu->addAction(QString("&%1 %2").arg(n++).arg(w->windowTitle()));
        a->setProperty("windowEntry", true);
        a->setCheckable(true);
        a->setChecked(w == m_Mdi->activeSubWindow());
        connect(a, &QAction::triggered, this, [this, w] { m_Mdi->setActiveSubWindow(w); });
    }
}

// Lists the handlers from the most specific to the most general. Without a view there is no
// document to act on, so the document commands of the frame are left out as well.
CommandRoute MainWindow::Route() const {
    DocumentView* view = ActiveView();
    if (!view)
        return CommandRoute({&m_FrameCommands, &m_AppCommands});
    return CommandRoute({&view->Commands(), &view->Document().Commands(),
                         &m_DocumentFrameCommands, &m_FrameCommands, &m_AppCommands});
}

// States are refreshed whether or not a handler took the command. The route is built afresh for
// that, since the command may have changed the active view.
bool MainWindow::ExecuteCommand(int id) {
    bool done = Route().Execute(id);
    UpdateCommandStates();
    return done;
}

void MainWindow::UpdateCommandStates() {
    // Done before the loop because building menus can add actions to m_Actions, which the loop
    // walks.
    if (m_BuiltMenu != CurrentMenuId())
        BuildMenus();
    CommandRoute route = Route();
    for (auto& [id, action] : m_Actions) {
        CommandState state = route.StateOf(id);
        action->setEnabled(state.enabled);
        // A handler may name the item for now ("Undo Move Point"); the menu's text comes back
        // when it stops.
        if (!state.text.empty()) {
            // The menu's text is saved only once. If the handler's name goes from "Undo Move" to
            // "Undo Delete", the saved text is still the menu's own and not "Undo Move".
            if (!action->property("menuText").isValid())
                action->setProperty("menuText", action->text());
            action->setText(QString::fromStdString(state.text));
        } else if (QVariant own = action->property("menuText"); own.isValid()) {
            action->setText(own.toString());
            action->setProperty("menuText", QVariant());
        }
        // A disabled command is never shown as checked, whatever its handler reports.
        if (action->isCheckable())
            action->setChecked(state.enabled && state.checked);
    }
}

void MainWindow::SetStatusText(const QString& text) {
    // In the message pane, whose text changes reach the accessibility bus (a status bar's
    // temporary message is only painted).
    m_Panes[0]->setText(text.isEmpty() ? QString(kIdlePrompt) : text);
}

DocumentView* MainWindow::ActiveView() const {
    QMdiSubWindow* w = m_Mdi->activeSubWindow();
    if (!w) {
        // Focus may be in a panel: the last active child window still counts.
        const QList<QMdiSubWindow*> list = m_Mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
        // In this order the most recently activated window is the last one in the list.
        w = list.isEmpty() ? nullptr : list.back();
    }
    // Null too when the child window holds something other than a DocumentView.
    return w ? qobject_cast<DocumentView*>(w->widget()) : nullptr;
}

EditorDocument* MainWindow::ActiveDocument() const {
    DocumentView* view = ActiveView();
    return view ? &view->Document() : nullptr;
}

// Watches the whole application for lock keys and focus changes. It consumes nothing itself: the
// event ends at the base class in every case.
bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyRelease || event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // On X11 the key's state carries Caps Lock (Lock) and Num Lock (Mod2).
        if (QGuiApplication::platformName() == "xcb" && event->type() == QEvent::KeyRelease) {
            // A modifier value of 0x12 has both bits set and lights CAP and NUM. On other
            // platforms these two flags are not touched here.
            m_Locks[0] = key->nativeModifiers() & 0x02;
            m_Locks[1] = key->nativeModifiers() & 0x10;
        }
        // Scroll Lock is tracked by flipping a flag at each release; repeats of a held key are
        // skipped, so one long press counts once.
        if (key->key() == Qt::Key_ScrollLock && event->type() == QEvent::KeyRelease &&
            !key->isAutoRepeat())
            m_Locks[2] = !m_Locks[2];
        const char* texts[] = {"CAP", "NUM", "SCRL"};
        // Pane 0 holds the messages, so lock i belongs to pane i + 1.
        for (int i = 0; i < 3; ++i)
            m_Panes[i + 1]->setText(m_Locks[i] ? texts[i] : "");
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::WindowActivate) {
        // Native window objects receive such events as well; updating for widgets only avoids
        // doing the work for both.
        if (watched->isWidgetType())
            UpdateCommandStates();
    }
    return QMainWindow::eventFilter(watched, event);
}
