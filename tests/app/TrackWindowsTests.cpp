// The track windows: the tree panel on the frame's tree, the 2D view, its undoable drag, the
// close prompt, and every damaged file opened through the document layer.
#include "MainWindow.h"
#include "archive/Dat.h"
#include "demo/DemoTrack.h"
#include "documents/DatDocument.h"
#include "documents/PointEdits.h"
#include "documents/Recovery.h"
#include "foundations/MemoryTreePanel.h"
#include "model3do/C3do.h"
#include "support/Fixtures.h"
#include "track/QtTreePanel.h"
#include "track/TrackContext.h"
#include "track/TrackDocument.h"
#include "track/TrackDocumentTypes.h"
#include "track/TrackPlanWindow.h"
#include "track/TrackTableWindow.h"
#ifdef STRADEL_HAVE_VIEWS
#include "views/OpenViews.h"
#endif

#include <QAbstractButton>
#include <QApplication>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScrollBar>
#include <QStatusBar>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

void AnswerNextBox(QMessageBox::StandardButton button, QString* text = nullptr) {
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        if (text)
            *text = box->text();
        box->button(button)->click();
    });
}

std::string Print(ITreePanel& panel) {
    std::ostringstream out;
    PrintTree(panel, out, false, true);
    return out.str();
}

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
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        if (e.is_regular_file()) {
            std::ifstream in(e.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            files[fs::relative(e.path(), folder).string()] = bytes.str();
        }
    return files;
}

// A frame with the track types and a recorded host answering the tree question No.
struct Frame {
    explicit Frame(const QTemporaryDir& dir)
        : settings(dir.filePath("settings.ini"), QSettings::IniFormat), window(settings) {
        RegisterTrackDocumentTypes(window);
        host = std::make_unique<RecordingHost>();
        host->readTrackTree = false;
    }
    ~Frame() { host.reset(); }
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
            QTreeWidgetItem* widgetItem = qt.ItemOf(model);
            int lazy = 0; // the placeholder and the repository's item
            for (TreeItem c = memory.GetChildItem(memoryModel); c; c = memory.GetNextSiblingItem(c))
                ++lazy;
            QCOMPARE(widgetItem->childCount(), lazy);
            const std::string before = Print(qt);
            // The user's expansion, through the widget's own signal.
            f.window.TreeWidget()->expandItem(widgetItem);
            TreeItemExpanding(memory, memoryModel);
            QVERIFY(widgetItem->childCount() > lazy);
            QVERIFY(Print(qt) != before);
            QCOMPARE(Print(qt), Print(memory));
            QCOMPARE(qt.GetItemText(qt.GetChildItem(model)), memory.GetItemText(memory.GetChildItem(memoryModel)));
        }
        QVERIFY(f.window.close());
        // Closing the document took its items away; "All Objects" stays.
        QCOMPARE(f.window.TreeWidget()->topLevelItemCount(), 1);
        QTRY_COMPARE(f.window.TreeWidget()->topLevelItem(0)->childCount(), 0);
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
        QCOMPARE(view->Area().accessibleName(), QString("2D track view"));
        Painter2D& painter = view->Plan().m_View.m_Painter;
        QCOMPARE(painter.m_Scale, 0.2);

        QVERIFY(f.window.ExecuteCommand(32774));
        QCOMPARE(painter.m_Scale, 0.2 * 1.2);
        QVERIFY(f.window.ExecuteCommand(32780));
        QCOMPARE(painter.m_Scale, 0.2);

        QWidget* viewport = view->Area().viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::ControlModifier, QPoint(5, 5));
        QVERIFY(qAbs(painter.m_Scale - 0.2 * 2.0736) < 1e-12);
        QVERIFY(f.window.ExecuteCommand(32780));
        view->Area().horizontalScrollBar()->setValue(0);
        view->Area().verticalScrollBar()->setValue(0);

        QTest::mouseMove(viewport, QPoint(10, 20));
        QString status = f.window.statusBar()->currentMessage();
        QVERIFY2(status.endsWith(" = Pt[0]"), qPrintable(status));
        QCOMPARE(status.toStdString(), view->Plan().StatusText(10, 20));

        // Show the points and drag the first one 30 pixels to the right.
        if (!view->Plan().IsChecked(32793))
            QVERIFY(f.window.ExecuteCommand(32793));
        if (!view->Plan().IsChecked(32772))
            QVERIFY(f.window.ExecuteCommand(32772));
        auto* model = dynamic_cast<C3do*>(dynamic_cast<TrackDocument&>(view->Document()).Core().m_Main3do);
        QVERIFY(model && !model->m_Points.empty());
        Point3D& target = *model->m_Points[model->m_Points.size() / 2];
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

        QVERIFY(f.window.ExecuteCommand(cmd::Undo));
        QCOMPARE(point.m_X, x0);
        QVERIFY(!track.IsModified());
        track.Context().RedoAction()->trigger();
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

    // The table: one row per section, Enter on a row with no editor refills the same rows.
    void tableShowsTheSections() {
        QTemporaryDir dir;
        Frame f(dir);
        QVERIFY(f.window.OpenDocumentFile(m_DemoDat));
        QVERIFY(f.window.ExecuteCommand(cmd::TrackView));
        auto* table = dynamic_cast<TrackTableWindow*>(f.window.ActiveView());
        QVERIFY(table);
        QCOMPARE(table->Table().accessibleName(), QString("Track table"));
        auto& track = dynamic_cast<TrackDocument&>(table->Document());
        const TrackTableModel rows = FillTrackTable(track.Core().MainTrk());
        QCOMPARE(table->Items().rowCount(), rows.RowCount());
        QCOMPARE(table->Items().columnCount(), 14);
        QCOMPARE(table->Items().headerData(11, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QString("Altitude Index"));
        QCOMPARE(table->Items().data(table->Items().index(2, 3), Qt::DisplayRole).toString(),
                 QString::fromStdString(rows.cells[2][3]));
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
        track->Core().Do(std::make_unique<CPointMoveEdit>("Move Point", point, PositionOf(point),
                                                          PointXyz{1234, 5678, 9}));
        QVERIFY(track->IsModified());
        const auto before = Snapshot(m_Demo.path().toStdString());
        RecoveryStore store(dir.filePath("recovery").toStdString());
        QVERIFY(track->WriteRecoveryCopy(store));
        const std::vector<RecoveryCopy> copies = store.FindLeftOver([](long) { return false; });
        QCOMPARE(copies.size(), std::size_t{1});

        TrackDocument restored(track->Context(), DocumentType::TrackArchive);
        QVERIFY(restored.Restore(copies[0]));
        QCOMPARE(restored.Path(), track->Path());
        QVERIFY(restored.IsModified());
        auto* again = dynamic_cast<C3do*>(restored.Core().m_Main3do);
        QVERIFY(again && !again->m_Points.empty());
        QCOMPARE(again->m_Points[0]->m_X, 1234.0);
        QVERIFY(before == Snapshot(m_Demo.path().toStdString()));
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
