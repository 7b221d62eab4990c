#include "AfterFirstPaint.h"
#include "MainWindow.h"
#include "OutputPanel.h"
#include "TestDocuments.h"
#include "documents/ExternalTools.h"
#include "foundations/Log.h"
#include "foundations/Progress.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QtTest>
#include <functional>
#include <sys/stat.h>

namespace {

// Answers the next modal message box with `button` and keeps its text.
void AnswerNextBox(QMessageBox::StandardButton button, QString* text = nullptr) {
    // The zero timer fires from the box's own event loop, so this has to be called before the code
    // that opens the box. The lambda copies the pointer `text`, and the string behind it must
    // still exist when the box opens.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        if (text)
            *text = box->text();
        box->button(button)->click();
    });
}

// The menu bar the frame should show for a menu of the table: commands of types not
// registered left out, then separators that would lead, trail or double dropped, and popups
// left empty dropped.
std::vector<MenuEntry> Expected(const std::vector<MenuEntry>& items, const MainWindow& w,
                                const RecentFiles& recent, bool top) {
    std::vector<MenuEntry> out;
    // A separator is held back here until an entry that stays follows it. With A, separator,
    // dropped entry, separator, B the result is A, separator, B; a separator before A is lost
    // because `out` is still empty.
    bool pending = false;
    for (const MenuEntry& e : items) {
        if (e.kind == MenuEntry::Kind::Separator) {
            pending = true;
            // At the top level a separator that ends the table is kept, unless nothing stands
            // before it; in a popup it is dropped.
            if (top && &e == &items.back() && !out.empty())
                out.push_back(e);
            continue;
        }
        MenuEntry copy = e;
        if (e.kind == MenuEntry::Kind::Command) {
            const CommandInfo* info = FindCommand(e.command);
            if (info->opensType && !w.Registry().IsRegistered(*info->opensType))
                continue;
        } else {
            // The recursion comes first, so a popup whose entries were all filtered out is seen as
            // empty and leaves the pending separator for the next entry.
            copy.items = Expected(e.items, w, recent, false);
            if (copy.items.empty())
                continue;
        }
        if (pending && !out.empty())
            out.push_back(MenuEntry{});
        pending = false;
        // With two recent paths the one table entry becomes two, with ids cmd::RecentFile and
        // cmd::RecentFile + 1 and texts from MenuText(0) and MenuText(1). With none the table's
        // own entry is kept.
        if (e.kind == MenuEntry::Kind::Command && e.command == cmd::RecentFile &&
            !recent.Paths().empty()) {
            for (std::size_t i = 0; i < recent.Paths().size(); ++i) {
                MenuEntry r = e;
                r.command = cmd::RecentFile + static_cast<int>(i);
                r.text = recent.MenuText(i);
                out.push_back(r);
            }
            continue;
        }
        out.push_back(copy);
    }
    return out;
}

// Walks the actions and the wanted entries in step, going down into popups. A failed check returns
// from this call alone, so the callers above carry on. `where` grows with the depth, as in 131/0
// followed by the popup's text and /3, and names the entry when a separator or popup check fails.
void CompareMenu(const QList<QAction*>& actions, const std::vector<MenuEntry>& want,
                 const QString& where) {
    QCOMPARE(actions.size(), static_cast<qsizetype>(want.size()));
    for (std::size_t i = 0; i < want.size(); ++i) {
        QAction* a = actions[static_cast<qsizetype>(i)];
        const MenuEntry& e = want[i];
        QString at = where + "/" + QString::number(i);
        switch (e.kind) {
        case MenuEntry::Kind::Separator: QVERIFY2(a->isSeparator(), qPrintable(at)); break;
        case MenuEntry::Kind::Command:
            QCOMPARE(a->data().toInt(), e.command);
            QCOMPARE(a->text(), QString::fromStdString(e.text));
            break;
        case MenuEntry::Kind::Popup:
            QVERIFY2(a->menu(), qPrintable(at));
            QCOMPARE(a->text(), QString::fromStdString(e.text));
            CompareMenu(a->menu()->actions(), e.items, at + " " + a->text());
            break;
        }
    }
}

void CheckMenuBar(const MainWindow& w, int menuId) {
    QCOMPARE(w.CurrentMenuId(), menuId);
    RecentFiles recent = const_cast<MainWindow&>(w).Recent();
    CompareMenu(w.menuBar()->actions(),
                Expected(WithTipOfTheDay(MenuResource(menuId)), w, recent, true),
                QString::number(menuId));
}

} // namespace

class AppTests : public QObject {
    Q_OBJECT

    QTemporaryDir m_Dir;
    std::unique_ptr<QSettings> m_Settings;

    // The new object is made before the assignment destroys the old one, so a window built on the
    // old one must be gone by then.
    QSettings& FreshSettings() {
        m_Settings = std::make_unique<QSettings>(m_Dir.filePath("settings.ini"), QSettings::IniFormat);
        return *m_Settings;
    }

private slots:
    // Qt Test calls this by its name before each test.
    void init() {
        QFile::remove(m_Dir.filePath("settings.ini"));
        FreshSettings();
    }

    // The menus of every document type as the command table gives them, with the Help rule
    // and only what a registered type offers.
    void menusFollowTheCommandTable() {
        MainWindow w(*m_Settings);
        // Nothing is registered yet, so commands that open a type are filtered from the expected
        // menu, and opening a file ends in the box answered below.
        CheckMenuBar(w, 128);
        QString text;
        AnswerNextBox(QMessageBox::Ok, &text);
        QVERIFY(!w.OpenDocumentFile(TouchFile(m_Dir, "a.pck")));
        QVERIFY2(text.contains("no document type"), qPrintable(text));

        // A project alone: "Track View" and "LP Charts" wait for their types ("Tables" goes).
        w.RegisterDocumentType(DocumentType::TrackProject,
                               std::make_unique<FakeProvider>(DocumentType::TrackProject));
        QVERIFY(w.OpenDocumentFile(TouchFile(m_Dir, "a.pck")));
        CheckMenuBar(w, 131);
        QVERIFY(!w.Action(cmd::TrackView) || !w.Action(cmd::TrackView)->associatedObjects().contains(w.menuBar()));

        for (const DocumentTypeInfo& info : DocumentTypes())
            if (!w.Registry().IsRegistered(info.type))
                w.RegisterDocumentType(info.type, std::make_unique<FakeProvider>(info.type));
        // The menu id is still 131, but the expected entries have grown with the registry, so the
        // window must have rebuilt the menu without a change of document.
        CheckMenuBar(w, 131);
        const std::pair<const char*, int> files[] = {
            {"b.dat", 130}, {"c.3do", 129}, {"d.trk", 128}, {"e.LP", 132}};
        for (auto [name, menu] : files) {
            QVERIFY(w.OpenDocumentFile(TouchFile(m_Dir, name)));
            CheckMenuBar(w, menu);
        }
        // The table view of a track shows the main menu.
        DocumentView* table = w.OpenExtraView(*w.ActiveDocument(), DocumentType::TrkTable);
        QVERIFY(table);
        // The table view sits on the e.LP document, whose own view gave 132, so the menu goes by
        // the type of the view.
        CheckMenuBar(w, 128);
        // The recent files replace "Recent File", latest first.
        QCOMPARE(w.Action(cmd::RecentFile)->text(), QString("&1 e.LP"));
        QVERIFY(w.Action(cmd::RecentFile)->isEnabled());
        QCOMPARE(w.Action(cmd::Save)->shortcut(), QKeySequence("Ctrl+S"));
        QCOMPARE(w.Action(cmd::Cut)->shortcuts().size(), 2);
        QCOMPARE(w.Action(32792)->statusTip(), QString("Show Track Sections on 2D Display"));
        QCOMPARE(w.Action(32792)->toolTip(), QString("Show Track"));
        QVERIFY(!w.Action(32792)->icon().isNull());
    }

    // A save refused for a file changed on disk, the user choosing to reload it: the
    // document's windows close without a save prompt and the file opens again, unmodified.
    void aRefusedSaveReloadsTheFileWhenAsked() {
        MainWindow w(*m_Settings);
        w.RegisterDocumentType(DocumentType::TrackArchive,
                               std::make_unique<FakeProvider>(DocumentType::TrackArchive));
        QVERIFY(w.OpenDocumentFile(TouchFile(m_Dir, "t.dat")));
        w.Action(cmd::WindowNew)->trigger();
        QCOMPARE(w.findChildren<DocumentView*>().size(), 2);
        auto* doc = dynamic_cast<FakeDocument*>(w.ActiveDocument());
        QVERIFY(doc);
        doc->modified = true;
        doc->reloadOnSave = true;
        w.Action(cmd::Save)->trigger();
        QTRY_COMPARE(w.findChildren<DocumentView*>().size(), 1);
        QCOMPARE(w.Documents().size(), std::size_t{1});
        auto* reloaded = dynamic_cast<FakeDocument*>(w.ActiveDocument());
        QVERIFY(reloaded);
        QVERIFY(!reloaded->IsModified());
        QCOMPARE(reloaded->Path(), m_Dir.filePath("t.dat").toStdString());
    }

    // One route: view, then document, then application; enabled exactly when handled.
    void commandsRouteAndEnableByTheirHandlers() {
        MainWindow w(*m_Settings);
        w.RegisterDocumentType(DocumentType::TrackArchive,
                               std::make_unique<FakeProvider>(DocumentType::TrackArchive));
        QVERIFY(!w.Action(cmd::SaveAll) || !w.Action(cmd::SaveAll)->isEnabled());
        QVERIFY(w.Action(cmd::Open)->isEnabled());
        QVERIFY(!w.Action(cmd::New)->isEnabled()); // nothing new opens as an archive
        QVERIFY(!w.Action(32792)->isEnabled());
        QVERIFY(w.OpenDocumentFile(TouchFile(m_Dir, "t.dat")));
        DocumentView* view = w.ActiveView();
        QVERIFY(view);
        QString log;
        bool showTrack = true;
        view->Commands().AddToggle(32792, [&] { return showTrack; }, [&] { showTrack = !showTrack; });
        view->Commands().Add(cmd::UpdateTrack, [&] { log += "view "; });
        view->Document().Commands().Add(cmd::UpdateTrack, [&] { log += "doc "; });
        view->Document().Commands().Add(32789, [&] { log += "unpack "; });
        w.UpdateCommandStates();
        QVERIFY(w.Action(32792)->isEnabled());
        QVERIFY(w.Action(32792)->isChecked());
        w.Action(32792)->trigger();
        QVERIFY(!showTrack);
        QVERIFY(!w.Action(32792)->isChecked());
        w.Action(cmd::UpdateTrack)->trigger();
        w.Action(32789)->trigger();
        QCOMPARE(log, QString("view unpack "));
        QVERIFY(!w.Action(cmd::BuildTrack)->isEnabled()); // nobody handles it here
        QVERIFY(w.Action(cmd::Save)->isEnabled());
        QVERIFY(!w.Action(cmd::SaveAs)->isEnabled()); // the document offers no Save As
        QVERIFY(w.Action(cmd::WindowNew)->isEnabled());
        w.Action(cmd::WindowNew)->trigger();
        QCOMPARE(w.findChildren<DocumentView*>().size(), 2);
        // Closing the document (all its windows) leaves the application's commands only.
        w.Action(cmd::Close)->trigger();
        QTRY_COMPARE(w.findChildren<DocumentView*>().size(), 0);
        QVERIFY(!w.Action(cmd::UpdateTrack)->isEnabled());
        QVERIFY(!w.Action(32792)->isEnabled());
        QVERIFY(w.Action(cmd::About)->isEnabled());
        QVERIFY(w.Action(57670)->isEnabled()); // the manual
        // File > New once a type it makes (a track opens as its project) is there.
        w.RegisterDocumentType(DocumentType::TrackProject,
                               std::make_unique<FakeProvider>(DocumentType::TrackProject));
        w.UpdateCommandStates();
        QVERIFY(w.Action(cmd::New)->isEnabled());
    }

    // A modified document asks before its last window closes and before the program quits.
    void modifiedDocumentsAskBeforeClosing() {
        MainWindow w(*m_Settings);
        w.RegisterDocumentType(DocumentType::LoneTrk, std::make_unique<FakeProvider>(DocumentType::LoneTrk));
        QVERIFY(w.OpenDocumentFile(TouchFile(m_Dir, "m.trk")));
        auto& doc = static_cast<FakeDocument&>(*w.ActiveDocument());
        int saved = 0;
        doc.savesSeen = &saved;
        w.OpenExtraView(doc, DocumentType::LoneTrk); // closing one of two windows does not ask
        w.ActiveView()->parentWidget()->close();
        QTRY_COMPARE(w.findChildren<DocumentView*>().size(), 1);
        doc.modified = true;
        QString text;
        AnswerNextBox(QMessageBox::Cancel, &text);
        QVERIFY(!w.close());
        QCOMPARE(text, QString("Save changes to m.trk?"));
        QCOMPARE(w.findChildren<DocumentView*>().size(), 1);
        AnswerNextBox(QMessageBox::Yes);
        w.ActiveView()->parentWidget()->close(); // its child window
        QTRY_COMPARE(w.findChildren<DocumentView*>().size(), 0);
        // The document went with its last window.
        QCOMPARE(saved, 1);
    }

    // Beside a maximised window a new one opens maximised, filling the area with its frame's
    // buttons in the menu bar; beside a normal one it gets the size its view asked for.
    void newWindowsKeepTheMaximisedState() {
        MainWindow w(*m_Settings);
        w.resize(900, 700);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.RegisterDocumentType(DocumentType::TrackArchive,
                               std::make_unique<FakeProvider>(DocumentType::TrackArchive));
        QVERIFY(w.OpenDocumentFile(TouchFile(m_Dir, "a.dat")));
        QMdiArea* area = w.findChild<QMdiArea*>();
        QMdiSubWindow* first = area->activeSubWindow();
        QVERIFY(first->size().width() >= 300 && first->widget()->size() == QSize(300, 200));
        first->showMaximized();
        QVERIFY(w.OpenDocumentFile(TouchFile(m_Dir, "b.dat")));
        QMdiSubWindow* second = area->activeSubWindow();
        QVERIFY(second != first);
        QVERIFY(second->isMaximized());
        QCOMPARE(second->size(), area->viewport()->size());
        QVERIFY(w.ExecuteCommand(cmd::WindowNew));
        QVERIFY(area->activeSubWindow()->isMaximized());
        QCOMPARE(area->activeSubWindow()->size(), area->viewport()->size());
    }

    // Every menu shows the accessibility bus each of its items as its own, after documents
    // opened and closed rebuilt the menus; so does the tree's pop-up.
    void menusExposeEveryItem() {
        MainWindow w(*m_Settings);
        w.RegisterDocumentType(DocumentType::TrackArchive,
                               std::make_unique<FakeProvider>(DocumentType::TrackArchive));
        // A screen reader walks every menu's items whenever the menu bar changes.
        auto walk = [&w] {
            for (QAction* top : w.menuBar()->actions())
                if (QAccessibleInterface* iface =
                        top->menu() ? QAccessible::queryAccessibleInterface(top->menu()) : nullptr)
                    for (int i = 0; i < iface->childCount(); ++i)
                        iface->child(i);
        };
        walk();
        QVERIFY(w.OpenDocumentFile(TouchFile(m_Dir, "a.dat")));
        walk();
        QVERIFY(w.ExecuteCommand(cmd::Close));
        QTRY_VERIFY(w.Documents().empty());
        walk();
        QVERIFY(w.OpenDocumentFile(TouchFile(m_Dir, "b.dat")));
        walk();
        QVERIFY(w.ExecuteCommand(cmd::Close));
        QTRY_VERIFY(w.Documents().empty());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        int items = 0;
        for (QAction* top : w.menuBar()->actions()) {
            QMenu* menu = top->menu();
            if (!menu)
                continue;
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(menu);
            QVERIFY(iface);
            QCOMPARE(iface->childCount(), static_cast<int>(menu->actions().size()));
            for (int i = 0; i < iface->childCount(); ++i) {
                QAccessibleInterface* child = iface->child(i);
                QVERIFY(child);
                QVERIFY2(child->parent() && child->parent()->object() == menu,
                         qPrintable(top->text() + " " + QString::number(i)));
                if (!menu->actions()[i]->isSeparator()) {
                    QVERIFY2(!child->text(QAccessible::Name).isEmpty(), qPrintable(top->text()));
                    ++items;
                }
            }
        }
        QVERIFY(items >= 10);
    }

    // Both channels into the panel in order, a text without a line end joined to the next,
    // the last line at the top, and every flush an append at the end.
    void outputPanelAppendsInOrder() {
        MainWindow w(*m_Settings);
        w.resize(800, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        OutputText* text = w.Output()->Text();
        // Each change: where it starts, what it removed, the text's length before it.
        struct Change {
            int from, removed, lengthBefore;
        };
        QList<Change> changes;
        QTextDocument* doc = text->document();
        connect(doc, &QTextDocument::contentsChange, this, [&](int from, int removed, int added) {
            // characterCount() counts one closing paragraph mark beyond the text, hence the - 1.
            // Appending 18 characters to a text of 3 gives a count of 22, and 22 - 1 - 18 + 0 = 3,
            // which equals `from`.
            changes.append({from, removed, doc->characterCount() - 1 - added + removed});
        });
        LogOut() << "a";
        // Text without a line end or flush is not shown yet; the std::endl on the other channel
        // brings out "a" and "b" together.
        QCOMPARE(text->toPlainText(), QString());
        LogErr() << "b" << std::endl;
        LogOut() << "x.3do" << " loading.....";
        LogOut().flush();
        QCOMPARE(text->toPlainText(), QString("ab\nx.3do loading....."));
        LogErr() << "done" << std::endl;
        LogOut() << "third" << std::endl;
        QCOMPARE(text->toPlainText(), QString("ab\nx.3do loading.....done\nthird\n"));
        // Lines count from 0, so 2 is "third", the last line with text, not the empty one after
        // its line end.
        QCOMPARE(text->FirstVisibleLine(), 2);
        QCOMPARE(QString::fromStdString(w.Output()->LogText()), text->toPlainText());
        // An append removes nothing and starts at the old end of the text; setting the whole text
        // anew would fail here.
        for (const Change& c : changes) {
            QCOMPARE(c.removed, 0);
            QCOMPARE(c.from, c.lengthBefore);
        }
        QVERIFY(changes.size() >= 4);
    }

    // A long log keeps a text layout only for the lines a paint has shown: laying out each line
    // as it comes (to place the appending cursor, or as the new top line while scrolling to the
    // end) kept about 340 bytes per line for the whole session.
    void outputPanelLaysOutOnlyShownLines() {
        MainWindow w(*m_Settings);
        w.resize(800, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        OutputText* text = w.Output()->Text();
        const int lines = 400;
        for (int i = 0; i < lines; ++i) {
            LogOut() << "line " << i << std::endl;
            if (i % 50 == 0)
                QApplication::processEvents();
        }
        QApplication::processEvents();
        QCOMPARE(text->FirstVisibleLine(), lines - 1);
        int laidOut = 0;
        for (QTextBlock b = text->document()->begin(); b.isValid(); b = b.next())
            laidOut += b.layout()->lineCount() > 0 ? 1 : 0;
        const int shown = text->viewport()->height() / text->fontMetrics().lineSpacing() + 1;
        QVERIFY2(laidOut <= 10 * shown, qPrintable(QString("%1 of %2 lines laid out, %3 shown at a time")
                                                      .arg(laidOut).arg(lines).arg(shown)));
    }

    void progressWindowOpensAtZeroAndClosesAtHundred() {
        MainWindow w(*m_Settings);
        {
            // A first update of 100 opens no window. The braces end this object before the next
            // one starts.
            CProgress early;
            early.Update("Done", 100);
        }
        QVERIFY(!w.Progress().Window());
        CProgress p;
        p.Update("Unpacking", 0);
        ProgressWindow* window = w.Progress().Window();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QString("Please Wait"));
        QCOMPARE(window->Text(), QString("Unpacking"));
        p.Update("track.3do", 40);
        QCOMPARE(window->Position(), 40);
        QCOMPARE(window->Text(), QString("track.3do"));
        p.Update("Done", 100);
        QVERIFY(!w.Progress().Window());
        QVERIFY(!p.IsShown());
    }

    // Preferences, tool locations, recent files and the window layout survive a restart.
    void settingsRoundTrip() {
        QTemporaryDir ravola;
        QByteArray state;
        {
            // The braces destroy the first window before FreshSettings() replaces the settings
            // object it was built on.
            MainWindow w(*m_Settings);
            w.resize(900, 640);
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(StoreToolLocation(ExternalTool::Ravola, ravola.path().toStdString(), w.Profile()));
            w.Profile().WriteProfileInt("3doPreferences", "showPoints", 0);
            w.AddRecentFile(TouchFile(m_Dir, "r.dat"));
            w.removeDockWidget(w.Output());
            w.addDockWidget(Qt::TopDockWidgetArea, w.Output());
            state = w.saveState();
            QVERIFY(w.close());
        }
        QSettings& again = FreshSettings();
        QCOMPARE(again.value("Preferences/RavolaLocation").toString(), ravola.path());
        MainWindow w(again);
        // The temporary directory holds no ravola.exe, so the path is given whether or not the
        // program is there.
        QCOMPARE(ToolProgramPath(ExternalTool::Ravola, w.Profile()),
                 ravola.path().toStdString() + "\\ravola.exe");
        // The default passed is 1, so a 0 has to come from the stored value.
        QCOMPARE(w.Profile().GetProfileInt("3doPreferences", "showPoints", 1), 0);
        QCOMPARE(w.Recent().Paths().size(), std::size_t(1));
        QCOMPARE(w.Action(cmd::RecentFile)->text(), QString("&1 r.dat"));
        QCOMPARE(w.size(), QSize(900, 640));
        QCOMPARE(w.dockWidgetArea(w.Output()), Qt::TopDockWidgetArea);
    }

    // The first start fills most of the screen and never more (the scale factor is in the
    // screen's units); the output panel shows several lines.
    void firstStartFitsTheScreen() {
        MainWindow w(*m_Settings);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QRect area = w.screen()->availableGeometry();
        QVERIFY2(area.contains(w.frameGeometry()) || area.contains(w.geometry()),
                 qPrintable(QString("%1x%2 on %3x%4").arg(w.width()).arg(w.height())
                                .arg(area.width()).arg(area.height())));
        QVERIFY(w.width() >= area.width() * 0.8);
        QVERIFY(w.height() >= (area.height() - 32) * 0.8);
        QVERIFY(w.Output()->height() >= 4 * w.fontMetrics().lineSpacing());
    }

    // The core's questions and messages through the host: a scripted answer comes back.
    void messageBoxesAnswerThroughTheHost() {
        // The window is not used directly; while it exists, the free functions below show their
        // questions in message boxes.
        MainWindow w(*m_Settings);
        QString text;
        AnswerNextBox(QMessageBox::Yes, &text);
        QVERIFY(AskYesNo("I'm removing a tree Node OK?"));
        QCOMPARE(text, QString("I'm removing a tree Node OK?"));
        AnswerNextBox(QMessageBox::No);
        QVERIFY(!AskYesNo("I'm removing a tree Node OK?"));
        AnswerNextBox(QMessageBox::Ok, &text);
        // `text` still holds the earlier question, so the last check also proves that a new box
        // filled it.
        ShowMessage("Failed to find Ravola directory");
        QCOMPARE(text, QString("Failed to find Ravola directory"));
    }

    // A file of any type that cannot be read is refused before its type opens it, with the
    // system's reason; a named pipe is never opened (the open would block).
    void unreadableFilesAreRefusedWithTheReason() {
        MainWindow w(*m_Settings);
        w.RegisterDocumentType(DocumentType::LoneTrk, std::make_unique<FakeProvider>(DocumentType::LoneTrk));
        const std::string dir = m_Dir.path().toStdString();
        std::filesystem::create_symlink("loop.trk", dir + "/loop.trk");
        ::mkfifo((dir + "/pipe.trk").c_str(), 0644);
        const std::pair<const char*, const char*> cases[] = {
            {"loop.trk", "Too many levels of symbolic links"},
            {"pipe.trk", "it is a named pipe, not a file"},
            {"gone.trk", "No such file or directory"},
        };
        for (const auto& [name, reason] : cases) {
            QString text;
            AnswerNextBox(QMessageBox::Ok, &text);
            QVERIFY(!w.OpenDocumentFile(m_Dir.filePath(name)));
            QCOMPARE(text, "Cannot open " + m_Dir.filePath(name) + " : " + reason);
        }
        QVERIFY(w.Documents().empty());
    }

    // A tool that is not there is reported in the output panel.
    void failedToolStartIsLogged() {
        MainWindow w(*m_Settings);
        // An empty directory can be stored as the location but has no program to start, whatever
        // is installed on the machine.
        QTemporaryDir empty;
        QVERIFY(StoreToolLocation(ExternalTool::Pictavo, empty.path().toStdString(), w.Profile()));
        w.Action(cmd::ExecutePictavo)->trigger();
        QVERIFY2(QString::fromStdString(w.Output()->LogText()).contains("Cannot start Pictavo"),
                 w.Output()->LogText().c_str());
    }

    void afterFirstPaintWaitsForTheWidgetsPaint() {
        // The tip of the day at start waits so: before it, its dialog's event loop would hold
        // back the first paint of the track just opened.
        QWidget frame;
        auto* inner = new QWidget(&frame);
        frame.resize(200, 100);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QCoreApplication::processEvents();
        std::vector<std::string> order;
        struct Watch : QObject {
            std::vector<std::string>* order;
            bool eventFilter(QObject*, QEvent* e) override {
                if (e->type() == QEvent::Paint)
                    order->push_back("paint");
                return false;
            }
        } watch;
        watch.order = &order;
        inner->installEventFilter(&watch);
        AfterFirstPaint(*inner, [&] { order.push_back("called"); });
        QTimer::singleShot(0, [&] { order.push_back("queued before"); });
        QTRY_COMPARE(order.size(), std::size_t(3));
        QCOMPARE(order[0], std::string("queued before")); // no paint had been asked for yet
        QCOMPARE(order[1], std::string("paint"));        // the widget was made to paint
        QCOMPARE(order[2], std::string("called"));
        // Once only, and never for a widget gone.
        inner->update();
        QTest::qWait(50);
        QCOMPARE(order.size(), std::size_t(4));
        bool called = false;
        auto* gone = new QWidget(&frame);
        gone->show();
        AfterFirstPaint(*gone, [&] { called = true; });
        delete gone;
        QTest::qWait(50);
        QVERIFY(!called);
    }

    void customWidgetsHaveAccessibleNames() {
        MainWindow w(*m_Settings);
        QCOMPARE(w.TreeWidget()->accessibleName(), QString("Object tree"));
        QVERIFY(!w.Output()->accessibleName().isEmpty());
        QVERIFY(!w.Output()->Text()->accessibleName().isEmpty());
        for (int i = 0; i < 4; ++i)
            QVERIFY(!w.StatusPane(i)->accessibleDescription().isEmpty());
        QCOMPARE(w.StatusPane(0)->text(), QString("For Help, press F1"));
        for (QToolBar* bar : w.findChildren<QToolBar*>())
            for (QAction* a : bar->actions())
                QVERIFY2(a->isSeparator() || !a->toolTip().isEmpty(), qPrintable(a->text()));
    }
};

// Makes a QApplication and runs the slots. The moc include has to follow, because the Q_OBJECT
// class is defined in this source file.
QTEST_MAIN(AppTests)
#include "AppTests.moc"
