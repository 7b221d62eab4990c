// The track windows: the tree panel on the frame's tree, the 2D view, its undoable drag, the
// close prompt, and every damaged file opened through the document layer.
#include "MainWindow.h"
#include "TestDocuments.h"
#include "archive/Dat.h"
#include "demo/DemoTrack.h"
#include "documents/DatDocument.h"
#include "documents/FileKinds.h"
#include "documents/PointEdits.h"
#include "documents/Recovery.h"
#include "foundations/MemoryTreePanel.h"
#include "images/Mip.h"
#include "documents/FileItems.h"
#include "model3do/C3do.h"
#include "model3do/Node.h"
#include "model3do/Section.h"
#include "support/Fixtures.h"
#include "support/TreeSearch.h"
#include "track/QtTreePanel.h"
#include "track/TrackContext.h"
#include "track/TrackDocument.h"
#include "track/TrackDocumentTypes.h"
#include "track/TrackPlanWindow.h"
#include "track/TreeFilterBar.h"
#include "foundations/TreeFilter.h"
#include "track/TrackTableWindow.h"
#ifdef STRADEL_HAVE_VIEWS
#include "views/OpenViews.h"
#include "views/View3doWindow.h"
#endif

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScopeGuard>
#include <QToolButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QAction>
#include <QTreeView>
#include <QtTest>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <sstream>
#include <unordered_set>

namespace fs = std::filesystem;

namespace {

// Call it before the action that opens the box: the timer fires in the box's own event loop. The
// lambda copies the pointer, so a string passed in must live until the click. A failed check
// inside leaves only the lambda, not the test.
void AnswerNextBox(QMessageBox::StandardButton button, QString* text = nullptr) {
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        if (text)
            *text = box->text();
        box->button(button)->click();
    });
}

// Prints the tree as it stands and leaves lazy items closed; the lazy expansion test relies on
// this when it compares the text before and after an expansion.
std::string Print(ITreePanel& panel) {
    std::ostringstream out;
    PrintTree(panel, out, false, true);
    return out.str();
}

// Searches depth first and returns the first match, so of two items with the same text the upper
// one wins. The start item itself is not compared. Children that a lazy item has not created yet
// are not found.
TreeItem FindItem(ITreePanel& panel, TreeItem from, const std::string& text) {
    for (TreeItem i = panel.GetChildItem(from); i; i = panel.GetNextSiblingItem(i)) {
        if (panel.GetItemText(i) == text)
            return i;
        if (TreeItem found = FindItem(panel, i, text))
            return found;
    }
    return kNoItem;
}

// Names, sizes and bytes of every file below a folder.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // The map is sorted by relative path, so two snapshots compare equal whatever order the folder
    // is walked in. Empty folders are not recorded.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) {
            // Binary mode, so that no line ending is converted and a change of a single byte
            // shows.
            std::ifstream in(e.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            files[fs::relative(e.path(), folder).string()] = bytes.str();
        }
    return files;
}

// Every item below the file's primitive-tree section, opened in full: the node tree as shown.
std::string NodeItems(ITreePanel& panel, C3do& file) {
    // Has a side effect: every item it visits is left expanded. Two calls give comparable text
    // because each expands the tree again before reading it.
    std::ostringstream out;
    std::function<void(TreeItem, int)> print = [&](TreeItem item, int depth) {
        for (TreeItem c = panel.GetChildItem(item); c; c = panel.GetNextSiblingItem(c)) {
            // Two spaces for each level, so an item at depth 2 is indented by four; a node that
            // moved to another parent changes the text even if its own label stays.
            out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << panel.GetItemText(c)
                << '\n';
            // Expanding comes before the descent, as children that are created lazily would be
            // missing from the output otherwise.
            TreeItemExpanding(panel, c);
            print(c, depth + 1);
        }
    };
    // The section items have to exist before the loop can look for the right one.
    TreeItemExpanding(panel, file.m_TreeItem);
    // The cast gives null for an item whose object is not a section, and such items are skipped.
    for (TreeItem s = panel.GetChildItem(file.m_TreeItem); s; s = panel.GetNextSiblingItem(s))
        if (auto* section = dynamic_cast<Section*>(panel.GetItemObject(s)); section && section->Is("MIRP")) {
            TreeItemExpanding(panel, s);
            print(s, 0);
        }
    return out.str();
}

// The first node down the first children that holds at least three.
Node* Holder(C3do* file) {
    // Gives null for a null file, for a file without a root, and when the chain of first children
    // ends before a node with three children turns up. Callers check the result, then use children
    // 0 to 2 freely.
    Node* n = file ? file->m_Root : nullptr;
    // For example, a root with one child, whose own first child has four children, yields that
    // grandchild: 1 and 2 are too few, 4 is enough.
    while (n && n->ChildCount() < 3)
        n = n->ChildCount() ? n->m_Children[0] : nullptr;
    return n;
}

// Serialises to memory, so the tests can compare what a save would write before an edit and after
// its undo without touching the disk.
std::string Bytes(C3do& file) {
    std::ostringstream out;
    file.WriteToStream(out);
    return out.str();
}

// Folds order, separators and enabled state into one list: a separator becomes "-", and a disabled
// command gets a suffix, as in "Paste Node (off)". Shortcut text after a tab is kept.
QStringList MenuTexts(QMenu& menu) {
    QStringList texts;
    for (QAction* a : menu.actions())
        texts << (a->isSeparator() ? QString("-") : a->text() + (a->isEnabled() ? "" : " (off)"));
    return texts;
}

// The main model of the archive at `dat`, saved as a lone file at `path`.
bool SaveMain3doAs(const QString& dat, const std::string& path) {
    CDat archive(CreateFileForName);
    if (!archive.Open(dat.toStdString()))
        return false;
    auto* model = dynamic_cast<C3do*>(archive.FindMain3do());
    if (!model)
        return false;
    model->Load(0);
    model->SaveAs(&path);
    return true;
}

// A frame with the track types and a recorded host answering the tree question No.
struct Frame {
    explicit Frame(const QTemporaryDir& dir)
        : settings(dir.filePath("settings.ini"), QSettings::IniFormat), window(settings) {
        RegisterTrackDocumentTypes(window);
        // The size the pointer positions below were chosen for, whatever the test screen.
        window.setGeometry(0, 0, 1024, 720);
        host = std::make_unique<RecordingHost>();
        host->readTrackTree = false;
    }
    ~Frame() { host.reset(); }
    // The frame on screen with a track open in it: its document, or null.
    TrackDocument* ShowAndOpen(const QString& path) {
        window.show();
        if (!QTest::qWaitForWindowExposed(&window) || !window.OpenDocumentFile(path))
            return nullptr;
        return dynamic_cast<TrackDocument*>(window.ActiveDocument());
    }
    TrackPlanWindow* PlanWindow() const {
        return dynamic_cast<TrackPlanWindow*>(window.ActiveView());
    }
    QSettings settings;
    MainWindow window;
    std::unique_ptr<RecordingHost> host;
};

} // namespace

class TrackWindowsTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_Demo;
    // All tests open this one file, so none may save over it. Those that leave an edit in place
    // answer No when the window closes.
    QString m_DemoDat;

private slots:
    void initTestCase() {
        DemoOptions options;
        QVERIFY(MakeDemoTrack(m_Demo.path().toStdString(), options, nullptr));
        m_DemoDat = m_Demo.filePath("demo.dat");
    }

    // The tree of the Qt panel holds what the core's memory panel holds, item by item, image
    // by image; a file's children appear only when the user expands it.
    void treeMatchesTheCoreAndExpandsLazily() {
        QTemporaryDir dir;
        Frame f(dir);
        QVERIFY(f.window.OpenDocumentFile(m_DemoDat));
        auto* track = dynamic_cast<TrackDocument*>(f.window.ActiveDocument());
        QVERIFY(track);
        QtTreePanel& qt = track->Context().Panel();

        MemoryTreePanel memory;
        {
            RecordingHost quiet;
            quiet.readTrackTree = false;
            CDatDocument expected(memory);
            QVERIFY(expected.Open(m_DemoDat.toStdString()));
            QCOMPARE(Print(qt), Print(memory));

            TreeItem model = FindItem(qt, qt.GetRootItem(), "stand.3do");
            TreeItem memoryModel = FindItem(memory, memory.GetRootItem(), "stand.3do");
            QVERIFY(model && memoryModel);
            const QModelIndex row = qt.IndexOf(model);
            QAbstractItemModel& rows = qt.Model();
            int lazy = 0; // the placeholder and the repository's item
            for (TreeItem c = memory.GetChildItem(memoryModel); c; c = memory.GetNextSiblingItem(c))
                ++lazy;
            QCOMPARE(rows.rowCount(row), lazy);
            const std::string before = Print(qt);
            // The user's expansion, through the widget's own signal.
            f.window.TreeWidget()->expand(row);
            TreeItemExpanding(memory, memoryModel);
            QVERIFY(rows.rowCount(row) > lazy);
            QVERIFY(Print(qt) != before);
            QCOMPARE(Print(qt), Print(memory));
            QCOMPARE(qt.GetItemText(qt.GetChildItem(model)), memory.GetItemText(memory.GetChildItem(memoryModel)));
        }
        QVERIFY(f.window.close());
        // Closing the document took its items away; "All Objects" stays.
        QAbstractItemModel* rows = f.window.TreeWidget()->model();
        QCOMPARE(rows->rowCount(), 1);
        QTRY_COMPARE(rows->rowCount(rows->index(0, 0)), 0);
    }

    // A row the view showed before its item had children gets its expand button when they
    // come: the file's item, shown as the document adds it, shows one and opens.
    void rowsShownBeforeTheirChildrenCanBeOpened() {
        QTemporaryDir dir;
        Frame f(dir);
        TrackDocument* track = f.ShowAndOpen(m_DemoDat);
        QVERIFY(track);
        QtTreePanel& qt = track->Context().Panel();
        QTreeView* tree = f.window.TreeWidget();
        const QModelIndex file = qt.IndexOf(qt.GetChildItem(qt.GetRootItem()));
        QVERIFY(file.isValid());
        QVERIFY(tree->isExpanded(file.parent()));
        QVERIFY(!tree->isExpanded(file));
        QApplication::processEvents();
        const QImage shown = tree->viewport()->grab().toImage();
        const qreal ratio = shown.devicePixelRatio();
        const QRect row = tree->visualRect(file);
        QSet<QRgb> colours; // the button's, beside the background's
        for (int x = row.left() - tree->indentation(); x < row.left(); ++x)
            for (int y = row.top(); y <= row.bottom(); ++y)
                colours.insert(shown.pixel(QPoint(x, y) * ratio));
        QVERIFY(colours.size() > 1);
        tree->setFocus();
        tree->setCurrentIndex(file);
        QTest::keyClick(tree, Qt::Key_Right);
        QVERIFY(tree->isExpanded(file));
        QVERIFY(qt.Model().rowCount(file) > 0);
        QVERIFY(f.window.close());
    }

    // A row wider than the panel brings a horizontal scroll bar once it is on screen, also
    // when it comes there by scrolling; rows never shown are not measured (a tree of millions
    // of rows would be walked). The width stays while scrolling back, and goes with the row.
    // A deleted item's handle names nothing, however often its slot is used again: neither a
    // later item in the same place nor, once the slot's count of uses would start over, one
    // the old handle could be mistaken for.
    void deletedItemsHandleNeverNamesALaterItem() {
        QTreeView view;
        QtTreePanel panel(view);
        const TreeItem parent = panel.AddItem(panel.GetRootItem(), "parent", TreeImage::Value);
        Observer object(KIND_NODE_REPOSITORY);
        // More cycles on one slot than its generation counts.
        std::unordered_set<TreeItem> goneSet;
        std::vector<TreeItem> gone;
        for (int i = 0; i < 0x10000 + 100; ++i) {
            const TreeItem item = panel.AddItem(parent, "item " + std::to_string(i), TreeImage::Value);
            QVERIFY(goneSet.insert(item).second);
            panel.SetItemObject(item, &object);
            QCOMPARE(panel.GetItemText(item), "item " + std::to_string(i));
            panel.DeleteItem(item);
            gone.push_back(item);
        }
        const TreeItem last = panel.AddItem(parent, "last", TreeImage::Point);
        for (TreeItem item : gone) {
            QVERIFY(item != last);
            QCOMPARE(panel.GetItemText(item), std::string());
            QCOMPARE(panel.GetItemObject(item), static_cast<Observer*>(nullptr));
            QCOMPARE(panel.GetParentItem(item), kNoItem);
        }
        QCOMPARE(panel.GetItemImage(last), TreeImageIndex(TreeImage::Point));
        QCOMPARE(panel.GetChildItem(parent), last);
        QCOMPARE(panel.GetNextSiblingItem(last), kNoItem);
    }

    void treeScrollsSidewaysToTheWidestRowShown() {
        QTemporaryDir dir;
        Frame f(dir);
        TrackDocument* track = f.ShowAndOpen(m_DemoDat);
        QVERIFY(track);
        QtTreePanel& qt = track->Context().Panel();
        QTreeView* tree = f.window.TreeWidget();
        QScrollBar* sideways = tree->horizontalScrollBar();
        for (int i = 0; i < 300; ++i)
            qt.AddItem(qt.GetRootItem(), "row " + std::to_string(i), TreeImage::Value);
        const std::string wide(300, 'W');
        const TreeItem wideItem = qt.AddItem(qt.GetRootItem(), wide, TreeImage::Value);
        const int wideWidth = tree->fontMetrics().horizontalAdvance(QString::fromStdString(wide));
        QVERIFY(wideWidth > 2 * tree->viewport()->width());
        tree->scrollToTop();
        QTest::qWait(50);
        QTRY_VERIFY(tree->columnWidth(0) >= tree->viewport()->width());
        QVERIFY(tree->columnWidth(0) < wideWidth);
        tree->scrollToBottom();
        QTRY_VERIFY(tree->columnWidth(0) > wideWidth);
        // The scroll bar takes its range at the view's next layout.
        QTRY_COMPARE(sideways->maximum(), tree->columnWidth(0) - tree->viewport()->width());
        tree->scrollToTop();
        QTest::qWait(50);
        QVERIFY(tree->columnWidth(0) > wideWidth);
        qt.DeleteItem(wideItem);
        QTRY_VERIFY(tree->columnWidth(0) < wideWidth);
    }

    // The filter box finds rows the view was never shown: typing hides the rows that neither
    // match nor lead to a match, F3 reveals the match (its parents opened) and selects it,
    // Shift+F3 steps back round, and emptying the box shows every row again.
    void filterBoxRevealsAndSelectsMatchesNotYetShown() {
        QTemporaryDir dir;
        Frame f(dir);
        TrackDocument* track = f.ShowAndOpen(m_DemoDat);
        QVERIFY(track);
        QtTreePanel& qt = track->Context().Panel();
        TreeFilterBar& box = track->Context().Filter();
        QTreeView* tree = f.window.TreeWidget();
        QCOMPARE(box.accessibleName(), QString("Filter the object tree"));
        QVERIFY(box.isVisible());

        // The archive's item, closed; its first group and that group's first file.
        const TreeItem file = qt.GetChildItem(qt.GetRootItem());
        const TreeItem group = qt.GetChildItem(file);
        const TreeItem other = qt.GetNextSiblingItem(group);
        const TreeItem inside = qt.GetChildItem(group);
        QVERIFY(file && group && other && inside);
        QVERIFY(!qt.IsExpanded(file));
        const std::string name = qt.GetItemText(inside);
        const std::string wanted = name.substr(0, name.find('.'));
        QVERIFY(!wanted.empty());
        QVERIFY(!FilterMatches(qt.GetItemText(other), wanted));

        box.setFocus();
        QTest::keyClicks(&box, QString::fromStdString(wanted).toUpper());
        QTRY_VERIFY(!box.Matches().Empty());
        QCOMPARE(box.Matches().All().front(), inside);
        for (TreeItem m : box.Matches().All())
            QVERIFY(FilterMatches(qt.GetItemText(m), wanted));
        QVERIFY(!qt.IsExpanded(file)); // found without being shown

        QTest::keyClick(&box, Qt::Key_F3);
        QCOMPARE(box.Matches().Position(), 1u);
        QCOMPARE(qt.Selected(), inside);
        QVERIFY(qt.IsExpanded(file) && qt.IsExpanded(group));
        const QModelIndex first = qt.IndexOf(inside);
        QVERIFY(!tree->isRowHidden(first.row(), first.parent()));
        QVERIFY(tree->visualRect(first).isValid());
        // The rows the reveal showed follow the filter.
        const QModelIndex otherRow = qt.IndexOf(other);
        QVERIFY(tree->isRowHidden(otherRow.row(), otherRow.parent()));
        const QModelIndex groupRow = qt.IndexOf(group);
        QVERIFY(!tree->isRowHidden(groupRow.row(), groupRow.parent()));
        QTest::keyClick(&box, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(qt.Selected(), box.Matches().All().back());
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(qt.Selected(), box.Matches().All().front());
        // F3 steps from the tree as well.
        QTest::keyClick(tree, Qt::Key_F3);
        QCOMPARE(box.Matches().Position(), box.Matches().All().size() > 1 ? 2u : 1u);

        const TreeItem chosen = qt.Selected();
        // The box's clear button empties it.
        auto* clear = box.findChild<QToolButton*>();
        QVERIFY(box.isClearButtonEnabled() && clear && clear->isVisible());
        clear->click();
        QVERIFY(box.text().isEmpty());
        box.Search();
        QVERIFY(box.Matches().Empty());
        QVERIFY(!tree->isRowHidden(otherRow.row(), otherRow.parent()));
        QCOMPARE(qt.Selected(), chosen); // the match chosen stays selected, now among all rows
        QVERIFY(f.window.close());
    }

    // What a pick in the 3D view does to the tree: the point's row, under rows the view has
    // not shown yet, opened to and made current.
    void pickedPointsRowIsRevealedInTheClosedTree() {
        QTemporaryDir dir;
        Frame f(dir);
        TrackDocument* track = f.ShowAndOpen(m_DemoDat);
        QVERIFY(track);
        QtTreePanel& qt = track->Context().Panel();
        auto* model = dynamic_cast<C3do*>(track->Core().m_Main3do);
        QVERIFY(model && model->m_Points.size() > 2);
        QVERIFY(!qt.IsExpanded(model->m_TreeItem));
        const int index = static_cast<int>(model->m_Points.size() - 1);
        const TreeItem item = PointItem(*model, qt, index);
        QVERIFY(item);
        static_cast<ITreePanel&>(qt).Reveal(item);
        QTreeView* tree = f.window.TreeWidget();
        QCOMPARE(qt.HandleOf(tree->currentIndex()), item);
        QCOMPARE(tree->currentIndex().data().toString().toStdString(),
                 model->m_Points[static_cast<std::size_t>(index)]->TreeText());
        QVERIFY(tree->isExpanded(tree->currentIndex().parent()));
        QVERIFY(!model->m_Modified);
        QVERIFY(!track->IsModified());
    }

    // A point's row is written from the point when asked: the row and the filter see the point
    // as it is now. A text set on the row is kept as set, and the row keeps its point.
    void pointRowIsWrittenFromItsPoint() {
        QTemporaryDir dir;
        Frame f(dir);
        TrackDocument* track = f.ShowAndOpen(m_DemoDat);
        QVERIFY(track);
        QtTreePanel& qt = track->Context().Panel();
        auto* model = dynamic_cast<C3do*>(track->Core().m_Main3do);
        QVERIFY(model && !model->m_Points.empty());
        const TreeItem item = PointItem(*model, qt, 0);
        QVERIFY(item);
        Point3D& point = *model->m_Points[0];
        const QModelIndex row = qt.IndexOf(item);
        const auto shown = [&] { return row.data().toString().toStdString(); };
        QCOMPARE(shown(), point.TreeText());
        point.m_X += 1000;
        QCOMPARE(shown(), point.TreeText());
        const std::vector<TreeItem> found = qt.FindItems(point.TreeText());
        QVERIFY(std::find(found.begin(), found.end(), item) != found.end());
        qt.SetItemText(item, "renamed");
        point.m_X -= 1000;
        QCOMPARE(shown(), std::string("renamed"));
        QCOMPARE(qt.GetItemText(item), std::string("renamed"));
        QCOMPARE(qt.GetItemObject(item), static_cast<Observer*>(&point));
    }

    // `*` on a 3DO's item expands everything below it: the view's rows, read back through its
    // model, are the lines of the core's panel expanded item by item, and every row with
    // children shows open. A second `*` changes nothing.
    void starExpandsTheWholeFileAsTheCoreLists() {
        QTemporaryDir dir;
        Frame f(dir);
        QVERIFY(f.window.OpenDocumentFile(m_DemoDat));
        auto* track = dynamic_cast<TrackDocument*>(f.window.ActiveDocument());
        QVERIFY(track);
        QtTreePanel& qt = track->Context().Panel();
        QTreeView* tree = f.window.TreeWidget();
        const TreeItem model = FindItem(qt, qt.GetRootItem(), "stand.3do");
        QVERIFY(model);

        MemoryTreePanel memory;
        RecordingHost quiet;
        quiet.readTrackTree = false;
        CDatDocument expected(memory);
        QVERIFY(expected.Open(m_DemoDat.toStdString()));
        const TreeItem memoryModel = FindItem(memory, memory.GetRootItem(), "stand.3do");
        QVERIFY(memoryModel);
        std::ostringstream want;
        std::function<void(TreeItem, int)> list = [&](TreeItem item, int depth) {
            if (memory.GetChildItem(item))
                TreeItemExpanding(memory, item);
            for (TreeItem c = memory.GetChildItem(item); c; c = memory.GetNextSiblingItem(c)) {
                want << std::string(static_cast<std::size_t>(depth) * 2, ' ')
                     << memory.GetItemImage(c) << '|' << memory.GetItemText(c) << '\n';
                list(c, depth + 1);
            }
        };
        list(memoryModel, 0);

        auto shown = [&] {
            std::ostringstream out;
            int closed = 0;
            QAbstractItemModel& rows = qt.Model();
            std::function<void(const QModelIndex&, int)> walk = [&](const QModelIndex& at, int depth) {
                if (rows.hasChildren(at) && !tree->isExpanded(at))
                    ++closed;
                for (int r = 0; r < rows.rowCount(at); ++r) {
                    const QModelIndex c = rows.index(r, 0, at);
                    out << std::string(static_cast<std::size_t>(depth) * 2, ' ')
                        << qt.GetItemImage(qt.HandleOf(c)) << '|' << c.data().toString().toStdString()
                        << '\n';
                    walk(c, depth + 1);
                }
            };
            walk(qt.IndexOf(model), 0);
            return std::make_pair(out.str(), closed);
        };
        tree->setFocus();
        tree->setCurrentIndex(qt.IndexOf(model));
        QTest::keyClick(tree, Qt::Key_Asterisk);
        const auto [lines, closed] = shown();
        QVERIFY(lines.size() > 1000);
        QCOMPARE(lines, want.str());
        QCOMPARE(closed, 0);
        QTest::keyClick(tree, Qt::Key_Asterisk);
        QCOMPARE(shown().first, lines);
        QVERIFY(f.window.close());
    }

    // On a dark palette the plan keeps the palette's background and draws what shows on it:
    // no pixel in the paper's pure blue, the track's colour, which would vanish there.
    void planViewFollowsADarkPalette() {
        const QPalette desktop = QApplication::palette();
        const auto restore = qScopeGuard([&] { QApplication::setPalette(desktop); });
        QPalette dark = desktop;
        const QColor base(37, 37, 38);
        dark.setColor(QPalette::Base, base);
        QApplication::setPalette(dark);
        QTemporaryDir dir;
        Frame f(dir);
        QVERIFY(f.ShowAndOpen(m_DemoDat));
        TrackPlanWindow* view = f.PlanWindow();
        QVERIFY(view);
        QWidget* viewport = view->Area().viewport();
        QApplication::processEvents();
        const QImage shown = viewport->grab().toImage();
        const qreal ratio = shown.devicePixelRatio();
        QCOMPARE(shown.pixelColor(QPoint(2, viewport->height() - 3) * ratio), base);
        int bright = 0, paperBlue = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                bright += qGray(c.rgb()) > qGray(base.rgb()) + 70;
                paperBlue += c == QColor(0, 0, 255);
            }
        QVERIFY2(bright > 500, qPrintable(QString::number(bright)));
        QCOMPARE(paperBlue, 0);
    }

    // Zoom commands, Ctrl+click, the status text, a point drag as one undoable edit, and the
    // close prompt it causes.
    void planViewZoomPickDragUndoAndPrompt() {
        QTemporaryDir dir;
        Frame f(dir);
        f.host->readTrackTree = true;
        QVERIFY(f.window.OpenDocumentFile(m_DemoDat));
        TrackPlanWindow* view = f.PlanWindow();
        QVERIFY(view);
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        // The positions below are inside the view: its child window at the area's corner.
        view->parentWidget()->move(0, 0);
        QCOMPARE(view->Area().accessibleName(), QString("2D track view"));
        Painter2D& painter = view->Plan().m_View.m_Painter;
        // The whole track fits the window it opened in, and fills it along one side.
        const double fitted = painter.m_Scale;
        QVERIFY(fitted != 0.2);
        {
            const PlanExtents e = view->Plan().ContentExtents();
            const QSize page = view->Area().viewport()->size();
            const double left = painter.ScreenX(e.minX), right = painter.ScreenX(e.maxX);
            const double top = painter.ScreenY(e.maxY), bottom = painter.ScreenY(e.minY);
            QVERIFY2(left >= 0 && top >= 0 && right <= page.width() && bottom <= page.height(),
                     qPrintable(QString("%1 %2 %3 %4").arg(left).arg(top).arg(right).arg(bottom)));
            QVERIFY(right - left > 0.8 * page.width() || bottom - top > 0.8 * page.height());
        }

        QVERIFY(f.window.ExecuteCommand(32774));
        QCOMPARE(painter.m_Scale, fitted * 1.2);
        QVERIFY(f.window.ExecuteCommand(32780));
        QCOMPARE(painter.m_Scale, 0.2);

        QWidget* viewport = view->Area().viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
        QVERIFY(qAbs(painter.m_Scale - 0.2 * 2.0736) < 1e-12);
        QVERIFY(f.window.ExecuteCommand(32780));
        view->Area().horizontalScrollBar()->setValue(0);
        view->Area().verticalScrollBar()->setValue(0);

        QTest::mouseMove(viewport, QPoint(10, 20));
        QString status = f.window.StatusPane(0)->text();
        QVERIFY2(status.endsWith(" = Pt[0]"), qPrintable(status));
        QCOMPARE(status.toStdString(), view->Plan().StatusText(10, 20));
        // The position is the pointer's over the view: once it leaves, the pane says no
        // position (it would otherwise stay after the window closed).
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(viewport, &leave);
        QCOMPARE(f.window.StatusPane(0)->text(), QString("For Help, press F1"));

        // Show the points and drag the first one 30 pixels to the right.
        if (!view->Plan().IsChecked(32793))
            QVERIFY(f.window.ExecuteCommand(32793));
        if (!view->Plan().IsChecked(32772))
            QVERIFY(f.window.ExecuteCommand(32772));
        auto* model = dynamic_cast<C3do*>(dynamic_cast<TrackDocument&>(view->Document()).Core().m_Main3do);
        QVERIFY(model && !model->m_Points.empty());
        Point3D& target = *model->m_Points[model->m_Points.size() / 2];
        // The point table open in the tree: the dragged point's item follows the drag.
        QtTreePanel& panel = dynamic_cast<TrackDocument&>(view->Document()).Context().Panel();
        QVERIFY(FindObject(panel, panel.GetRootItem(), &target));
        int sx = static_cast<int>(plan::ScreenX(target, painter));
        int sy = static_cast<int>(plan::ScreenY(target, painter));
        view->Area().horizontalScrollBar()->setValue(std::max(0, sx - 100));
        view->Area().verticalScrollBar()->setValue(std::max(0, sy - 100));
        QPoint client = QPoint(sx, sy) - view->Area().ViewPosition(QPoint(0, 0));
        QTest::mousePress(viewport, Qt::LeftButton, {}, client);
        // The last point under the mouse is picked: one at the same place as the target, maybe.
        auto* picked = static_cast<Point3D*>(view->Plan().m_View.m_Selected);
        QVERIFY(picked);
        Point3D& point = *picked;
        const double x0 = point.m_X, y0 = point.m_Y;
        const QPersistentModelIndex pointItem = panel.IndexOf(point.m_TreeItem);
        QVERIFY(pointItem.isValid());
        const QString textBefore = pointItem.data().toString();
        const TreeItem sectionItem = panel.GetParentItem(point.m_TreeItem);
        QMouseEvent move(QEvent::MouseMove, client + QPoint(30, 0),
                         viewport->mapToGlobal(client + QPoint(30, 0)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, client + QPoint(30, 0));
        // The point follows the mouse: 30 pixels are 30 / scale units, within the pick's 3 pixels.
        QVERIFY(qAbs(point.m_X - (x0 + 30 / painter.m_Scale)) <= 3 / painter.m_Scale);
        QVERIFY(qAbs(point.m_Y - y0) <= 3 / painter.m_Scale);
        auto& track = dynamic_cast<TrackDocument&>(view->Document());
        QCOMPARE(track.UndoStack().count(), 1);
        QCOMPARE(track.UndoStack().text(0), QString("Move Point"));
        QVERIFY(track.IsModified());
        // The same widget item, with the point's new text; the table's items were not rebuilt.
        QCOMPARE(QPersistentModelIndex(panel.IndexOf(point.m_TreeItem)), pointItem);
        QCOMPARE(pointItem.data().toString(), QString::fromStdString(point.TreeText()));
        QVERIFY(pointItem.data().toString() != textBefore);
        QCOMPARE(panel.GetParentItem(point.m_TreeItem), sectionItem);

        QVERIFY(f.window.ExecuteCommand(cmd::Undo));
        QCOMPARE(point.m_X, x0);
        QVERIFY(!track.IsModified());
        QCOMPARE(pointItem.data().toString(), textBefore);
        QVERIFY(f.window.ExecuteCommand(cmd::Redo));
        QVERIFY(point.m_X > x0);
        QVERIFY(track.IsModified());

        // Closing asks; Cancel keeps the window, No closes without saving.
        const auto before = Snapshot(m_Demo.path().toStdString());
        QString asked;
        AnswerNextBox(QMessageBox::Cancel, &asked);
        QVERIFY(!f.window.ExecuteCommand(cmd::Close) || f.window.ActiveView());
        QCOMPARE(asked, QString("Save changes to demo.dat?"));
        QVERIFY(f.window.ActiveView());
        AnswerNextBox(QMessageBox::No);
        f.window.ExecuteCommand(cmd::Close);
        QTRY_VERIFY(!f.window.ActiveView());
        QVERIFY(before == Snapshot(m_Demo.path().toStdString()));
    }

    // The pop-up menu follows the selected item's kind; commands plug in by id and run on the
    // selected item, not the one under the mouse.
    void popupMenuChosenByKind() {
        QTemporaryDir dir;
        Frame f(dir);
        f.host->readTrackTree = true;
        QVERIFY(f.window.OpenDocumentFile(m_DemoDat));
        auto* track = dynamic_cast<TrackDocument*>(f.window.ActiveDocument());
        QVERIFY(track);
        QtTreePanel& panel = track->Context().Panel();
        TreeCommandMenu& commands = track->Context().TreeMenu();
        auto* model = dynamic_cast<C3do*>(track->Core().m_Main3do);
        Node* holder = Holder(model);
        QVERIFY(holder);
        const TreeItem node = FindObject(panel, panel.GetRootItem(), holder->m_Children[0]);
        const TreeItem mip = FindItem(panel, panel.GetRootItem(), "asphalt.mip");
        const TreeItem file3do = FindItem(panel, panel.GetRootItem(), "stand.3do");
        QVERIFY(node && mip && file3do);
        struct Row {
            TreeItem item;
            QString menu;
            QStringList texts;
        } rows[] = {
            {node, "Tree Menu",
             {"Explore", "Edit", "Set Top of Drawing Tree\tF2", "-", "Remove Node", "Replace Node",
              "-", "Cut Node", "Copy Node", "Paste Node (off)", "-", "Insert Point", "Insert Plane",
              "Insert String", "Insert Child Node", "-", "Select Point (off)", "-",
              "View 3do Stats"}},
            {kNoItem, "Tree Menu",
             {"Explore (off)", "Edit (off)", "Set Top of Drawing Tree\tF2 (off)", "-",
              "Remove Node (off)", "Replace Node (off)", "-", "Cut Node (off)", "Copy Node (off)",
              "Paste Node (off)", "-", "Insert Point (off)", "Insert Plane (off)",
              "Insert String (off)", "Insert Child Node (off)", "-", "Select Point (off)", "-",
              "View 3do Stats"}},
            {mip, "File Menu", {"Explore", "-", "Save Selected File As...", "Replace Texture..."}},
            {file3do, "3do Menu",
             {"Explore", "-", "Save Selected File As...", "Output Tree", "-", "Import Model...",
              "-", "View 3do Stats"}},
        };
        for (const Row& r : rows) {
            QMenu menu;
            commands.Fill(menu, r.item);
            QCOMPARE(menu.accessibleName(), r.menu);
            QCOMPARE(MenuTexts(menu), r.texts);
        }

        // A command registered by id shows in the menus and gets the selected item.
        TreeItem ran = kNoItem;
        commands.Register(cmd::SelectPoint, [&](TreeItem s) { ran = s; });
        const TreeItem point = FindObject(panel, panel.GetRootItem(), model->m_Points[0].get());
        QVERIFY(point);
        f.window.TreeWidget()->setCurrentIndex(panel.IndexOf(point));
        f.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.window));
        QString shown;
        QTimer::singleShot(0, [&] {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(popup);
            shown = popup->accessibleName();
            for (QAction* a : popup->actions())
                if (a->data().toInt() == cmd::SelectPoint)
                    a->trigger();
            popup->close();
        });
        // Right-clicking the file's item still acts on the selected point.
        QTreeView* tree = f.window.TreeWidget();
        emit tree->customContextMenuRequested(tree->visualRect(panel.IndexOf(mip)).center());
        QCOMPARE(shown, QString("Tree Menu"));
        QCOMPARE(ran, point);
        QVERIFY(f.window.close());
    }

    // Remove Node is one named step; Undo brings back the node items and the bytes a save
    // would write, Redo takes them away again.
    void removeNodeUndoesToTheSameItemsAndBytes() {
        QTemporaryDir dir;
        Frame f(dir);
        f.host->readTrackTree = true;
        QVERIFY(f.window.OpenDocumentFile(m_DemoDat));
        auto* track = dynamic_cast<TrackDocument*>(f.window.ActiveDocument());
        QtTreePanel& panel = track->Context().Panel();
        auto* model = dynamic_cast<C3do*>(track->Core().m_Main3do);
        Node* holder = Holder(model);
        QVERIFY(holder);
        Node* removed = holder->m_Children[1];
        TreeItem item = FindObject(panel, panel.GetRootItem(), removed);
        QVERIFY(item);
        const std::string bytes = Bytes(*model);
        const std::string items = NodeItems(panel, *model);
        QVERIFY(items.find("Empty Node") == std::string::npos);

        QVERIFY(track->Context().TreeMenu().Execute(cmd::RemoveNode, item));
        QCOMPARE(f.host->questions.back(), std::string("I'm removing a tree Node OK?"));
        QCOMPARE(track->UndoStack().count(), 1);
        QCOMPARE(track->UndoStack().text(0), QString("Remove Node"));
        QVERIFY(holder->m_Children[1] != removed);
        QVERIFY(!FindObject(panel, panel.GetRootItem(), removed));
        const std::string afterRemove = NodeItems(panel, *model);
        QVERIFY(afterRemove.find("Empty Node") != std::string::npos);
        QVERIFY(track->IsModified());
        QCOMPARE(f.window.Action(cmd::Undo)->text(), QString("&Undo Remove Node\tCtrl+Z"));
        QVERIFY(!f.window.Action(cmd::Redo)->isEnabled());

        QVERIFY(f.window.ExecuteCommand(cmd::Undo));
        QCOMPARE(holder->m_Children[1], removed);
        QCOMPARE(NodeItems(panel, *model), items);
        QVERIFY(Bytes(*model) == bytes);
        QVERIFY(!track->IsModified());
        QCOMPARE(f.window.Action(cmd::Undo)->text(), QString("&Undo\tCtrl+Z"));
        QCOMPARE(f.window.Action(cmd::Redo)->text(), QString("&Redo Remove Node\tCtrl+Y"));

        QVERIFY(f.window.ExecuteCommand(cmd::Redo));
        QCOMPARE(NodeItems(panel, *model), afterRemove);
        QVERIFY(track->IsModified());
        AnswerNextBox(QMessageBox::No);
        QVERIFY(f.window.close());
    }

    // Cut then Paste moves the node; Copy then Paste puts a copy and leaves the original; each
    // is one step, and undoing them all gives back the bytes of the file.
    void cutPasteMovesAndCopyPastePutsACopy() {
        QTemporaryDir dir;
        Frame f(dir);
        f.host->readTrackTree = true;
        QVERIFY(f.window.OpenDocumentFile(m_DemoDat));
        auto* track = dynamic_cast<TrackDocument*>(f.window.ActiveDocument());
        QtTreePanel& panel = track->Context().Panel();
        TreeCommandMenu& menu = track->Context().TreeMenu();
        auto* model = dynamic_cast<C3do*>(track->Core().m_Main3do);
        Node* holder = Holder(model);
        QVERIFY(holder);
        auto child = [&](int i) { return holder->m_Children[static_cast<std::size_t>(i)]; };
        auto itemOf = [&](Node* n) { return FindObject(panel, panel.GetRootItem(), n); };
        const std::string bytes = Bytes(*model);
        Node* first = child(0);
        Node* second = child(1);

        QVERIFY(menu.Execute(cmd::CutNode, itemOf(second)));
        QVERIFY(menu.Execute(cmd::PasteNode, itemOf(first)));
        QCOMPARE(child(0), second);
        QVERIFY(child(1) != second); // an empty node where it was cut
        // The pasted node is shown.
        const TreeItem pasted = itemOf(second);
        QVERIFY(pasted && panel.IndexOf(pasted).isValid());
        QVERIFY(f.window.TreeWidget()->isExpanded(panel.IndexOf(pasted).parent()));

        Node* third = child(2);
        QVERIFY(menu.Execute(cmd::CopyNode, itemOf(third)));
        QVERIFY(menu.Execute(cmd::PasteNode, itemOf(child(0))));
        Node* copy = child(0);
        QVERIFY(copy != third);
        QCOMPARE(child(2), third);
        QCOMPARE(copy->m_Flavor, third->m_Flavor);
        QCOMPARE(copy->ChildCount(), third->ChildCount());
        QCOMPARE(QString::fromStdString(copy->Describe()).remove(QRegularExpression("^\\[[0-9a-f]+\\] ")),
                 QString::fromStdString(third->Describe()).remove(QRegularExpression("^\\[[0-9a-f]+\\] ")));
        QCOMPARE(track->UndoStack().count(), 3); // Copy changes nothing
        QCOMPARE(track->UndoStack().text(0), QString("Cut Node"));
        QCOMPARE(track->UndoStack().text(2), QString("Paste Node"));

        for (int i = 0; i < 3; ++i)
            QVERIFY(f.window.ExecuteCommand(cmd::Undo));
        QCOMPARE(child(0), first);
        QCOMPARE(child(1), second);
        QVERIFY(Bytes(*model) == bytes);
        QVERIFY(!track->IsModified());
        QVERIFY(f.window.close());
    }

    // Import Model on a 3DO member and Replace Texture on a mip are one step each on the
    // track's undo history; undoing both gives back the 3DO's bytes and the mip's picture.
    void importModelAndReplaceTextureAreOneStepEach() {
        QTemporaryDir dir;
        Frame f(dir);
        QVERIFY(f.window.OpenDocumentFile(m_DemoDat));
        auto* track = dynamic_cast<TrackDocument*>(f.window.ActiveDocument());
        QVERIFY(track);
        QtTreePanel& panel = track->Context().Panel();
        TreeCommandMenu& menu = track->Context().TreeMenu();
        const TreeItem mipItem = FindItem(panel, panel.GetRootItem(), "asphalt.mip");
        const TreeItem item3do = FindItem(panel, panel.GetRootItem(), "stand.3do");
        auto* model = dynamic_cast<C3do*>(panel.GetItemObject(item3do));
        auto* mip = dynamic_cast<CMip*>(panel.GetItemObject(mipItem));
        QVERIFY(model && mip);
        model->Load(1);
        mip->Load(1);
        const std::string before = Bytes(*model);
        const std::size_t points = model->m_Points.size();
        const std::vector<std::uint8_t> picture = mip->m_Image.TopDownRgb();

        struct Answer : IFileDialogs {
            std::string path;
            std::optional<std::string> Run(const FileDialogRequest&) override { return path; }
        } answer;
        IFileDialogs* previous = Host().fileDialogs;
        Host().fileDialogs = &answer;
        answer.path = dir.filePath("quad.obj").toStdString();
        WriteFile(answer.path, std::string("v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n"));
        QVERIFY(menu.Execute(cmd::ImportModel, item3do));
        QCOMPARE(model->m_Points.size(), points + 4);
        answer.path = dir.filePath("red.png").toStdString();
        QImage red(8, 8, QImage::Format_RGB32);
        red.fill(QColor(255, 0, 0));
        QVERIFY(red.save(QString::fromStdString(answer.path)));
        QVERIFY(menu.Execute(cmd::ReplaceTexture, mipItem));
        Host().fileDialogs = previous;
        QVERIFY(mip->m_Image.TopDownRgb() != picture);
        QCOMPARE(track->UndoStack().count(), 2);
        QCOMPARE(track->UndoStack().text(0), QString("Import Model"));
        QCOMPARE(track->UndoStack().text(1), QString("Replace Texture"));
        QVERIFY(track->IsModified());

        QVERIFY(f.window.ExecuteCommand(cmd::Undo));
        QVERIFY(f.window.ExecuteCommand(cmd::Undo));
        QVERIFY(Bytes(*model) == before);
        QVERIFY(mip->m_Image.TopDownRgb() == picture);
        QVERIFY(!track->IsModified());
        QVERIFY(f.window.close());
    }

    // The table: one row per section, Enter on a row with no editor refills the same rows.
    void tableShowsTheSections() {
        QTemporaryDir dir;
        Frame f(dir);
        QVERIFY(f.window.OpenDocumentFile(m_DemoDat));
        QVERIFY(f.window.ExecuteCommand(cmd::TrackView));
        auto* table = dynamic_cast<TrackTableWindow*>(f.window.ActiveView());
        QVERIFY(table);
        QCOMPARE(table->Table().accessibleName(), QString("Track table"));
        // Titled by what it shows, beside the plan titled by the file.
        QCOMPARE(table->parentWidget()->windowTitle(), QString("demo.dat \u2014 Track View"));
        auto& track = dynamic_cast<TrackDocument&>(table->Document());
        const TrackTableModel rows = FillTrackTable(track.Core().MainTrk());
        QCOMPARE(table->Items().rowCount(), rows.RowCount());
        QCOMPARE(table->Items().columnCount(), 14);
        QCOMPARE(table->Items().headerData(11, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QString("Altitude Index"));
        QCOMPARE(table->Items().data(table->Items().index(2, 3), Qt::DisplayRole).toString(),
                 QString::fromStdString(rows.cells[2][3]));
        // Every text fits its column, and the rows are one line high.
        const QFontMetrics metrics(table->Table().font());
        for (int c = 0; c < table->Items().columnCount(); ++c)
            for (int r = 0; r < rows.RowCount(); ++r)
                QVERIFY2(table->Table().columnWidth(c) >=
                             metrics.horizontalAdvance(QString::fromStdString(
                                 rows.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)])),
                         qPrintable(QString("row %1 column %2").arg(r).arg(c)));
        QVERIFY(table->Table().rowHeight(0) <= std::max(metrics.height(), 15) + 6);
        // Lengths read in metres in the tool tip.
        QVERIFY(table->Items().data(table->Items().index(2, 3), Qt::ToolTipRole).toString()
                    .contains(" m"));
        QCOMPARE(f.window.CurrentMenuId(), 128);
        QVERIFY(f.window.close());
    }

#ifdef STRADEL_HAVE_VIEWS
    // "LP Charts" of the 2D view opens a chart window on the track's lines; closing the track
    // closes it too, as it points into the archive.
    void lpChartsOpensOnTheTracksLines() {
        QTemporaryDir dir;
        Frame f(dir);
        RegisterViewDocumentTypes(f.window);
        QVERIFY(f.window.OpenDocumentFile(m_DemoDat));
        QVERIFY(f.window.Route().StateOf(cmd::LpCharts).enabled);
        QVERIFY(f.window.ExecuteCommand(cmd::LpCharts));
        QVERIFY(f.window.ActiveView());
        QTRY_COMPARE(f.window.CurrentMenuId(), 132);
        QVERIFY(f.window.close());
        QTRY_VERIFY(!f.window.ActiveView());
    }

    // A node copied from a lone 3DO lives in that file: closing its document empties the
    // clipboard, so that a later Paste does not reach into the freed file.
    void closingALoneObjectForgetsTheNodeCopiedFromIt() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("thing.3do").toStdString();
        QVERIFY(SaveMain3doAs(m_DemoDat, path));
        Frame f(dir);
        RegisterViewDocumentTypes(f.window);
        f.host->readTrackTree = true;
        QVERIFY(f.window.OpenDocumentFile(m_DemoDat));
        auto* track = dynamic_cast<TrackDocument*>(f.window.ActiveDocument());
        QVERIFY(track);
        QtTreePanel& panel = track->Context().Panel();
        TreeCommandMenu& menu = track->Context().TreeMenu();
        QVERIFY(f.window.OpenDocumentFile(QString::fromStdString(path)));
        auto* lone = dynamic_cast<Editor3doDocument*>(f.window.ActiveDocument());
        QVERIFY(lone && lone->Model().m_3do);
        Node* holder = Holder(lone->Model().m_3do);
        QVERIFY(holder);
        QVERIFY(menu.Execute(cmd::CopyNode, FindObject(panel, panel.GetRootItem(), holder->m_Children[0])));
        QVERIFY(menu.Commands().m_CutNode);

        f.window.CloseDocumentWindows(*lone);
        QTRY_COMPARE(f.window.Documents().size(), std::size_t{1});
        QCOMPARE(menu.Commands().m_CutNode, nullptr);
        QCOMPARE(menu.Commands().m_CutFile, nullptr);
        QVERIFY(f.window.close());
    }

    // A lone 3DO's Save As says whether it wrote: a saved edit leaves the document
    // unmodified, and a write that fails keeps the path, modified or not.
    void loneObjectSaveAsReportsWhetherItWrote() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("thing.3do").toStdString();
        QVERIFY(SaveMain3doAs(m_DemoDat, path));
        MemoryTreeHost tree;
        RecordingHost host;
        Editor3doDocument lone(tree, path);
        QVERIFY(lone.Model().m_3do && !lone.IsModified());
        const std::string nowhere = dir.filePath("missing/thing.3do").toStdString();
        QVERIFY(!lone.SaveAs(nowhere));
        QCOMPARE(lone.Path(), path);

        Point3D& point = *lone.Model().m_3do->m_Points[0];
        lone.Model().Do(std::make_unique<CPointMoveEdit>("Move Point", point, PositionOf(point),
                                                         PointXyz{1, 2, 3}));
        QVERIFY(lone.IsModified());
        QVERIFY(!lone.SaveAs(nowhere));
        QVERIFY(lone.IsModified());
        const std::string other = dir.filePath("other.3do").toStdString();
        QVERIFY(lone.SaveAs(other));
        QVERIFY(fs::exists(other));
        QCOMPARE(lone.Path(), other);
        QVERIFY(!lone.IsModified());
    }

    // File > Save of a project builds its archive: like Build, it asks before replacing the
    // archive that is there, and a No keeps that archive and the edits unsaved.
    void savingAProjectAsksBeforeReplacingItsArchive() {
        QTemporaryDir dir;
        QVERIFY(MakeDemoTrack(dir.path().toStdString(), DemoOptions{}, nullptr));
        {
            CDat dat(CreateFileForName);
            QVERIFY(dat.Open(dir.filePath("demo.dat").toStdString()));
            QVERIFY(dat.UnpackAll());
        }
        const std::string archive = dir.filePath("demo.dat").toStdString();
        std::ofstream(archive, std::ios::binary | std::ios::trunc) << "the archive the user keeps";
        Frame f(dir);
        QVERIFY(f.window.OpenDocumentFile(dir.filePath("Temp/demo.pck")));
        auto* track = dynamic_cast<TrackDocument*>(f.window.ActiveDocument());
        QVERIFY(track && track->Core().m_Dat && track->Core().m_Dat->IsProject());
        f.host->questions.clear();
        QVERIFY(!track->Save()); // answered no
        QCOMPARE(f.host->questions.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(f.host->questions[0]),
                 QString("demo.dat already exists.\nDo you want to replace it?"));
        std::ifstream in(archive, std::ios::binary);
        QCOMPARE(std::string(std::istreambuf_iterator<char>(in), {}),
                 std::string("the archive the user keeps"));
        QVERIFY(f.window.close());
    }

    // After File > Save As a lone 3DO's windows are titled by the name it now has, so that
    // the Window menu and the frames do not name the file it was read from.
    void loneObjectWindowsTakeTheNameSavedAs() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("thing.3do").toStdString();
        QVERIFY(SaveMain3doAs(m_DemoDat, path));
        Frame f(dir);
        RegisterViewDocumentTypes(f.window);
        QVERIFY(f.window.OpenDocumentFile(QString::fromStdString(path)));
        QVERIFY(f.window.ExecuteCommand(cmd::WindowNew));
        struct Chosen : IFileDialogs {
            std::optional<std::string> Run(const FileDialogRequest&) override { return answer; }
            std::string answer;
        } dialogs;
        dialogs.answer = dir.filePath("renamed.3do").toStdString();
        ScopedHost scope(HostServices{nullptr, &dialogs, nullptr, nullptr, nullptr});
        QVERIFY(f.window.ExecuteCommand(cmd::SaveAs));
        QVERIFY(fs::exists(dialogs.answer));
        const QList<QMdiSubWindow*> windows = f.window.findChild<QMdiArea*>()->subWindowList();
        QCOMPARE(windows.size(), 2);
        for (QMdiSubWindow* w : windows)
            QCOMPARE(w->windowTitle(), QString("renamed.3do"));
        QVERIFY(f.window.close());
    }

    // A tree edit of a track's 3DO member reaches the member's 3DO document too, so that its
    // windows draw the tree as it now is; undoing it does as well.
    void treeEditOfAMemberReachesItsThreeDoDocument() {
        QTemporaryDir dir;
        Frame f(dir);
        f.host->readTrackTree = true;
        QVERIFY(f.window.OpenDocumentFile(m_DemoDat));
        auto* track = dynamic_cast<TrackDocument*>(f.window.ActiveDocument());
        QVERIFY(track);
        QtTreePanel& panel = track->Context().Panel();
        auto* model = dynamic_cast<C3do*>(track->Core().m_Main3do);
        Node* holder = Holder(model);
        QVERIFY(holder);
        CMy3DOEditorDoc& member = *track->ModelOf(*model);
        int heard = 0;
        Subscription counting = member.Changed().Connect([&heard](const Change&) { ++heard; });
        QVERIFY(track->Context().TreeMenu().Execute(
            cmd::RemoveNode, FindObject(panel, panel.GetRootItem(), holder->m_Children[1])));
        QCOMPARE(heard, 1);
        QVERIFY(f.window.ExecuteCommand(cmd::Undo));
        QCOMPARE(heard, 2);
        QVERIFY(f.window.close());
    }

    // A lone 3DO's recovery copy restores the edit under the original path, modified even
    // after the edit's undo, and the user's file stays as it was.
    void loneObjectRecoveryCopyRestoresTheEdit() {
        QTemporaryDir dir;
        const std::string path = dir.filePath("user/thing.3do").toStdString();
        fs::create_directories(fs::path(path).parent_path());
        MemoryTreeHost tree;
        RecordingHost host;
        QVERIFY(SaveMain3doAs(m_DemoDat, path));
        QVERIFY(fs::exists(path));
        const auto before = Snapshot(dir.filePath("user").toStdString());
        Editor3doDocument lone(tree, path);
        C3do* file = lone.Model().m_3do;
        QVERIFY(file && !file->m_Points.empty() && !lone.IsModified());
        Point3D& point = *file->m_Points[0];
        lone.Model().Do(std::make_unique<CPointMoveEdit>("Move Point", point, PositionOf(point),
                                                         PointXyz{1234, 5678, 9}));
        QVERIFY(lone.IsModified());
        RecoveryStore store(dir.filePath("recovery").toStdString());
        QVERIFY(lone.WriteRecoveryCopy(store));
        std::vector<RecoveryCopy> copies = store.FindLeftOver([](long) { return false; });
        QCOMPARE(copies.size(), std::size_t{1});
        QVERIFY(copies[0].kind == RecoveryKind::Model3do);

        std::unique_ptr<Editor3doDocument> restored = Editor3doDocument::Restore(tree, copies[0]);
        QVERIFY(restored);
        QCOMPARE(restored->Path(), path);
        QVERIFY(restored->IsModified());
        C3do* again = restored->Model().m_3do;
        QVERIFY(again && !again->m_Points.empty());
        QCOMPARE(again->m_Points[0]->m_X, 1234.0);
        QCOMPARE(again->m_Points[0]->m_Y, 5678.0);
        Point3D& moved = *again->m_Points[0];
        restored->Model().Do(std::make_unique<CPointMoveEdit>("Move Point", moved, PositionOf(moved),
                                                              PointXyz{1, 2, 3}));
        restored->Model().Undo();
        QVERIFY(restored->IsModified());
        QVERIFY(before == Snapshot(dir.filePath("user").toStdString()));

    }
#endif

    // A recovery copy of an edited track restores the edit under the original path, shown as
    // modified, and leaves the user's files as they were.
    void recoveryCopyRestoresTheEdit() {
        QTemporaryDir dir;
        Frame f(dir);
        QVERIFY(f.window.OpenDocumentFile(m_DemoDat));
        auto* track = dynamic_cast<TrackDocument*>(f.window.ActiveDocument());
        QVERIFY(track);
        auto* model = dynamic_cast<C3do*>(track->Core().m_Main3do);
        QVERIFY(model && !model->m_Points.empty());
        Point3D& point = *model->m_Points[0];
        // The edit goes through the core's own undo history, the same way a user's edit would, so
        // the document learns that it is modified.
        track->Core().Do(std::make_unique<CPointMoveEdit>("Move Point", point, PositionOf(point),
                                                          PointXyz{1234, 5678, 9}));
        QVERIFY(track->IsModified());
        const auto before = Snapshot(m_Demo.path().toStdString());
        RecoveryStore store(dir.filePath("recovery").toStdString());
        QVERIFY(track->WriteRecoveryCopy(store));
        const std::vector<RecoveryCopy> copies = store.FindLeftOver([](long) { return false; });
        QCOMPARE(copies.size(), std::size_t{1});

        // A second document beside the open one, in the same context, so the original path and the
        // restored one can be compared directly.
        TrackDocument restored(track->Context(), DocumentType::TrackArchive);
        QVERIFY(restored.Restore(copies[0]));
        QCOMPARE(restored.Path(), track->Path());
        QVERIFY(restored.IsModified());
        auto* again = dynamic_cast<C3do*>(restored.Core().m_Main3do);
        QVERIFY(again && !again->m_Points.empty());
        // Shows that the model came from the copy: the demo file on disk still holds the old
        // position.
        QCOMPARE(again->m_Points[0]->m_X, 1234.0);
        QVERIFY(before == Snapshot(m_Demo.path().toStdString()));
        // The first track is still modified, so its close asks; No keeps the shared demo file as
        // it was.
        AnswerNextBox(QMessageBox::No);
        f.window.ExecuteCommand(cmd::Close);
    }

    // Damaged files of every kind the track types open: no crash, no hang, nothing on disk
    // changes, and the tree expands in full.
    void damagedFilesOpenWithoutHarm() {
        std::vector<std::vector<char>> inputs;
        auto add = [&](const fs::path& p) {
            std::ifstream in(p, std::ios::binary);
            inputs.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        };
        for (const char* root : {STRADEL_FUZZ_REGRESSIONS, STRADEL_FUZZ_SEEDS})
            if (fs::is_directory(root))
                for (const auto& e : fs::recursive_directory_iterator(root))
                    if (e.is_regular_file() && e.path().filename().string()[0] != '.')
                        add(e.path());
        std::vector<char> demo;
        {
            std::ifstream in(m_DemoDat.toStdString(), std::ios::binary);
            demo.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        for (std::size_t cut : {std::size_t{1}, std::size_t{2}, std::size_t{29}, std::size_t{500},
                                demo.size() / 3, demo.size() - 1})
            inputs.emplace_back(demo.begin(), demo.begin() + static_cast<long>(std::min(cut, demo.size())));
        std::mt19937 random(11);
        for (int i = 0; i < 8; ++i) {
            std::vector<char> bytes(static_cast<std::size_t>(random() % 4096));
            for (char& b : bytes)
                b = static_cast<char>(random());
            inputs.push_back(bytes);
            std::vector<char> flipped = demo;
            for (int k = 0; k < 40; ++k)
                flipped[random() % flipped.size()] = static_cast<char>(random());
            inputs.push_back(flipped);
        }
        QVERIFY(inputs.size() > 20);

        QTemporaryDir dir;
        Frame f(dir);
        int opened = 0;
        for (std::size_t n = 0; n < inputs.size(); ++n) {
            for (const char* ext : {".dat", ".trk", ".pck"}) {
                QTemporaryDir track;
                fs::path folder = track.path().toStdString();
                fs::create_directories(folder / "Temp");
                fs::path file = folder / "Temp" / (std::string("track") + ext);
                std::ofstream(file, std::ios::binary)
                    .write(inputs[n].data(), static_cast<std::streamsize>(inputs[n].size()));
                const auto before = Snapshot(folder);
                if (f.window.OpenDocumentFile(QString::fromStdString(file.string()))) {
                    ++opened;
                    auto* doc = dynamic_cast<TrackDocument*>(f.window.ActiveDocument());
                    QVERIFY(doc);
                    std::ostringstream all;
                    PrintTree(doc->Context().Panel(), all, true, false);
                    // Each member explored, as a double click does; whatever window it opens
                    // is closed again.
                    if (CDat* dat = doc->Core().m_Dat.get()) {
                        QTimer closer;
                        QObject::connect(&closer, &QTimer::timeout, [] {
                            if (QWidget* modal = QApplication::activeModalWidget())
                                modal->close();
                        });
                        closer.start(1);
                        for (int i = 0; i < dat->GetCount(); ++i)
                            if (CRavolaFile* member = dat->GetMember(i))
                                member->Explore();
                    }
                    f.window.ExecuteCommand(cmd::Close);
                    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                    QVERIFY(!f.window.ActiveView());
                }
                QVERIFY2(before == Snapshot(folder), file.c_str());
            }
        }
        QVERIFY(opened > 0);
    }
};

QTEST_MAIN(TrackWindowsTest)
#include "TrackWindowsTests.moc"
