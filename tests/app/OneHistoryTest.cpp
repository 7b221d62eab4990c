// Several windows on one file: one document, one history, one change stream. Edits made in a
// track member's 3D window are the track's, Undo follows the active window, and the save
// question appears exactly when a file differs from its saved bytes.
#include "EditorFrame.h"
#include "GlDrivers.h"
#include "MainWindow.h"
#include "archive/Dat.h"
#include "demo/DemoTrack.h"
#include "documents/Commands.h"
#include "documents/DatDocument.h"
#include "documents/PointEdits.h"
#include "drawing/PlanView.h"
#include "foundations/MemoryTreePanel.h"
#include "model3do/C3do.h"
#include "model3do/Node.h"
#include "model3do/Tables.h"
#include "track/TrackSection.h"
#include "track/Trk.h"
#include "cameras/CameraRecord.h"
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
#include <QTreeView>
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

// A middle drag of the file's selected point in the view, 50 pixels up.
void DragSelectedPoint(View3doWindow& view) {
    View3doModel& model = view.Model();
    model.MiddleButtonDown(100, 100);
    model.MouseMove(100, 50, false);
    model.MiddleButtonUp();
}

// A member's bytes as its writer would save them.
std::string Bytes(CRavolaFile& file) {
    std::ostringstream out;
    file.WriteToStream(out);
    return out.str();
}

} // namespace

class OneHistoryTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_Demo;
    QString m_Dat;
    QString m_Lone;

private slots:
    void initTestCase() {
        QVERIFY(MakeDemoTrack(m_Demo.path().toStdString(), DemoOptions{}, nullptr));
        m_Dat = m_Demo.filePath("demo.dat");
        // A lone copy of the main model, with its node tree.
        RecordingHost quiet;
        MemoryTreePanel panel;
        CDatDocument doc(panel);
        QVERIFY(doc.Open(m_Dat.toStdString()));
        auto* main3do = dynamic_cast<C3do*>(doc.m_Main3do);
        QVERIFY(main3do && main3do->m_Root);
        m_Lone = m_Demo.filePath("lone.3do");
        std::ofstream out(m_Lone.toStdString(), std::ios::binary);
        QVERIFY(main3do->WriteToStream(out));
    }

    // A point moved in a member's 3D window is the track's edit: one step on the track's
    // history, the track modified, the save question on exit; the 3D window is no document
    // of its own.
    void memberEditsAreTheTracks() {
        QTemporaryDir dir;
        EditorFrame f(dir.filePath("s.ini"));
        QVERIFY(f.window->OpenDocumentFile(m_Dat));
        TrackDocument* track = f.Track();
        C3do* hut = f.Member("hut.3do");
        QVERIFY(track && hut);
        View3doWindow* view = f.Open3d(*hut);
        QVERIFY(view);
        QCOMPARE(f.window->Documents().size(), std::size_t{1});
        QCOMPARE(&view->Document(), static_cast<EditorDocument*>(track));
        QCOMPARE(view->parentWidget()->windowTitle(), QString("demo.dat › hut.3do"));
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
        EditorFrame f(dir.filePath("s.ini"));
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
        EditorFrame f(dir.filePath("s.ini"));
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

    // Every tree line that shows a value shows the file's after each edit, undo and redo: a
    // point dragged in 3D, a camera, a section with Update Track. What was open and selected
    // stays open and selected.
    void treeLinesShowTheFilesValues() {
        QTemporaryDir dir;
        EditorFrame f(dir.filePath("s.ini"));
        QVERIFY(f.window->OpenDocumentFile(m_Dat));
        TrackDocument* track = f.Track();
        QtTreePanel& panel = track->Context().Panel();
        C3do* hut = f.Member("hut.3do");
        View3doWindow* view = f.Open3d(*hut);
        QVERIFY(view);

        Point3D* p = hut->m_Points[0].get();
        QVERIFY(FindObject(panel, panel.GetRootItem(), p));
        const std::string pointBefore = panel.GetItemText(p->m_TreeItem);
        hut->m_SelectedPoint = p;
        DragSelectedPoint(*view);
        QCOMPARE(panel.GetItemText(p->m_TreeItem), p->TreeText());
        QVERIFY(panel.GetItemText(p->m_TreeItem) != pointBefore);
        QVERIFY(f.window->ExecuteCommand(cmd::Undo));
        QCOMPARE(panel.GetItemText(p->m_TreeItem), pointBefore);

        // A camera opened, selected and explored as a double click does.
        CRavolaFile* camFile = track->Core().m_MainCam;
        QVERIFY(camFile && camFile->m_TreeItem);
        auto findText = [&](TreeItem under, const std::string& prefix) {
            for (TreeItem i = panel.GetChildItem(under); i; i = panel.GetNextSiblingItem(i))
                if (panel.GetItemText(i).rfind(prefix, 0) == 0)
                    return i;
            return kNoItem;
        };
        panel.Expand(camFile->m_TreeItem);
        TreeItem group = findText(camFile->m_TreeItem, "Cameras TV1");
        QVERIFY(group);
        panel.Expand(group);
        TreeItem camera = findText(group, "TV1 Camera[0]");
        QVERIFY(camera);
        panel.Expand(camera);
        panel.SelectItem(camera);
        Observer* cameraObject = panel.GetItemObject(camera);
        const std::string arg1 = panel.GetItemText(panel.GetChildItem(camera));
        ScopedEditors editors;
        editors.open3doView = [&](C3do& file) { Open3doWindow(*f.window, file); };
        editors.camera = [](CameraRecord& r, bool) {
            r.Float(1) = 42.5f;
            return true;
        };
        // Enter on the current row explores it, as a double click does.
        panel.View().setCurrentIndex(panel.IndexOf(camera));
        QTest::keyClick(&panel.View(), Qt::Key_Return);
        QCOMPARE(track->UndoStack().undoText(), QString("Edit Camera"));
        // Listed again: the same objects open, the same one selected, its new value shown.
        TreeItem again = panel.GetSelectedItem();
        QCOMPARE(panel.GetItemObject(again), cameraObject);
        QVERIFY(panel.IsExpanded(again) && panel.IsExpanded(camFile->m_TreeItem));
        const std::string arg1After = panel.GetItemText(panel.GetChildItem(again));
        QVERIFY2(arg1After.find("42.5") != std::string::npos, arg1After.c_str());
        QVERIFY(f.window->ExecuteCommand(cmd::Undo));
        QCOMPARE(panel.GetItemText(panel.GetChildItem(panel.GetSelectedItem())), arg1);

        // A section made longer, then Update Track: the track's length line follows.
        CTrk* trk = track->Core().MainTrk();
        QVERIFY(trk && trk->m_TreeItem);
        TreeItemExpanding(panel, trk->m_TreeItem);
        panel.Expand(trk->m_TreeItem);
        const std::string length = panel.GetItemText(findText(trk->m_TreeItem, "Track Length"));
        editors.trackRecord = [](Observer& record) {
            static_cast<TrackSection&>(record).m_Length += 19685 * 40;
            return true;
        };
        TreeItem section = FindObject(panel, trk->m_TreeItem, &trk->m_Sections[0]);
        QVERIFY(section);
        QVERIFY(track->Context().TreeMenu().Execute(cmd::Explore, section));
        QCOMPARE(track->UndoStack().undoText(), QString("Edit Track Section"));
        // From the 2D window: the 3D window's F5 computes its file's bounds.
        f.Activate(dynamic_cast<DocumentView*>(f.Area().subWindowList().first()->widget()));
        QVERIFY(f.window->ExecuteCommand(cmd::UpdateTrack));
        QVERIFY(panel.IsExpanded(trk->m_TreeItem));
        const std::string longer = panel.GetItemText(findText(trk->m_TreeItem, "Track Length"));
        QVERIFY(longer != length);
        QVERIFY(f.window->ExecuteCommand(cmd::Undo));
        QVERIFY(f.window->ExecuteCommand(cmd::Undo));
        QCOMPARE(panel.GetItemText(findText(trk->m_TreeItem, "Track Length")), length);
        AnswerNextBox(QMessageBox::No);
        QVERIFY(f.window->close());
    }

    // A lone 3DO: a node removed and the removal undone gives back the node's line (not an
    // "Empty Node" one), which can be removed again; the tree stays open where it was.
    void loneObjectRemoveUndoShowsTheNodeAgain() {
        QTemporaryDir dir;
        EditorFrame f(dir.filePath("s.ini"));
        QVERIFY(f.window->OpenDocumentFile(m_Lone));
        auto* lone = dynamic_cast<Editor3doDocument*>(f.window->ActiveDocument());
        QVERIFY(lone);
        C3do* file = lone->Model().m_3do;
        QtTreePanel& panel = dynamic_cast<QtTreePanel&>(f.window->Tree().Panel());
        QVERIFY(file->m_Root && file->m_Root->ChildCount() > 0);
        Node* child = file->m_Root->m_Children[0];
        TreeItem item = FindObject(panel, file->m_TreeItem, child);
        QVERIFY(item);
        panel.EnsureVisible(item);
        TreeItem section = panel.GetParentItem(panel.GetParentItem(panel.GetParentItem(item)));
        QVERIFY(panel.IsExpanded(section));
        const std::string text = panel.GetItemText(item);
        QVERIFY(f.window->Tree().Panel().GetItemObject(item) == child);
        QVERIFY(dynamic_cast<TrackDocument*>(f.Track()) == nullptr);
        TreeCommandMenu& menu = dynamic_cast<TrackContext&>(f.window->Tree()).TreeMenu();
        QVERIFY(menu.Execute(cmd::RemoveNode, item));
        QCOMPARE(lone->UndoStack().count(), 1);
        QVERIFY(f.window->ExecuteCommand(cmd::Undo));
        QCOMPARE(file->m_Root->m_Children[0], child);
        item = FindObject(panel, file->m_TreeItem, child);
        QVERIFY(item);
        QCOMPARE(panel.GetItemText(item), text);
        QVERIFY(panel.IsExpanded(panel.GetParentItem(item)));
        const std::size_t messages = f.host.messages.size();
        QVERIFY(menu.Execute(cmd::RemoveNode, item));
        QCOMPARE(f.host.messages.size(), messages);
        QCOMPARE(lone->UndoStack().count(), 1);
        // Set Top of Drawing Tree (F2) on the selected node, while the 3DO window is active.
        QVERIFY(f.window->ExecuteCommand(cmd::Undo));
        item = FindObject(panel, file->m_TreeItem, child);
        panel.SelectItem(item);
        QVERIFY(dynamic_cast<View3doWindow*>(f.window->ActiveView()));
        QVERIFY(f.window->ExecuteCommand(cmd::SetTopOfDrawingTree));
        QCOMPARE(file->m_TopNode, child);
        QVERIFY(f.window->close());
    }

    // Planes, normals, handles and values explored from the tree open their editors and come
    // back as one step; the 3DO windows' New Point, New Plane, New Normal and New String add
    // to the file through its document; F2 works from a member's window.
    void recordsExploredAndInsertedThroughTheDocument() {
        QTemporaryDir dir;
        EditorFrame f(dir.filePath("s.ini"));
        f.host.readTrackTree = true;
        QVERIFY(f.window->OpenDocumentFile(m_Dat));
        TrackDocument* track = f.Track();
        QtTreePanel& panel = track->Context().Panel();
        auto* main3do = dynamic_cast<C3do*>(track->Core().m_Main3do);
        View3doWindow* view = f.Open3d(*main3do);
        QVERIFY(view);
        ScopedEditors editors;
        editors.plane = [](std::array<double, 4>& v) {
            v[2] = 7.25;
            return true;
        };
        RecordingDialogs dialogs; // the new point's editor: cancelled
        const int points = main3do->m_PointCount, planes = main3do->m_PlaneCount,
                  normals = main3do->m_NormalCount, strings = main3do->StringCount();
        for (int id : {cmd::NewPoint, cmd::NewPlane, cmd::NewNormal, cmd::NewString}) {
            f.window->UpdateCommandStates();
            QVERIFY(f.window->Action(id)->isEnabled());
            QVERIFY(f.window->ExecuteCommand(id));
        }
        QCOMPARE(main3do->m_PointCount, points + 1);
        QCOMPARE(main3do->m_PlaneCount, planes + 1);
        QCOMPARE(main3do->m_NormalCount, normals + 1);
        QCOMPARE(main3do->StringCount(), strings + 1);
        QCOMPARE(track->UndoStack().count(), 4);

        // The new plane, double-clicked in the tree: its editor, one more step.
        CPlanes* plane = main3do->m_Planes.back().get();
        TreeItem item = FindObject(panel, main3do->m_TreeItem, plane);
        QVERIFY(item);
        editors.plane = [](std::array<double, 4>& v) {
            v[0] = -3;
            return true;
        };
        emit panel.View().activated(panel.IndexOf(item));
        QCOMPARE(plane->m_Values[0].m_Value, -3.0);
        QCOMPARE(track->UndoStack().count(), 5);
        QVERIFY(f.host.log.str().find("Do not know how to show") == std::string::npos);
        // The same from the pop-up's Explore, on a normal.
        CNormals* normal = main3do->m_Normals.back().get();
        QVERIFY(track->Context().TreeMenu().Execute(
            cmd::Explore, FindObject(panel, main3do->m_TreeItem, normal)));
        QCOMPARE(normal->m_Values[0].m_Value, -3.0);
        QCOMPARE(track->UndoStack().count(), 6);

        // F2 from the member's 3D window.
        Node* node = main3do->m_Root->ChildCount() ? main3do->m_Root->m_Children[0] : nullptr;
        QVERIFY(node);
        panel.SelectItem(FindObject(panel, main3do->m_TreeItem, node));
        f.Activate(view);
        QVERIFY(f.window->ExecuteCommand(cmd::SetTopOfDrawingTree));
        QCOMPARE(main3do->m_TopNode, node);
        AnswerNextBox(QMessageBox::No);
        QVERIFY(f.window->close());
    }

    // Edits made at random through the windows of one track (the 2D view, two 3D windows on
    // two members, the tree), undone and redone from any of them, saved now and then: after
    // every step the track asks to be saved exactly when a member differs from its saved
    // bytes, and the archive written at the end holds the bytes the steps made.
    void randomEditsThroughEveryWindow() {
        const unsigned seed = qEnvironmentVariableIsSet("STRADEL_SEED")
                                  ? qEnvironmentVariableIntValue("STRADEL_SEED")
                                  : 20270102u;
        std::mt19937 random(seed);
        auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        QTemporaryDir dir;
        QFile::copy(m_Dat, dir.filePath("demo.dat"));
        for (const char* lp : {"race.lp", "pit.lp", "pass1.lp", "pass2.lp", "minrace.lp",
                               "maxrace.lp", "track.ini", "record.ini"})
            QFile::copy(m_Demo.filePath(lp), dir.filePath(lp));
        EditorFrame f(dir.filePath("s.ini"));
        f.host.readTrackTree = true;
        QVERIFY(f.window->OpenDocumentFile(dir.filePath("demo.dat")));
        TrackDocument* track = f.Track();
        auto* plan = dynamic_cast<TrackPlanWindow*>(f.window->ActiveView());
        QVERIFY(track && plan);
        auto* main3do = dynamic_cast<C3do*>(track->Core().m_Main3do);
        C3do* hut = f.Member("hut.3do");
        QVERIFY(main3do && hut);
        View3doWindow* mainView = f.Open3d(*main3do);
        View3doWindow* hutView = f.Open3d(*hut);
        QVERIFY(mainView && hutView);
        std::vector<DocumentView*> windows = {plan, mainView, hutView};
        C3do* files[] = {main3do, hut};
        std::string saved[] = {Bytes(*main3do), Bytes(*hut)};
        QtTreePanel& panel = track->Context().Panel();
        RecordingDialogs dialogs;
        int edits = 0, undos = 0, saves = 0;
        for (int step = 0; step < 80; ++step) {
            const QString where = QString("seed %1, step %2").arg(seed).arg(step);
            const int action = pick(10);
            if (action < 3) { // a point dragged in a 3D window
                View3doWindow* view = pick(2) ? mainView : hutView;
                C3do* file = view == mainView ? main3do : hut;
                f.Activate(view);
                file->m_SelectedPoint = file->m_Points[static_cast<std::size_t>(
                    pick(static_cast<int>(file->m_Points.size())))].get();
                View3doModel& model = view->Model();
                model.MiddleButtonDown(100, 100);
                model.MouseMove(100 + pick(40) - 20, 100 - 1 - pick(40), pick(2));
                model.MiddleButtonUp();
                ++edits;
            } else if (action < 4) { // a point dragged in the 2D view
                f.Activate(plan);
                Point3D& p = *main3do->m_Points[static_cast<std::size_t>(
                    pick(static_cast<int>(main3do->m_Points.size())))];
                const Painter2D& painter = plan->Plan().m_View.m_Painter;
                const int x = static_cast<int>(plan::ScreenX(p, painter));
                const int y = static_cast<int>(plan::ScreenY(p, painter));
                plan->Plan().OnLeftButtonDown(x, y, false);
                plan->Plan().OnMouseMove(x + 5 + pick(20), y + 3);
                plan->Plan().OnLeftButtonUp();
                ++edits;
            } else if (action < 5) { // a point inserted from the tree, placed by its editor
                C3do* file = files[pick(2)];
                dialogs.Ok({std::to_string(pick(999)), std::to_string(pick(999)), "1.5"});
                QVERIFY(file->m_Root);
                TreeItem item = FindObject(panel, panel.GetRootItem(), file->m_Root);
                QVERIFY2(item, qPrintable(where));
                QVERIFY(track->Context().TreeMenu().Execute(cmd::InsertPoint, item));
                ++edits;
            } else if (action < 8) { // undo or redo from any window
                f.Activate(windows[static_cast<std::size_t>(pick(3))]);
                f.window->ExecuteCommand(pick(3) ? cmd::Undo : cmd::Redo);
                ++undos;
            } else if (action < 9) { // Replace X's in a 3D window, of a value some point has
                View3doWindow* view = pick(2) ? mainView : hutView;
                C3do* file = view == mainView ? main3do : hut;
                f.Activate(view);
                const double old = file->m_Points[static_cast<std::size_t>(
                    pick(static_cast<int>(file->m_Points.size())))]->m_X;
                dialogs.Ok({std::to_string(old), std::to_string(pick(1000) / 8.0)});
                QVERIFY(f.window->ExecuteCommand(32890));
                ++edits;
            } else { // Save from any window
                f.Activate(windows[static_cast<std::size_t>(pick(3))]);
                QVERIFY2(f.window->ExecuteCommand(cmd::Save), qPrintable(where));
                for (int i = 0; i < 2; ++i)
                    saved[i] = Bytes(*files[i]);
                ++saves;
            }
            const bool differs = Bytes(*main3do) != saved[0] || Bytes(*hut) != saved[1];
            if (qEnvironmentVariableIsSet("STRADEL_TRACE"))
                qDebug() << where << action << track->IsModified() << differs << track->UndoStack().index() << track->UndoStack().cleanIndex() << track->UndoStack().count();
            QVERIFY2(track->IsModified() == differs, qPrintable(where));
            // The same in every window: the frame's Undo is the track's.
            QCOMPARE(f.window->UndoGroup().activeStack(), &track->UndoStack());
        }
        QVERIFY(edits > 10 && undos > 10 && saves > 2);
        QVERIFY(f.window->ExecuteCommand(cmd::Save));
        const std::string expected[] = {Bytes(*main3do), Bytes(*hut)};
        const std::string mainName = main3do->m_Name; // the files go with the track
        QVERIFY(!track->IsModified());
        QVERIFY(f.window->close());
        // The archive written holds what the steps made.
        RecordingHost quiet;
        quiet.readTrackTree = true;
        MemoryTreePanel memory;
        CDatDocument again(memory);
        QVERIFY(again.Open(dir.filePath("demo.tmp").toStdString()));
        auto* main2 = dynamic_cast<C3do*>(again.m_Dat->FindMember(mainName));
        auto* hut2 = dynamic_cast<C3do*>(again.m_Dat->FindMember("hut.3do"));
        QVERIFY(main2 && hut2);
        main2->Load(0);
        hut2->Load(0);
        QVERIFY(Bytes(*main2) == expected[0]);
        QVERIFY(Bytes(*hut2) == expected[1]);
    }
};

STRADEL_GL_TEST_MAIN(OneHistoryTest)
#include "OneHistoryTest.moc"
