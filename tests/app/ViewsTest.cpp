// The 3DO, AI-line and image windows on a real X server (the GL views need one).
#include "ExportCommand.h"
#include "MainWindow.h"
#include "TestDocuments.h"
#include "views/ImageDialogs.h"
#include "views/LpWindow.h"
#include "views/OpenViews.h"
#include "views/Scene3dWidget.h"
#include "documents/Commands.h"
#include "views/View3doWindow.h"
#include "track/TrackDocumentTypes.h"

#include "ailines/LpSet.h"
#include "documents/Commands.h"
#include "draw/PointTools.h"
#include "drawing/LpChart.h"
#include "drawing/LpChartPlot.h"
#include "foundations/MemoryTreePanel.h"
#include "foundations/Profile.h"
#include "images/Mip.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/Polygons.h"
#include "render/QtCanvas2D.h"
#include "support/Bytes.h"
#include "support/Fixtures.h"
#include "support/ImageBuilders.h"
#include "support/Model3doBuilder.h"
#include "support/TreeSearch.h"
#include "view3d/SelectionOutline.h"
#include "documents/FileItems.h"
#include "documents/Document3do.h"
#include "documents/PointEdits.h"

#include <QFile>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QPainter>
#include <QSettings>
#include <QLabel>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include "GlDrivers.h"

#include <chrono>
#include <cmath>
#include <filesystem>

namespace {
// A square of four points around the origin, filled red when `polygon`.
struct Square {
    // The corners are allocated with new and handed to AddPoint; m_Points holds them through
    // owning pointers, so a raw Point3D taken from here is valid only while this C3do lives.
    C3do file;
    // With `polygon` false the constructor stops after the points: no node tree is built and
    // m_TopNode is left alone, which is enough for the tests that pick or drag points. `half` is
    // half the edge, so 2.0 gives corners at -2 and 2.
    explicit Square(bool polygon = true, double half = 1.0) {
        file.m_Name = "square.3do";
        // The corners run counter-clockwise from the lower left. Index 2 is therefore (half,
        // half), the corner that the drag and move tests work on.
        const double xy[4][2] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
        for (const auto& c : xy) {
            auto* p = new Point3D(&file, 0);
            p->m_X = c[0];
            p->m_Y = c[1];
            p->m_Z = 0;
            file.AddPoint(p);
        }
        // No loader runs here, so the loaded mark is set by hand.
        file.m_Loaded = 1;
        if (!polygon)
            return;
        auto* root = new NodeFour(0, nullptr);
        root->SetFile(&file);
        file.m_Repository.Add(root, 0);
        file.m_TopNode = root;
        // The quad is entered in the repository and is also linked as a child of the root, since a
        // node's place in the list and its place in the tree are kept separately.
        auto* quad = new NodePolygonFlat81b(0, root);
        quad->SetFile(&file);
        file.m_Repository.Add(quad, 1);
        root->m_Children.push_back(quad);
        // The vertex array has to be allocated before the loop writes to it. Vertex k refers to
        // point k, so the outline follows the corner order above.
        quad->Allocate(4);
        for (int k = 0; k < 4; ++k)
            quad->Vertices()[k] = k;
        quad->m_Colour = 0xFF0000; // red in bits 16-23
    }
};

// Gives the widget pixel on which a point is drawn, using the camera's current frame, projection
// and viewport. The projected y is mirrored about the middle of the height, because mouse
// positions count downwards. The point must be one that projects, as the result is dereferenced
// without a test.
QPoint ScreenOf(View3doModel& view, const Point3D& p) {
    const ViewCamera& cam = view.Camera();
    auto w = ProjectPoint(p.m_X, p.m_Y, p.m_Z, points3d::FileFrame(cam, view.File()->m_Centre),
                          cam.Projection(), cam.GetViewport());
    return {static_cast<int>(std::trunc(w->x)), points3d::MirrorY(cam.m_Height / 2, w->y)};
}

// An AI line whose five values all show in a 100 pixel high chart.
std::vector<std::uint8_t> ChartLine(int records) {
    // An 8 byte header that ends in the record count, then 20 bytes a record: four floats and one
    // integer. ChartLine(300) thus gives 8 + 300 x 20 = 6008 bytes.
    Bytes b;
    b.u16(2).u16(0).i32(records);
    // The values vary so that the curves are not flat: the first swings between -0.5 and 0.5 about
    // every 126 records, the third climbs from 1.0 to 1.6 in steps of 0.1 and starts again, and
    // the integer cycles through -1, 0 and 1.
    for (int i = 0; i < records; ++i)
        b.f32(0.5f * std::sin(i / 20.0f)).f32(0.05f).f32(1.0f + (i % 7) * 0.1f).f32(-0.02f).i32(i % 3 - 1);
    return b.data();
}

// Leaves 5 steps of slack in each channel, so (250, 5, 5) still counts as red and (249, 0, 0) does
// not.
bool IsRed(QColor c) {
    return c.red() >= 250 && c.green() <= 5 && c.blue() <= 5;
}

// Counts the pixels that are not identical. The loops run over the size of `a`, so both images
// must have the same size before 0 can mean that they are equal.
int Differences(const QImage& a, const QImage& b) {
    int d = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            d += a.pixel(x, y) != b.pixel(x, y);
    return d;
}
} // namespace

// Qt Test runs the private slots as tests and calls init() before and cleanup() after each of
// them, so every test gets its own settings object, frame and host. The temporary directory and
// m_Panel are shared by the whole run.
class ViewsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_Dir;
    // The frame is built on a reference to these settings, so they must outlive it. They are
    // declared first for that reason, and replaced in init() only after cleanup() has dropped the
    // old frame.
    std::unique_ptr<QSettings> m_Settings;
    std::unique_ptr<MainWindow> m_Frame;
    RecordingHost m_Messages;
    // Installs m_Messages as the receiver of messages and questions for as long as it exists, so
    // that no test stops at a modal box.
    std::unique_ptr<ScopedHost> m_Host;

    MemoryTreePanel m_Panel;
    // Files shown by a test's windows live until the frame has gone, after the test.
    template <class T, class... Args> T& Keep(Args&&... args) {
        // A shared_ptr<void> made from a shared_ptr<T> keeps T's own deleter, which lets one
        // vector hold files and documents of different types. The object sits on the heap, so the
        // returned reference survives the vector's growth.
        auto kept = std::make_shared<T>(std::forward<Args>(args)...);
        m_Kept.push_back(kept);
        return *kept;
    }
    // Declared after m_Frame, so plain member destruction would free the files before the frame.
    // cleanup() therefore resets the frame explicitly and clears this afterwards.
    std::vector<std::shared_ptr<void>> m_Kept;

    // Opens a window on `file` and gives it a small known size. Returns null when the window is
    // not a 3DO view, so callers check the result before use.
    View3doWindow* Open(C3do& file) {
        bool held = false;
        // A file that some open document already holds is not adopted again. A second Open() of
        // the same file thus adds a second view to the one document, as
        // twoViewsOfOneDocumentKeepTheirOwnSettings needs.
        for (EditorDocument* doc : m_Frame->Documents())
            held = held || doc->ModelOf(file);
        if (!held)
            m_Frame->Adopt(std::make_unique<HeldFile>(m_Panel, file));
        auto* view = qobject_cast<View3doWindow*>(Open3doWindow(*m_Frame, file));
        if (view) {
            view->window()->resize(260, 240);
            // window() is the top-level ancestor and parentWidget() the direct holder, so both are
            // sized. The short wait lets the resize and paint events arrive before a test reads
            // the camera or the pixels.
            view->parentWidget()->resize(260, 240);
            QTest::qWait(20);
        }
        return view;
    }
    // A front view of the square at a known distance, axes off.
    void FrontView(View3doWindow& view) {
        ViewCamera& cam = view.Model().Camera();
        // Automatic framing goes off first; otherwise it could replace the distance that is set
        // below.
        view.Model().FrameUntilMoved(false);
        cam.m_RotX = cam.m_RotY = cam.m_RotZ = 0;
        cam.m_PanX = cam.m_PanY = 0;
        cam.m_Pivot[0] = cam.m_Pivot[1] = cam.m_Pivot[2] = 0;
        // The pixel positions tested in redPolygonAtItsPixelsThroughBothPaths are worked out for
        // this distance, so the two have to change together.
        cam.m_Distance = 20;
        view.Model().Settings().showAxis = 0;
        view.Model().Settings().shadePolygons = 0; // the plain look: exact colours
    }
    // grabFramebuffer() renders before it reads, so the image shows settings and camera values
    // changed since the last paint without an update() in between.
    QImage Frame(View3doWindow& view) { return view.Scene().grabFramebuffer(); }

private slots:
    void init() {
        m_Settings = std::make_unique<QSettings>(m_Dir.filePath("s.ini"), QSettings::IniFormat);
        m_Frame = std::make_unique<MainWindow>(*m_Settings);
        RegisterViewDocumentTypes(*m_Frame);
        m_Frame->resize(900, 700);
        m_Frame->show();
        // The 3D views get their OpenGL context when they are shown, so the frame has to be on
        // screen before a test opens one.
        QVERIFY(QTest::qWaitForWindowExposed(m_Frame.get()));
        HostServices answers;
        // Only the message service is filled in. A test that needs a file dialog installs its own
        // on top, as exportModelWritesWhatTheDialogNames does.
        answers.messages = &m_Messages;
        m_Host = std::make_unique<ScopedHost>(answers);
    }
    // The order matters: the host goes first, then the frame with its windows, and last the files
    // those windows point to. Qt Test calls this after a failed test too, so an early return from
    // QVERIFY leaves nothing behind for the next one.
    void cleanup() {
        m_Host.reset();
        m_Frame.reset();
        m_Kept.clear();
    }

    void redPolygonAtItsPixelsThroughBothPaths() {
        Square& square = Keep<Square>();
        View3doWindow* view = Open(square.file);
        QVERIFY(view);
        QVERIFY(view->Scene().HasContext());
        FrontView(*view);
        QImage fast = Frame(*view);
        // Sizes are taken from the grabbed image, not from the widget, because the image is in
        // device pixels. The two red probes lie in opposite quarters of the square, at lower left
        // and upper right, and the white ones well outside it.
        const int w = fast.width(), h = fast.height();
        // The square spans 3 units of 8.3 either side of the centre at distance 20.
        QVERIFY(IsRed(fast.pixelColor(w / 2 - w / 12, h / 2 + h / 12)));
        QVERIFY(IsRed(fast.pixelColor(w / 2 + w / 12, h / 2 - h / 12)));
        QCOMPARE(fast.pixelColor(w / 10, h / 10), QColor(255, 255, 255));
        QCOMPARE(fast.pixelColor(w / 2, h - h / 10), QColor(255, 255, 255));
        // Turns the next grab over to the other drawing path. Nothing else has changed in between,
        // so both must give the same image to the last pixel.
        view->Scene().m_FastPath = false;
        QImage immediate = Frame(*view);
        QCOMPARE(Differences(fast, immediate), 0);
        QCOMPARE(view->accessibleName(), QString("3DO window"));
        QCOMPARE(view->Scene().accessibleName(), QString("3D view"));
    }

    void backgroundCommandsChangeTheClearColour() {
        Square& square = Keep<Square>();
        View3doWindow* view = Open(square.file);
        QVERIFY(view);
        FrontView(*view);
        // A new view is white, so black comes first: each command then has to change the colour
        // left by the one before it.
        const std::pair<int, QColor> cases[] = {
            {view3do::BlackBackground, QColor(0, 0, 0)},
            {view3do::GreyBackground, QColor(128, 128, 128)},
            {view3do::WhiteBackground, QColor(255, 255, 255)},
        };
        for (const auto& [id, colour] : cases) {
            QVERIFY(m_Frame->ExecuteCommand(id));
            // Pixel (3, 3) is in the corner, clear of the square, and so shows the bare
            // background.
            QCOMPARE(Frame(*view).pixelColor(3, 3), colour);
        }
    }

    void zoomFactorsAndTheSixFoldZoomDuringADrag() {
        Square& square = Keep<Square>();
        View3doWindow* view = Open(square.file);
        QVERIFY(view);
        ViewCamera& cam = view->Model().Camera();
        cam.m_Distance = 100;
        QVERIFY(m_Frame->ExecuteCommand(view3do::ZoomIn));
        // One step in multiplies the distance by 0.95 and one step out by 1.05: 100 becomes 95,
        // then 95 x 1.05 = 99.75. In and out do not cancel exactly.
        QVERIFY(std::abs(cam.m_Distance - 95) < 1e-9);
        QVERIFY(m_Frame->ExecuteCommand(view3do::ZoomOut));
        QVERIFY(std::abs(cam.m_Distance - 99.75) < 1e-9);
        cam.m_Distance = 100;
        QWidget* scene = &view->Scene();
        // The button stays down over the next two commands, because the stronger zoom holds only
        // while a drag is in progress.
        QTest::mousePress(scene, Qt::LeftButton, Qt::ControlModifier, QPoint(30, 30));
        QVERIFY(m_Frame->ExecuteCommand(view3do::ZoomIn));
        // During the drag a step is 0.8 or 1.2 applied six times: 100 x 0.8^6 = 26.2144 going in,
        // then times 1.2^6, about 78.28, coming out.
        QVERIFY(std::abs(cam.m_Distance - 100 * std::pow(0.8, 6)) < 1e-9);
        QVERIFY(m_Frame->ExecuteCommand(view3do::ZoomOut));
        QVERIFY(std::abs(cam.m_Distance - 100 * std::pow(0.8, 6) * std::pow(1.2, 6)) < 1e-9);
        QTest::mouseRelease(scene, Qt::LeftButton, Qt::ControlModifier, QPoint(30, 30));
    }

    // A new view frames its object (the square fills a good part of the smaller side); the
    // wheel zooms about the pointer; Home frames it again; the elevations work.
    void openFramedWheelHomeAndElevations() {
        // far larger than the default distance would show well
        Square& square = Keep<Square>(true, 40.0);
        View3doWindow* view = Open(square.file);
        QVERIFY(view);
        // With the axes off, what is counted below belongs to the square alone.
        view->Model().Settings().showAxis = 0;
        QImage frame = Frame(*view);
        const int w = frame.width(), h = frame.height();
        int red = 0;
        // FrontView() is not used here, so the shading is not switched off and the red need not be
        // pure. The loose limits accept darker reds but not the white background.
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                red += frame.pixelColor(x, y).red() > 100 && frame.pixelColor(x, y).green() < 60;
        QVERIFY2(red > w * h / 10, qPrintable(QString::number(red)));
        QCOMPARE(frame.pixelColor(2, 2), QColor(255, 255, 255)); // and all of it inside

        ViewCamera& cam = view->Model().Camera();
        const double framed = cam.m_Distance;
        QWidget* scene = &view->Scene();
        const QPoint centre(scene->width() / 2, scene->height() / 2);
        // An angle delta of 240 is two notches of an ordinary wheel at 120 each, and a positive
        // value turns away from the user, which zooms in.
        QWheelEvent wheel(centre, scene->mapToGlobal(centre), QPoint(), QPoint(0, 240),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(scene, &wheel);
        QVERIFY(cam.m_Distance < framed * 0.8);
        // A view that still framed itself would answer this resize with a new distance. After the
        // wheel it must keep the one the user chose.
        view->window()->resize(300, 280); // the user's view stays
        QTest::qWait(20);
        QVERIFY(cam.m_Distance < framed * 0.8);
        scene->setFocus();
        QTest::keyClick(scene, Qt::Key_Home);
        // The window has grown since `framed` was read, so Home need not return the very same
        // distance; 20 percent either way is accepted.
        QVERIFY(std::abs(cam.m_Distance - framed) < framed * 0.2);

        for (int id : {view3do::TopView, view3do::FrontView, view3do::RightSideView,
                       view3do::FrameAll, view3do::FrameSelection})
            QVERIFY2(m_Frame->ExecuteCommand(id), qPrintable(QString::number(id)));
        // The right side view is the last elevation in the list. The two framing commands that
        // follow it may change distance and centre but must leave this rotation.
        QCOMPARE(cam.m_RotZ, -90.0);
    }

    void shiftClickPicksTheNearestPointAndClearsOnAnEmptyFile() {
        Square& square = Keep<Square>(false, 2.0);
        View3doWindow* view = Open(square.file);
        QVERIFY(view);
        FrontView(*view);
        // Drawn once before the clicks, since ScreenOf() relies on the viewport and height that
        // the camera holds at that moment.
        Frame(*view);
        for (std::size_t i = 0; i < square.file.m_Points.size(); ++i) {
            const Point3D& p = *square.file.m_Points[i];
            // The click lands a few pixels beside the point, so the pick has to look for the
            // nearest one and not for an exact hit.
            const QPoint at = ScreenOf(view->Model(), p) + QPoint(3, -2);
            QTest::mouseClick(&view->Scene(), Qt::LeftButton, Qt::ShiftModifier, at);
            QCOMPARE(square.file.m_SelectedPoint, square.file.m_Points[i].get());
        }
        C3do& empty = Keep<C3do>();
        empty.m_Name = "empty.3do";
        empty.m_Loaded = 1;
        // The pointer belongs to the other file, which Keep() holds alive. With no point to hit, a
        // click anywhere must reset it to null.
        empty.m_SelectedPoint = square.file.m_Points[0].get(); // a stale selection
        View3doWindow* other = Open(empty);
        QVERIFY(other);
        QTest::mouseClick(&other->Scene(), Qt::LeftButton, Qt::ShiftModifier, QPoint(40, 40));
        QCOMPARE(empty.m_SelectedPoint, nullptr);
    }

    void pickSelectsThePointsRowInTheTree() {
        // A lone file as the editor opens it: its items in the frame's tree, the points table
        // not listed yet.
        const QString path = m_Dir.filePath("picked.3do");
        // The leading 0 of each row is not a coordinate; x, y and z follow it, so {0, 2, 2, 0} is
        // the point 2, 2, 0.
        WriteFile(path.toStdString(),
                  Make3do(0, {{"SZYX", XyzsData({{0, -2, -2, 0}, {0, 2, -2, 0}, {0, 2, 2, 0},
                                                 {0, -2, 2, 0}})}}));
        ITreePanel& tree = m_Frame->Tree().Panel();
        // Built on the frame's own tree panel, not on m_Panel, so that the rows it adds are the
        // ones the pick has to select.
        CMy3DOEditorDoc& doc = Keep<CMy3DOEditorDoc>(tree);
        QVERIFY(doc.OnOpenDocument(path.toStdString()));
        C3do& file = *doc.m_3do;
        QCOMPARE(file.m_Points.size(), std::size_t(4));
        View3doWindow* view = Open(file);
        QVERIFY(view);
        FrontView(*view);
        Frame(*view);
        // Point 2 and then point 0: the second round shows that the current row moves on with the
        // selection.
        for (std::size_t i : {std::size_t(2), std::size_t(0)}) {
            const QPoint at = ScreenOf(view->Model(), *file.m_Points[i]) + QPoint(2, -1);
            QTest::mouseClick(&view->Scene(), Qt::LeftButton, Qt::ShiftModifier, at);
            QCOMPARE(file.m_SelectedPoint, file.m_Points[i].get());
            const TreeItem row = tree.GetSelectedItem();
            QVERIFY(row);
            // The tree stores its objects as Observer pointers. The cast turns the point into that
            // base first, so that like is compared with like.
            QCOMPARE(tree.GetItemObject(row), static_cast<Observer*>(file.m_Points[i].get()));
        }
        // Picking is not an edit: it neither marks the file as modified nor leaves a step to undo.
        QVERIFY(!file.m_Modified);
        QCOMPARE(doc.NextUndo(), nullptr);
        // The document outlives the frame here: its items go with the frame's tree.
        tree.DeleteItem(file.m_TreeItem);
        // m_Kept frees the document after the frame, so it must not be left with a handle into a
        // tree that is gone by then.
        file.m_TreeItem = kNoItem;
    }

    // The tree's current row outlined in the lone file's window, in the colour that shows on
    // its background, and said in the status bar; a click on a polygon selects its row.
    void treeRowsAreOutlinedInTheViewAndTheStatusBar() {
        RegisterTrackDocumentTypes(*m_Frame); // the tree panel on the frame's tree widget
        const QString path = m_Dir.filePath("outlined.3do");
        PrimBuilder prim(0);
        // Colour, vertex count and the indices 0 to 3: the same red quad that Square builds by
        // hand. The polygon itself is the root here, with no group above it.
        prim.SetRoot(prim.Add(0x81B, Ints({0xFF0000, 4, 0, 1, 2, 3})));
        WriteFile(path.toStdString(),
                  Make3do(0, {{"SZYX", XyzsData({{0, -2, -2, 0}, {0, 2, -2, 0}, {0, 2, 2, 0},
                                                 {0, -2, 2, 0}})},
                              {"MIRP", prim.Data()}}));
        QVERIFY(m_Frame->OpenDocumentFile(path));
        auto* view = qobject_cast<View3doWindow*>(m_Frame->ActiveView());
        QVERIFY(view);
        C3do& file = *view->Model().File();
        QVERIFY(file.m_Root);
        view->window()->resize(260, 240);
        view->parentWidget()->resize(260, 240);
        QTest::qWait(20);
        FrontView(*view);
        // Taken from the view's own settings, because the outline colour depends on the
        // background. The floating point parts are turned into bytes so that the pixels can be
        // compared exactly.
        const QColor line = [&] {
            const auto c = SelectionLookFor(view->Model().Settings()).line;
            return QColor(ColourByte(c[0]), ColourByte(c[1]), ColourByte(c[2]));
        }();
        auto outlined = [&] {
            const QImage image = Frame(*view);
            int n = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    n += image.pixelColor(x, y) == line;
            return n;
        };
        // The unselected scene must hold no pixel of the outline colour; otherwise the counts
        // below would prove nothing.
        QCOMPARE(outlined(), 0);

        ITreePanel& tree = m_Frame->Tree().Panel();
        QTreeView* widget = m_Frame->TreeWidget();
        auto select = [&](TreeItem item) {
            QVERIFY(item);
            tree.Reveal(item);
            QCOMPARE(tree.GetSelectedItem(), item);
        };
        select(FindObject(tree, tree.GetRootItem(), file.m_Root));
        // A target names either a polygon with point -1, or a null polygon with a point's index,
        // as the next selection shows.
        QCOMPARE(view->Scene().Selection(), (SelectionTarget{file.m_Root, -1}));
        QCOMPARE(m_Frame->StatusPane(0)->text(),
                 QString("Polygon Pt[0], Pt[1], Pt[2], Pt[3] about 0.00,0.00,0.00"));
        const int polygonPixels = outlined();
        QVERIFY2(polygonPixels > 100, qPrintable(QString::number(polygonPixels)));

        select(PointItem(file, tree, 2));
        QCOMPARE(view->Scene().Selection(), (SelectionTarget{nullptr, 2}));
        QCOMPARE(m_Frame->StatusPane(0)->text(), QString("Pt[2] = 2.00,2.00,0.00"));
        const int pointPixels = outlined();
        // A marked point must show, but cover less than the outline of the whole polygon.
        QVERIFY(pointPixels > 0 && pointPixels < polygonPixels);

        // And back: a click on the polygon makes its row current, and so outlines it.
        QTest::mouseClick(&view->Scene(), Qt::LeftButton, {}, view->Scene().rect().center());
        QCOMPARE(tree.GetItemObject(tree.GetSelectedItem()), static_cast<Observer*>(file.m_Root));
        QCOMPARE(view->Scene().Selection(), (SelectionTarget{file.m_Root, -1}));

        // The file's own row stands for no polygon or point: nothing outlined.
        widget->setCurrentIndex(widget->model()->index(0, 0, widget->model()->index(0, 0)));
        QCOMPARE(view->Scene().Selection(), SelectionTarget{});
        QCOMPARE(outlined(), 0);
    }

    void middleDragMovesTheSelectedPointAsOneEdit() {
        Square& square = Keep<Square>(false);
        View3doWindow* view = Open(square.file);
        QVERIFY(view);
        Point3D* p = square.file.m_Points[2].get();
        // Set directly instead of by a click, because the drag acts on whichever point the file
        // has selected.
        square.file.m_SelectedPoint = p;
        const double x = p->m_X, y = p->m_Y, z = p->m_Z;
        QWidget* scene = &view->Scene();
        const int records = view->Scene().RecordCount();
        QTest::mousePress(scene, Qt::MiddleButton, {}, QPoint(100, 100));
        // Qt reports a move with no button of its own and the held ones in the buttons mask. The
        // middle button must be in that mask for the move to count as part of the drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(100, 50), scene->mapToGlobal(QPointF(100, 50)),
                         Qt::NoButton, Qt::MiddleButton, Qt::NoModifier);
        QApplication::sendEvent(scene, &move);
        view->Scene().grabFramebuffer();
        QVERIFY(view->Scene().RecordCount() > records); // the moved point is drawn anew
        QTest::mouseRelease(scene, Qt::MiddleButton, {}, QPoint(100, 50));
        QVERIFY(std::abs(p->m_X - (x + 0.5)) < 1e-6); // b = (100 - 50) / 100 onto x
        QCOMPARE(p->m_Y, y);
        QCOMPARE(p->m_Z, z);
        // One step on the document's undo stack, which Edit > Undo takes back.
        auto& document = static_cast<HeldFile&>(view->Document());
        // Press, move and release together must leave one entry on the stack, not one for each
        // mouse event.
        QCOMPARE(document.History()->count(), 1);
        QCOMPARE(document.History()->undoText(), QString("Move Point"));
        QVERIFY(m_Frame->ExecuteCommand(cmd::Undo));
        QCOMPARE(p->m_X, x);
        QVERIFY(m_Frame->ExecuteCommand(cmd::Redo));
        QVERIFY(std::abs(p->m_X - (x + 0.5)) < 1e-6);
    }

    void aMovedPointIsDrawnInPlaceAsARecordingWouldDrawIt() {
        Square& square = Keep<Square>(true, 2.0);
        View3doWindow* view = Open(square.file);
        QVERIFY(view);
        FrontView(*view);
        Scene3dWidget& scene = view->Scene();
        const QImage before = Frame(*view);
        // Two counters tell the ways of drawing apart: RecordCount() rises when the whole scene is
        // recorded, PatchCount() when a moved point is changed within the existing recording.
        const int records = scene.RecordCount(), patches = scene.PatchCount();
        // Off the bound it lies on, which another corner keeps: the centre stays.
        Point3D& p = *square.file.m_Points[2];
        CMy3DOEditorDoc* model = view->Document().ModelOf(square.file);
        QVERIFY(model);
        // The corner goes from (2, 2) to (0.5, 2). Corner 1 still reaches x = 2 and corner 3 still
        // reaches y = 2, so the bounds stay at -2 to 2.
        model->Do(std::make_unique<CPointMoveEdit>("Move Point", p, PositionOf(p), PointXyz{0.5, 2, 0}));
        const QImage moved = Frame(*view);
        QCOMPARE(scene.RecordCount(), records);
        QCOMPARE(scene.PatchCount(), patches + 1);
        QVERIFY(Differences(before, moved) > 0);
        scene.FileChanged(Change{}); // anything else: the whole scene recorded again
        // The patched picture has to equal the one from a full recording, and the next line makes
        // sure that a recording did take place.
        QCOMPARE(Differences(moved, Frame(*view)), 0);
        QCOMPARE(scene.RecordCount(), records + 1);
        QVERIFY(m_Frame->ExecuteCommand(cmd::Undo));
        // Undo is drawn as a second patch and must bring back the first picture exactly.
        QCOMPARE(Differences(before, Frame(*view)), 0);
        QCOMPARE(scene.PatchCount(), patches + 2);
    }

    void twoViewsOfOneDocumentKeepTheirOwnSettings() {
        Square& square = Keep<Square>();
        View3doWindow* a = Open(square.file);
        View3doWindow* b = Open(square.file);
        QVERIFY(a && b && a != b);
        QCOMPARE(&a->Document(), &b->Document());
        // Sent to the model of `a` itself, so it makes no difference which of the two windows is
        // active.
        a->Model().Execute(view3do::ShowPoints);
        a->Model().Execute(view3do::BlackBackground);
        QCOMPARE(a->Model().Settings().showPoints, 1);
        QCOMPARE(b->Model().Settings().showPoints, 0);
        QCOMPARE(Frame(*b).pixelColor(3, 3), QColor(255, 255, 255));
        QCOMPARE(Frame(*a).pixelColor(3, 3), QColor(0, 0, 0));
        // The selection belongs to the file: both views see it.
        square.file.m_SelectedPoint = square.file.m_Points[1].get();
        QCOMPARE(b->Model().File()->m_SelectedPoint, square.file.m_Points[1].get());
    }

    // A window opened into a maximised workspace is painted while it is shown, before it has
    // its place and size: its scene is walked once, when the event loop draws the final size.
    void aWindowOpenedMaximisedRecordsItsSceneOnce() {
        Square& square = Keep<Square>();
        View3doWindow* first = Open(square.file);
        QVERIFY(first);
        first->parentWidget()->showMaximized();
        QTest::qWait(20);
        // Open() is not used here: it would resize the window and run the event loop, and the
        // count of 0 below must be read before either happens.
        auto* view = qobject_cast<View3doWindow*>(Open3doWindow(*m_Frame, square.file));
        QVERIFY(view && view != first);
        QCOMPARE(view->Scene().RecordCount(), 0);
        QTRY_VERIFY(view->Scene().FrameCount() > 0);
        // Time for a needless second recording to show up before the count is read.
        QTest::qWait(50);
        QCOMPARE(view->Scene().RecordCount(), 1);
        // The framebuffer is in device pixels: a widget of 200 x 150 at a ratio of 2 gives an
        // image of 400 x 300.
        QCOMPARE(Frame(*view).size(), view->Scene().size() * view->Scene().devicePixelRatio());
    }

    void aViewAtRestPaintsNothing() {
        Square& square = Keep<Square>();
        View3doWindow* view = Open(square.file);
        QVERIFY(view);
        // Lets the paints caused by opening and resizing die down before the count is taken.
        QTest::qWait(100);
        const auto frames = view->Scene().FrameCount();
        QTest::qWait(300);
        QCOMPARE(view->Scene().FrameCount(), frames);
        view->Model().Execute(view3do::ShowPoints);
        // Shows that the counter does rise once there is something to draw, so the equal counts
        // above mean a view at rest.
        QTRY_VERIFY(view->Scene().FrameCount() > frames);
    }

    void chartTogglesAndTheChartsPixels() {
        const std::string path = m_Dir.filePath("race.lp").toStdString();
        WriteFile(path, ChartLine(300));
        QVERIFY(m_Frame->OpenDocumentFile(QString::fromStdString(path)));
        auto* view = qobject_cast<LpWindow*>(m_Frame->ActiveView());
        QVERIFY(view);
        QCOMPARE(view->Chart().accessibleName(), QString("AI line chart"));
        // The same pixels as `stradel chart --plotted` draws in that size, at any size.
        auto plotted = [&](QSize size) {
            QImage drawn(size, QImage::Format_RGB32);
            drawn.fill(Qt::white);
            QPainter painter(&drawn);
            QtCanvas2D canvas(painter);
            auto& doc = static_cast<EditorLpDocument&>(view->Document());
            // Drawn with default settings, so the comparison holds only while the window's own
            // toggles are untouched. Both uses therefore come before HideAllData.
            DrawLpChartPlotted(canvas, doc.Model().Lines(), LpChartSettings(),
                               {0, 0, size.width(), size.height()});
            return drawn;
        };
        QImage first = view->Chart().Render();
        QCOMPARE(Differences(first, plotted(first.size())), 0);
        view->parentWidget()->resize(view->parentWidget()->size() + QSize(200, 150));
        // The new size reaches the chart through the event loop, so this retries until the
        // rendered image has changed.
        QTRY_VERIFY(view->Chart().Render().size() != first.size());
        QImage shown = view->Chart().Render();
        QCOMPARE(Differences(shown, plotted(shown.size())), 0);
        QVERIFY(m_Frame->Route().StateOf(lpview::ShowSpeed).checked);
        QVERIFY(m_Frame->ExecuteCommand(lpview::HideAllData));
        QVERIFY(!m_Frame->Route().StateOf(lpview::ShowSpeed).checked);
        QVERIFY(Differences(view->Chart().Render(), shown) > 0);
        QVERIFY(m_Frame->ExecuteCommand(lpview::ShowAllData));
        // Hiding and showing everything must come back to the same picture, pixel for pixel.
        QCOMPARE(Differences(view->Chart().Render(), shown), 0);
        QVERIFY(m_Frame->ExecuteCommand(lpview::ShowPit));
        QVERIFY(m_Frame->Route().StateOf(lpview::ShowPit).checked);
    }

    // A context the platform cannot give (OpenVG): the output panel says so once, nothing is
    // drawn, and the window still works.
    void noContextIsReportedNotACrash() {
#if defined(__SANITIZE_ADDRESS__)
        // Qt keeps the context it could not make, which the leak check reports as Qt's.
        QSKIP("the widget's failed context is never freed by Qt");
#endif
        RecordingHost host;
        Square& square = Keep<Square>();
        MemoryTreePanel panel;
        MemoryProfile profile;
        HeldFile document(panel, square.file);
        // Built by hand, outside the frame, because the surface format has to be set before the
        // widget is first shown. As the last of these locals it is also destroyed first, ahead of
        // the document and file it refers to.
        View3doWindow view(document, document.Model(), profile);
        QSurfaceFormat impossible = view.Scene().format();
        impossible.setRenderableType(QSurfaceFormat::OpenVG);
        view.Scene().setFormat(impossible);
        view.resize(200, 160);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QTRY_VERIFY(host.log.str().find("Cannot Make OpenGL Context") != std::string::npos);
        QVERIFY(!view.Scene().HasContext());
        // A further paint request and a command after the failure: neither may draw a frame or
        // write the message again.
        view.Scene().update();
        view.Model().Execute(view3do::ZoomIn);
        QTest::qWait(50);
        QCOMPARE(view.Scene().FrameCount(), std::int64_t{0});
        const std::string log = host.log.str();
        const auto first = log.find("Cannot Make OpenGL Context");
        // The search starts just past the first hit, so finding nothing means that the message was
        // written once.
        QCOMPARE(log.find("Cannot Make OpenGL Context", first + 1), std::string::npos);
    }

    // File > Export Model... of the 3DO window: the save dialog, the question, the file.
    void exportModelWritesWhatTheDialogNames() {
        // Stands in for the save dialog: it notes the name offered and answers at once with a
        // fixed path.
        struct Dialogs : IFileDialogs {
            std::optional<std::string> Run(const FileDialogRequest& r) override {
                asked = r.initialName;
                return path;
            }
            std::string path, asked;
        } dialogs;
        dialogs.path = m_Dir.filePath("square.glb").toStdString();
        HostServices services;
        services.fileDialogs = &dialogs;
        // Lies on top of the host from init(). Messages are left unset here, yet the question is
        // expected in m_Messages, so what this host does not supply still comes from the outer
        // one.
        ScopedHost withDialogs(services);
        Square& square = Keep<Square>();
        QVERIFY(Open(square.file));
        QVERIFY(m_Frame->Route().StateOf(cmd::ExportModel).enabled);
        QVERIFY(m_Frame->Route().Execute(cmd::ExportModel));
        // The name offered is the file's own, square.3do, with the extension exchanged for that of
        // the export.
        QCOMPARE(dialogs.asked, std::string("square.glb"));
        QCOMPARE(m_Messages.questions.back(), std::string(bridge::kExportAsShownQuestion));
        QVERIFY(QFile(m_Dir.filePath("square.glb")).size() > 100);
    }

    // Both windows print what they show: a PDF with the GL frame as an image, and the chart.
    void printingToAPdfWritesThePage() {
        // Prints through the given callback and returns the bytes of the PDF, or an empty array
        // when printing or opening fails, which the "%PDF" checks then catch. The file is read
        // while the printer still exists, so Print() must have finished the document by the time
        // it returns.
        auto pdf = [&](const QString& name, const std::function<bool(QPrinter&)>& print) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(m_Dir.filePath(name));
            if (!print(printer))
                return QByteArray();
            QFile file(m_Dir.filePath(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        Square& square = Keep<Square>();
        View3doWindow* view = Open(square.file);
        QVERIFY(view);
        QVERIFY(m_Frame->Route().StateOf(cmd::Print).enabled);
        QVERIFY(m_Frame->Route().StateOf(cmd::PrintPreview).enabled);
        const QByteArray scene = pdf("scene.pdf", [&](QPrinter& p) { return view->Print(p); });
        QVERIFY(scene.startsWith("%PDF"));
        // A PDF names an embedded picture in a readable dictionary entry, so a plain byte search
        // finds it even when the pixels are compressed.
        QVERIFY(scene.contains("/Subtype /Image"));

        const std::string path = m_Dir.filePath("print.lp").toStdString();
        WriteFile(path, ChartLine(300));
        QVERIFY(m_Frame->OpenDocumentFile(QString::fromStdString(path)));
        auto* chart = qobject_cast<LpWindow*>(m_Frame->ActiveView());
        QVERIFY(chart);
        // Asked again because the active window is now the chart, and the answer depends on the
        // active window.
        QVERIFY(m_Frame->Route().StateOf(cmd::Print).enabled);
        const QByteArray lines = pdf("chart.pdf", [&](QPrinter& p) { return chart->Print(p); });
        QVERIFY(lines.startsWith("%PDF"));
        // Drawn as vectors, not as a picture of the window.
        QVERIFY(!lines.contains("/Subtype /Image"));
        QVERIFY(lines.size() > 1000);
    }

    void previewZoomsByItsButtons() {
        MipLayout layout;
        layout.width = layout.height = 8;
        // All 64 pixels hold the same value, so the colour check at the end does not depend on
        // which source pixel the scaling picks.
        layout.data.assign(64, 3);
        const std::string path = m_Dir.filePath("t.mip").toStdString();
        WriteFile(path, MakeMip(layout));
        CMip mip;
        mip.m_Loaded = mip.LoadFromPath(path);
        QVERIFY(!mip.m_Image.IsEmpty());
        MipPreviewDialog dialog(mip.m_Image);
        dialog.show();
        // Each step multiplies by 1.2, so three of them give 1.728.
        for (int i = 0; i < 3; ++i)
            dialog.ZoomIn();
        QVERIFY(std::abs(dialog.Model().Zoom() - 1.728) < 1e-12);
        QCOMPARE(dialog.Picture().size(), QSize(13, 13)); // trunc(8 x 1.728)
        dialog.ZoomOut();
        // A step out multiplies by 0.8 and does not divide by 1.2: 1.728 x 0.8 = 1.3824.
        QVERIFY(std::abs(dialog.Model().Zoom() - 1.3824) < 1e-12);
        QImage picture = dialog.Picture().Render();
        const QImage image = ImageOf(mip.m_Image);
        QCOMPARE(picture.pixelColor(5, 5), image.pixelColor(4, 4));
        QCOMPARE(dialog.Picture().accessibleName(), QString("Image preview"));
    }

    // Every hostile file the command-line tests use opens, draws and lets the window go.
    void hostileFilesOpenWithoutCrashOrHang() {
        namespace fs = std::filesystem;
        const auto start = std::chrono::steady_clock::now();
        int opened = 0;
        for (const char* root : {STRADEL_FUZZ_REGRESSIONS, STRADEL_FUZZ_SEEDS}) {
            for (const char* kind : {"model3do", "lp", "mip"}) {
                const fs::path dir = fs::path(root) / kind;
                // A root need not have a directory for each kind. The count at the end guards
                // against having found nothing at all.
                if (!fs::is_directory(dir))
                    continue;
                for (const auto& entry : fs::directory_iterator(dir)) {
                    // The frame chooses the document type by the extension, so the copy gets the
                    // one that belongs to its kind, whatever the source file is called: model3do
                    // becomes .3do, lp becomes .lp.
                    const std::string ext = std::string(kind) == "model3do" ? ".3do" : std::string(".") + kind;
                    const std::string copy = m_Dir.filePath("hostile").toStdString() + ext;
                    WriteFile(copy, ReadFileBytes(entry.path().string()));
                    if (ext == ".mip") {
                        CMip mip;
                        // The result is stored but not asserted: a file that fails to load must
                        // still give a dialog that can be shown and rendered.
                        mip.m_Loaded = mip.LoadFromPath(copy);
                        MipPreviewDialog dialog(mip.m_Image);
                        dialog.show();
                        dialog.Picture().Render();
                        ++opened;
                        continue;
                    }
                    // Even damaged contents have to open and leave an active view; a refusal fails
                    // the test and names the source file.
                    QVERIFY2(m_Frame->OpenDocumentFile(QString::fromStdString(copy)),
                             entry.path().c_str());
                    DocumentView* view = m_Frame->ActiveView();
                    QVERIFY(view);
                    if (auto* v3 = qobject_cast<View3doWindow*>(view)) {
                        // Points and their numbers are switched on so that their drawing code also
                        // meets the odd data.
                        v3->Model().Settings().showPoints = 1;
                        v3->Model().Settings().showPointNumbers = 1;
                        v3->Scene().grabFramebuffer();
                    } else if (auto* lp = qobject_cast<LpWindow*>(view)) {
                        lp->Chart().Render();
                    }
                    // Closed before the next round writes over the same copy. The short wait lets
                    // the event loop finish the closing.
                    view->parentWidget()->close();
                    QTest::qWait(1);
                    ++opened;
                }
            }
        }
        QVERIFY(opened > 5);
        // One limit for the whole run, measured with the steady clock so that a change of the
        // system time cannot disturb it.
        QVERIFY(std::chrono::steady_clock::now() - start < std::chrono::seconds(60));
    }
};

STRADEL_GL_TEST_MAIN(ViewsTest)
#include "ViewsTest.moc"
