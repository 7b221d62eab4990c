/*
 * Shows the manual's pages and decides which page fits a place in the frame. AddHelpCommands binds
 * the help commands, which get a page name from the contents, from ActiveHelpPage or from a click,
 * and pass it to ShowPage. HelpPageAt does the matching by climbing the widget's parents. Two
 * event filters on the application serve the cases a command cannot: the click after Shift+F1, and
 * F1 while a modal dialog is up. Help windows are found again by their object name among the
 * direct children of their owner, so that name must stay the same wherever it is used.
 */
#include "HelpWindow.h"

#include "MainWindow.h"
#include "documents/Commands.h"
#include "OutputPanel.h"
#include "documents/CommandRouting.h"

#include <QApplication>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QSplitter>
#include <QTextBrowser>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

namespace {
// Page names are appended to this root, and CurrentPage gets them back as the last part of the
// URL.
const QString kRoot = "qrc:/manual/";

// Shift+F1: the next click picks the window whose page opens; Esc gives up.
class ClickForHelp : public QObject {
public:
    static constexpr const char* kName = "clickForHelp";
    explicit ClickForHelp(MainWindow& frame) : QObject(&frame), m_Frame(frame) {
        setObjectName(kName);
        // Override cursors form a stack, so this one must be taken off exactly once: by Finish, or
        // by the destructor when the frame goes while the mode is still on.
        QApplication::setOverrideCursor(Qt::WhatsThisCursor);
        qApp->installEventFilter(this);
    }
    ~ClickForHelp() override {
        if (m_Active)
            QApplication::restoreOverrideCursor();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto* widget = qobject_cast<QWidget*>(watched);
            // The filter sees events of the whole application, and Qt hands a press to the native
            // window object before the widget. That first one must pass, or the widget under the
            // mouse would never be reached.
            if (!widget)
                return false;
            // The page is worked out first, before the mode ends and the help window comes to the
            // front. Returning true keeps the click from pressing the button or item it landed on.
            std::string page = HelpPageAt(m_Frame, widget);
            Finish();
            FrameHelpWindow(m_Frame).ShowPage(page);
            return true;
        }
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                Finish();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    // Deletion waits for the event loop, as this runs inside the object's own event filter.
    // Clearing the name at once lets a new Shift+F1 start before the old object is gone, and
    // m_Active stops the destructor from restoring the cursor a second time.
    void Finish() {
        QApplication::restoreOverrideCursor();
        m_Active = false;
        qApp->removeEventFilter(this);
        setObjectName(QString());
        deleteLater();
    }
    MainWindow& m_Frame;
    bool m_Active = true;
};
// F1 in a dialog: the frame's shortcuts do not reach it, and a window of the frame would be
// blocked by it, so the dialog gets a help window of its own, at the page of the dialogs.
class DialogHelpKey : public QObject {
public:
    explicit DialogHelpKey(QObject* parent) : QObject(parent) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        QWidget* modal = QApplication::activeModalWidget();
        // Only a plain F1 with a modal dialog up is taken; otherwise the key goes on to the
        // frame's own shortcuts.
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !modal)
            return false;
        // Made as a child of the dialog, the help window is not blocked by it, is found again at
        // the next F1 and is deleted along with it.
        auto* help = modal->findChild<HelpWindow*>("helpWindow", Qt::FindDirectChildrenOnly);
        (help ? help : new HelpWindow(modal))->ShowPage(HelpPageFor(HelpPlace::Dialog));
        return true;
    }
};
} // namespace

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName("helpWindow");
    setWindowTitle("Ravola Stradel Help");
    setAccessibleName("Help");
    resize(1000, 680);

    auto* bar = new QToolBar(this);
    m_Contents = new QListWidget(this);
    m_Contents->setAccessibleName("Help contents");
    for (const HelpTopic& t : HelpTopics()) {
        auto* item = new QListWidgetItem(QString::fromStdString(t.title), m_Contents);
        // The page name travels with the item; both the click handlers and SelectInContents read
        // it from here.
        item->setData(Qt::UserRole, QString::fromStdString(t.page));
    }
    m_Browser = new QTextBrowser(this);
    m_Browser->setAccessibleName("Help page");
    m_Browser->setOpenExternalLinks(true);

    QAction* back = bar->addAction(style()->standardIcon(QStyle::SP_ArrowBack), "Back",
                                   m_Browser, &QTextBrowser::backward);
    back->setShortcut(QKeySequence::Back);
    QAction* forward = bar->addAction(style()->standardIcon(QStyle::SP_ArrowForward), "Forward",
                                      m_Browser, &QTextBrowser::forward);
    forward->setShortcut(QKeySequence::Forward);
    bar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), "Contents", this,
                   [this] { ShowPage(HelpTopics().front().page); });
    back->setEnabled(false);
    forward->setEnabled(false);
    connect(m_Browser, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    connect(m_Browser, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    // Links, Back and Forward change the page without ShowPage, so the contents follow the
    // browser's source instead.
    connect(m_Browser, &QTextBrowser::sourceChanged, this,
            [this](const QUrl& url) { SelectInContents(url.fileName()); });
    // Activation covers the keyboard and the next connection a single click. Should both fire for
    // one click, the second finds its page already shown.
    connect(m_Contents, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        ShowPage(item->data(Qt::UserRole).toString().toStdString());
    });
    connect(m_Contents, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        ShowPage(item->data(Qt::UserRole).toString().toStdString());
    });

    auto* splitter = new QSplitter(this);
    splitter->addWidget(m_Contents);
    splitter->addWidget(m_Browser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({300, 700});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(splitter);
}

void HelpWindow::ShowPage(const std::string& page) {
    // An unknown page name falls back to the first topic, so the list of topics must not be empty.
    const std::string& known = FindHelpTopic(page) ? page : HelpTopics().front().page;
    QUrl url(kRoot + QString::fromStdString(known));
    // Setting the same source again would scroll back to the top, so a page already shown keeps
    // the reader's place.
    if (m_Browser->source() != url)
        m_Browser->setSource(url, QTextDocument::MarkdownResource);
    show();
    raise();
    activateWindow();
}

std::string HelpWindow::CurrentPage() const {
    // Path and fragment are dropped: "qrc:/manual/track-view.md#keys" gives "track-view.md".
    // Before the first page the result is empty.
    return m_Browser->source().fileName().toStdString();
}

void HelpWindow::SelectInContents(const QString& page) {
    // A page that is not in the contents leaves the selection and the window title as they were.
    for (int i = 0; i < m_Contents->count(); ++i)
        if (m_Contents->item(i)->data(Qt::UserRole).toString() == page) {
            QSignalBlocker quiet(m_Contents);
            m_Contents->setCurrentRow(i);
            setWindowTitle("Ravola Stradel Help - " + m_Contents->item(i)->text());
        }
}

HelpWindow& FrameHelpWindow(MainWindow& frame) {
    // Direct children only: a dialog's help window bears the same name but hangs below the dialog.
    if (auto* existing = frame.findChild<HelpWindow*>("helpWindow", Qt::FindDirectChildrenOnly))
        return *existing;
    return *new HelpWindow(&frame);
}

std::string HelpPageAt(const MainWindow& frame, const QWidget* widget) {
    // Climbs from the tree to the dock around it, so that the panel's title bar and margins count
    // as the tree panel too.
    const QWidget* treeDock = frame.TreeWidget();
    while (treeDock && !qobject_cast<const QDockWidget*>(treeDock))
        treeDock = treeDock->parentWidget();
    // The nearest match going upwards wins. The frame is tested last because views, panels and its
    // help window all lie below it.
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* view = qobject_cast<const DocumentView*>(w))
            return HelpPageFor(view->Type());
        // A click on a child window's title bar or border hits the sub-window, which is the view's
        // parent, so the view is looked up downwards here.
        if (auto* sub = qobject_cast<const QMdiSubWindow*>(w))
            if (auto* view = qobject_cast<const DocumentView*>(sub->widget()))
                return HelpPageFor(view->Type());
        if (w == treeDock)
            return HelpPageFor(HelpPlace::TreePanel);
        if (w == frame.Output())
            return HelpPageFor(HelpPlace::OutputPanel);
        if (auto* help = qobject_cast<const HelpWindow*>(w))
            return help->CurrentPage();
        if (w == &frame)
            return HelpPageFor(HelpPlace::Frame);
    }
    return HelpPageFor(HelpPlace::Nowhere);
}

std::string ActiveHelpPage(const MainWindow& frame) {
    // Before anything is open the panels are empty: the contents help more.
    if (frame.Documents().empty())
        return HelpPageFor(HelpPlace::Nowhere);
    const QWidget* focus = QApplication::focusWidget();
    std::string page = focus ? HelpPageAt(frame, focus) : std::string();
    // The focus decides only when it is in one of the two panels; elsewhere the active view does,
    // even if the focus is on a toolbar or nowhere.
    if (page == HelpPageFor(HelpPlace::TreePanel) || page == HelpPageFor(HelpPlace::OutputPanel))
        return page;
    if (DocumentView* view = frame.ActiveView())
        return HelpPageFor(view->Type());
    return HelpPageFor(HelpPlace::Nowhere);
}

void AddHelpCommands(CommandHandlers& commands, MainWindow& frame) {
    MainWindow* f = &frame;
    commands.Add(cmd::HelpTopics, [f] { FrameHelpWindow(*f).ShowPage(HelpTopics().front().page); });
    commands.Add(cmd::Help, [f] { FrameHelpWindow(*f).ShowPage(ActiveHelpPage(*f)); });
    // Owned by the frame. Calling this function twice for one frame would install a second F1
    // filter.
    new DialogHelpKey(&frame);
    commands.Add(cmd::ContextHelp, [f] {
        // Shift+F1 pressed again while the mode is on changes nothing.
        if (!f->findChild<QObject*>(ClickForHelp::kName, Qt::FindDirectChildrenOnly))
            new ClickForHelp(*f);
    });
}
