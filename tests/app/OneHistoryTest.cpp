// Several windows on one file: one document, one history, one change stream. Edits made in a
// track member's 3D window are the track's, Undo follows the active window, and the save
// question appears exactly when a file differs from its saved bytes.
#include "MainWindow.h"
#include "archive/Dat.h"
#include "demo/DemoTrack.h"
#include "documents/Commands.h"
#include "documents/DatDocument.h"
#include "documents/PointEdits.h"
#include "foundations/MemoryTreePanel.h"
#include "model3do/C3do.h"
#include "model3do/Node.h"
#include "support/Fixtures.h"
#include "support/TreeSearch.h"
#include "track/QtTreePanel.h"
#include "track/TrackContext.h"
#include "track/TrackDocument.h"
#include "track/TrackDocumentTypes.h"
#include "track/TrackPlanWindow.h"
#include "views/OpenViews.h"
#include "views/View3doWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Answers the next message box; `asked` counts the boxes seen.
void AnswerNextBox(QMessageBox::StandardButton button, int* asked = nullptr,
                   QString* text = nullptr) {
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        if (asked)
            ++*asked;
        if (text)
            *text = box->text();
        box->button(button)->click();
    });
}

std::string FileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

struct Frame {
    explicit Frame(const QString& settingsPath)
        : settings(settingsPath, QSettings::IniFormat),
          window(std::make_unique<MainWindow>(settings)) {
        RegisterTrackDocumentTypes(*window);
        RegisterViewDocumentTypes(*window);
        host.readTrackTree = false;
        window->resize(1000, 760);
        window->show();
    }
    QMdiArea& Area() const { return *window->findChild<QMdiArea*>(); }
    void Activate(DocumentView* view) {
        Area().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view->parentWidget()));
    }
    TrackDocument* Track() const {
        for (EditorDocument* doc : window->Documents())
            if (auto* track = dynamic_cast<TrackDocument*>(doc))
                return track;
        return nullptr;
    }
    C3do* Member(const char* name) const {
        TrackDocument* track = Track();
        return track ? dynamic_cast<C3do*>(track->Core().m_Dat->FindMember(name)) : nullptr;
    }
    // Explore, as a double click on the file's item does.
    View3doWindow* Open3d(C3do& file) {
        file.Explore();
        return qobject_cast<View3doWindow*>(window->ActiveView());
    }
    bool UndoEnabled() {
        window->UpdateCommandStates();
        return window->Action(cmd::Undo)->isEnabled();
    }
    QSettings settings;
    std::unique_ptr<MainWindow> window;
    RecordingHost host;
};

// A middle drag of the file's selected point in the view, 50 pixels up.
void DragSelectedPoint(View3doWindow& view) {
    View3doModel& model = view.Model();
    model.MiddleButtonDown(100, 100);
    model.MouseMove(100, 50, false);
    model.MiddleButtonUp();
}

} // namespace

class OneHistoryTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_Demo;
    QString m_Dat;

private slots:
    void initTestCase() {
        QVERIFY(MakeDemoTrack(m_Demo.path().toStdString(), DemoOptions{}, nullptr));
        m_Dat = m_Demo.filePath("demo.dat");
    }

    // A point moved in a member's 3D window is the track's edit: one step on the track's
    // history, the track modified, the save question on exit; the 3D window is no document
    // of its own.
    void memberEditsAreTheTracks() {
        QTemporaryDir dir;
        Frame f(dir.filePath("s.ini"));
        QVERIFY(f.window->OpenDocumentFile(m_Dat));
        TrackDocument* track = f.Track();
        C3do* hut = f.Member("hut.3do");
        QVERIFY(track && hut);
        View3doWindow* view = f.Open3d(*hut);
        QVERIFY(view);
        QCOMPARE(f.window->Documents().size(), std::size_t{1});
        QCOMPARE(&view->Document(), static_cast<EditorDocument*>(track));
        QCOMPARE(view->parentWidget()->windowTitle(), QString("hut.3do"));
        QVERIFY(!track->IsModified());
        QVERIFY(!hut->m_Points.empty());
        hut->m_SelectedPoint = hut->m_Points[0].get();
        const double x = hut->m_Points[0]->m_X;
        DragSelectedPoint(*view);
        QVERIFY(hut->m_Points[0]->m_X != x);
        QCOMPARE(track->UndoStack().count(), 1);
        QCOMPARE(track->UndoStack().undoText(), QString("Move Point"));
        QVERIFY(track->IsModified());

        // Replace X's from the same window: the second step of the same history.
        RecordingDialogs dialogs;
        dialogs.Ok({std::to_string(hut->m_Points[1]->m_X), "12.5"});
        QVERIFY(f.window->ExecuteCommand(32890));
        QCOMPARE(track->UndoStack().count(), 2);

        // Exit asks; Cancel keeps everything open.
        int asked = 0;
        QString text;
        AnswerNextBox(QMessageBox::Cancel, &asked, &text);
        QVERIFY(!f.window->close());
        QCOMPARE(asked, 1);
        QCOMPARE(text, QString("Save changes to demo.dat?"));
        QCOMPARE(f.window->Documents().size(), std::size_t{1});
        // Undone to the saved state from the 3D window: no question.
        f.Activate(view);
        QVERIFY(f.window->ExecuteCommand(cmd::Undo));
        QVERIFY(f.window->ExecuteCommand(cmd::Undo));
        QCOMPARE(hut->m_Points[0]->m_X, x);
        QVERIFY(!track->IsModified());
        AnswerNextBox(QMessageBox::Cancel, &asked);
        QVERIFY(f.window->close());
        QCOMPARE(asked, 1);
    }

    // A point inserted from the tree and dragged in the member's window undoes in the order
    // the steps were made, from either window.
    void treeAndViewEditsUndoInOrder() {
        QTemporaryDir dir;
        Frame f(dir.filePath("s.ini"));
        QVERIFY(f.window->OpenDocumentFile(m_Dat));
        TrackDocument* track = f.Track();
        C3do* hut = f.Member("hut.3do");
        QVERIFY(track && hut);
        View3doWindow* view = f.Open3d(*hut);
        QVERIFY(view);
        const std::size_t points = hut->m_Points.size();
        QtTreePanel& panel = track->Context().Panel();
        QVERIFY(hut->m_Root);
        TreeItem nodeItem = FindObject(panel, panel.GetRootItem(), hut->m_Root);
        QVERIFY(nodeItem);
        RecordingDialogs dialogs; // the points editor of the new point: cancelled
        QVERIFY(track->Context().TreeMenu().Execute(cmd::InsertPoint, nodeItem));
        QCOMPARE(hut->m_Points.size(), points + 1);
        Point3D* added = hut->m_Points.back().get();
        hut->m_SelectedPoint = added;
        DragSelectedPoint(*view);
        QCOMPARE(track->UndoStack().count(), 2);
        f.Activate(view);
        QVERIFY(f.UndoEnabled());
        QCOMPARE(f.window->Action(cmd::Undo)->text(), QString("&Undo Move Point\tCtrl+Z"));
        QVERIFY(f.window->ExecuteCommand(cmd::Undo));
        QCOMPARE(hut->m_Points.size(), points + 1);
        QCOMPARE(added->m_X, 0.0);
        f.Activate(dynamic_cast<DocumentView*>(f.Area().subWindowList().first()->widget()));
        QVERIFY(f.window->ExecuteCommand(cmd::Undo));
        QCOMPARE(hut->m_Points.size(), points);
        QVERIFY(!track->IsModified());
        QVERIFY(f.window->close());
    }

    // Undo is enabled in the window where the edit was made, at once, and follows the active
    // window; asking for the states never changes which history is current.
    void undoFollowsTheActiveWindow() {
        QTemporaryDir dir;
        Frame f(dir.filePath("s.ini"));
        QVERIFY(f.window->OpenDocumentFile(m_Dat));
        TrackDocument* track = f.Track();
        DocumentView* plan = f.window->ActiveView();
        QFile::copy(m_Dat, dir.filePath("other.dat"));
        QVERIFY(f.window->OpenDocumentFile(dir.filePath("other.dat")));
        DocumentView* otherPlan = f.window->ActiveView();
        QVERIFY(otherPlan != plan);
        C3do* hut = f.Member("hut.3do");
        View3doWindow* view = f.Open3d(*hut);
        QVERIFY(view);
        QCOMPARE(f.window->UndoGroup().activeStack(), &track->UndoStack());
        QVERIFY(!f.UndoEnabled());
        hut->m_SelectedPoint = hut->m_Points[0].get();
        DragSelectedPoint(*view);
        QVERIFY(f.UndoEnabled());
        f.Activate(otherPlan);
        QVERIFY(!f.UndoEnabled());
        QCOMPARE(f.window->UndoGroup().activeStack(), otherPlan->Document().History());
        f.window->Route().StateOf(cmd::Undo);
        QCOMPARE(f.window->UndoGroup().activeStack(), otherPlan->Document().History());
        f.Activate(plan);
        QVERIFY(f.UndoEnabled());
        AnswerNextBox(QMessageBox::No);
        QVERIFY(f.window->close());
    }
};

QTEST_MAIN(OneHistoryTest)
#include "OneHistoryTest.moc"
