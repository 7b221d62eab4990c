// The 3DO window on the scale-900 demo (about a million nodes), under a real X server:
// - rotating with the full scene on, frames per second against bare glDrawArrays of the
//   same triangles and lines in a GL widget of the same size (limit: ratio >= 0.8);
// - the first frame after opening the window on the read 3DO against one fast-path recording
//   plus one replay (limit: ratio <= 1.2), interleaved pairs;
// - a 1024 x 768 window at rest paints no frame over 2 s (limit: 0);
// - undo and redo of a point move and of a Replace X's over a few hundred points, to the
//   painted frame, against one replay of the recorded scene (limit: ratio <= 1.2).
// stradel-views-bench DEMO.dat; exits 1 when a limit is missed.
#include "MainWindow.h"
#include "foundations/Host.h"
#include "track/TrackDocument.h"
#include "track/TrackDocumentTypes.h"
#include "views/OpenViews.h"
#include "views/Scene3dWidget.h"
#include "views/View3doWindow.h"

#include "documents/PointEdits.h"
#include "draw/RecordedScene.h"
#include "model3do/C3do.h"
#include "view3d/LiveScene.h"
#include "view3d/SceneDraw.h"
#include "view3d/SceneKey.h"
#include "render/GlDevice3D.h"

#include <QApplication>
#include <QOpenGLFunctions>
#include <QOpenGLWidget>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

namespace {
using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The limit: the recording's triangles in one array draw, turned as the view turns.
class BareWidget : public QOpenGLWidget {
public:
    explicit BareWidget(const SceneRecording& r) {
        // The view draws the track's lines too (the road, walls, cameras): so does the limit.
        for (const auto& c : r.m_Commands) {
            if (c.kind != SceneRecording::Kind::Draw || c.mode == SceneRecording::Mode::Points)
                continue;
            Arrays& to = c.mode == SceneRecording::Mode::Triangles ? m_Triangles : m_Lines;
            for (int i = c.first; i < c.first + c.count; ++i)
                for (int k = 0; k < 3; ++k) {
                    to.pos.push_back(r.m_Positions[3 * i + k]);
                    to.col.push_back(r.m_Colours[3 * i + k]);
                }
        }
        QSurfaceFormat f = format();
        f.setProfile(QSurfaceFormat::CompatibilityProfile);
        f.setVersion(2, 1);
        f.setDepthBufferSize(24);
        f.setSamples(4);
        setFormat(f);
    }
    ViewCamera camera;
    int frames = 0;

protected:
    void paintGL() override {
        ++frames;
        GlResize(width() * devicePixelRatioF(), height() * devicePixelRatioF());
        GlBeginFrame(1, 1, 1);
        glPushMatrix();
        GlDevice3D device(width(), height());
        camera.ApplyView(device);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        for (auto [arrays, mode] : {std::pair{&m_Triangles, GL_TRIANGLES}, {&m_Lines, GL_LINES}}) {
            glVertexPointer(3, GL_FLOAT, 0, arrays->pos.data());
            glColorPointer(3, GL_UNSIGNED_BYTE, 0, arrays->col.data());
            glDrawArrays(mode, 0, static_cast<GLsizei>(arrays->pos.size() / 3));
        }
        glDisableClientState(GL_COLOR_ARRAY);
        glDisableClientState(GL_VERTEX_ARRAY);
        glPopMatrix();
    }

private:
    struct Arrays {
        std::vector<float> pos;
        std::vector<std::uint8_t> col;
    };
    Arrays m_Triangles, m_Lines;
};

template <class W> double Fps(W& widget, const std::function<void(int)>& step, int frames) {
    // Each frame is drawn and read back, on both sides alike.
    widget.grabFramebuffer();
    auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        step(i);
        widget.grabFramebuffer();
    }
    return frames / Seconds(start);
}
} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: views_bench DEMO.dat\n");
        return 2;
    }
    const std::string path = argv[1];
    QTemporaryDir dir;
    QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
    MainWindow frame(settings);
    RegisterTrackDocumentTypes(frame);
    RegisterViewDocumentTypes(frame);
    frame.resize(1400, 1000);
    frame.show();
    if (!QTest::qWaitForWindowExposed(&frame))
        qWarning("the frame was not shown in time");

    // The window's first frame, the 3DO read beforehand (as a track's member is before it is
    // explored), against what that frame needs: one recording of the walk and one replay of
    // it (drawn and read back, as the first frame is). Interleaved pairs: open, first frame,
    // one more frame (the replay), close; then a recording on its own.
    // The track opened as a user opens it, its node tree read: the window is one of the
    // track document's, on its main 3DO.
    struct : IMessages {
        void MessageBox(const std::string&) override {}
        bool AskYesNo(const std::string&, Question kind) override {
            return kind == Question::ReadTrackTree;
        }
    } answers;
    ScopedHost host(HostServices{&answers});
    if (!frame.OpenDocumentFile(QString::fromStdString(path)))
        return 2;
    auto* track = dynamic_cast<TrackDocument*>(frame.ActiveDocument());
    C3do* file = track ? dynamic_cast<C3do*>(track->Core().m_Main3do) : nullptr;
    if (!file || !file->m_Root)
        return 2;
    std::vector<double> firsts, needs;
    View3doWindow* view = nullptr;
    auto recordOnce = [&] {
        ViewSettings3d s;
        ViewCamera camera;
        SceneCaches caches;
        RecordedScene cache;
        auto t = Clock::now();
        cache.Update(SceneKey(s, camera, file, 0), false, [&](IDevice3D& d) {
            SceneContext ctx{d, s, camera, caches};
            DrawScene(ctx, file);
        });
        return Seconds(t);
    };
    const int pairs = 3;
    for (int i = 0; i <= pairs; ++i) {
        if (view) {
            view->parentWidget()->close(); // the track's plan window stays
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QTest::qWait(200);
        }
        // As a user opens it: the event loop paints the window, nothing reads it back.
        auto untilFrame = [&](std::int64_t frames) {
            while (view->Scene().FrameCount() <= frames)
                QApplication::processEvents(QEventLoop::AllEvents, 5);
        };
        auto t = Clock::now();
        view = qobject_cast<View3doWindow*>(Open3doWindow(frame, *file));
        if (!view)
            return 2;
        view->parentWidget()->showMaximized();
        view->Scene().setFixedSize(1024, 768);
        // The first frame at the window's final size: one drawn while the window was still
        // being placed does not count.
        untilFrame(view->Scene().FrameCount());
        const double first = Seconds(t);
        // Whatever the opening still asked for is painted before the replay is timed.
        QTest::qWait(300);
        const std::int64_t painted = view->Scene().FrameCount();
        t = Clock::now();
        view->Scene().update(); // the recording replayed
        untilFrame(painted);
        const double replay = Seconds(t);
        const double record = recordOnce();
        if (i == 0)
            continue; // warm-up
        firsts.push_back(first);
        needs.push_back(record + replay);
        std::printf("first frame %.3f s; recording %.3f s + replay %.3f s\n", first, record, replay);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    auto spread = [](const std::vector<double>& v, double m) {
        return 100 * (*std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end())) / m;
    };
    const double firstFrame = median(firsts), need = median(needs);
    const double firstRatio = firstFrame / need;

    // What the view's recording pays for knowing which node drew each run of vertices (what
    // an undo patches): its recording against the bare one above, interleaved pairs.
    std::vector<double> sourced, unsourced;
    for (int i = 0; i <= pairs; ++i) {
        const double plain = recordOnce();
        LiveScene live;
        ViewSettings3d s;
        ViewCamera camera;
        SceneCaches caches;
        const auto t = Clock::now();
        live.Update(s, camera, file, caches);
        const double withSources = Seconds(t);
        if (i == 0)
            continue;
        unsourced.push_back(plain);
        sourced.push_back(withSources);
    }

    // At rest.
    // Let the paints the opening asked for finish.
    for (auto n = view->Scene().FrameCount(), i = decltype(n)(0); i < 40; ++i) {
        QTest::qWait(300);
        if (view->Scene().FrameCount() == n)
            break;
        n = view->Scene().FrameCount();
    }
    const auto before = view->Scene().FrameCount();
    QTest::qWait(2000);
    const auto idleFrames = view->Scene().FrameCount() - before;

    // Undo and redo with the window open, to the painted frame (nothing read back), against
    // one replay of the recorded scene (an update, painted the same way). Interleaved pairs
    // after a warm-up; a point move and a Replace X's over a few hundred points.
    auto paintedAfter = [&](const std::function<void()>& act) {
        const std::int64_t painted = view->Scene().FrameCount();
        const auto t = Clock::now();
        act();
        while (view->Scene().FrameCount() <= painted)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        return Seconds(t);
    };
    // An old value whose 0.01 on either side holds the most points, up to a few hundred.
    std::vector<float> xs;
    for (const auto& p : file->m_Points)
        xs.push_back(static_cast<float>(p->m_X));
    std::sort(xs.begin(), xs.end());
    float sharedX = 0;
    std::size_t shared = 0;
    for (std::size_t i = 0, j = 0; i < xs.size(); ++i) {
        while (j < xs.size() && xs[j] <= xs[i] + 0.02f)
            ++j;
        if (j - i > shared && j - i <= 600)
            sharedX = xs[i] + 0.01f, shared = j - i;
    }
    struct UndoFigure {
        const char* name;
        std::vector<double> steps, replays;
        std::size_t points = 0;
        int recordings = 0, patches = 0; // over the undo and redo steps
        double done = 0; // the edit done, the first change since the recording
    };
    std::vector<UndoFigure> undoFigures(2);
    const int steps = 6; // undo, redo, undo, ... ; the first pair is the warm-up
    undoFigures[0].name = "point move";
    undoFigures[1].name = "Replace X's";
    bool undoOk = true;
    for (int kind = 0; kind < 2; ++kind) {
        UndoFigure& figure = undoFigures[kind];
        std::unique_ptr<CEdit> edit;
        if (kind == 0) {
            Point3D& p = *file->m_Points[file->m_Points.size() / 2];
            edit = std::make_unique<CPointMoveEdit>("Move Point", p, PositionOf(p),
                                                    PointXyz{p.m_X + 0.5, p.m_Y, p.m_Z});
            figure.points = 1;
        } else {
            auto replace = std::make_unique<CReplaceCoordinatesEdit>(*file, 0, sharedX, sharedX + 0.5f);
            figure.points = replace->Count();
            edit = std::move(replace);
        }
        // The first patch after a recording builds its index of which polygons use a point.
        figure.done = paintedAfter([&] { track->Core().Do(std::move(edit)); });
        const int recordsBefore = view->Scene().RecordCount();
        const int patchesBefore = view->Scene().PatchCount();
        QUndoStack& stack = track->UndoStack();
        for (int i = 0; i <= steps; ++i) {
            const double step = paintedAfter([&] {
                if (i % 2 == 0)
                    stack.undo();
                else
                    stack.redo();
            });
            const double replay = paintedAfter([&] { view->Scene().update(); });
            if (i == 0)
                continue;
            figure.steps.push_back(step);
            figure.replays.push_back(replay);
        }
        figure.recordings = view->Scene().RecordCount() - recordsBefore;
        figure.patches = view->Scene().PatchCount() - patchesBefore;
        // The last step was an undo: the file is as it was read.
    }

    // Rotating, full scene.
    View3doModel& model = view->Model();
    model.Execute(view3do::FullSceneWhileRotating);
    model.LeftButtonDown(500, 400, false, false);
    const int frames = 30;
    const int recordsBefore = view->Scene().RecordCount();
    const double viewFps = Fps(view->Scene(), [&](int i) { model.MouseMove(500 + i + 1, 400, false); }, frames);
    model.LeftButtonUp();
    std::printf("recordings while rotating: %d\n", view->Scene().RecordCount() - recordsBefore);

    BareWidget bare(view->Scene().Recording());
    bare.camera = model.Camera();
    bare.setFixedSize(1024, 768);
    bare.show();
    if (!QTest::qWaitForWindowExposed(&bare))
        qWarning("the bare window was not shown in time");
    const double bareFps = Fps(bare, [&](int) { bare.camera.m_RotY += 1; }, frames);
    const double fpsRatio = viewFps / bareFps;
    std::printf("recordings %d, bare frames %d, bare vertices %zu\n", view->Scene().RecordCount(), bare.frames, view->Scene().Recording().m_Positions.size() / 3);

    std::printf("vertices in the recording:    %d\n", view->Scene().Recording().VertexCount());
    std::printf("rotation, full scene:         %.1f fps; bare glDrawArrays %.1f fps; ratio %.2f (limit >= 0.8)\n",
                viewFps, bareFps, fpsRatio);
    std::printf("first frame:                  %.3f s (spread %.0f%%); recording + replay %.3f s (spread "
                "%.0f%%); ratio %.2f (limit <= 1.2)\n",
                firstFrame, spread(firsts, firstFrame), need, spread(needs, need), firstRatio);
    std::printf("recording with its sources:   %.3f s (spread %.0f%%); bare %.3f s (spread %.0f%%); "
                "ratio %.3f\n",
                median(sourced), spread(sourced, median(sourced)), median(unsourced),
                spread(unsourced, median(unsourced)), median(sourced) / median(unsourced));
    std::printf("frames at rest over 2 s:      %lld (limit 0)\n", static_cast<long long>(idleFrames));
    for (const UndoFigure& f : undoFigures) {
        const double step = median(f.steps), replay = median(f.replays);
        std::printf("undo/redo, %s (%zu point%s): %.3f s (spread %.0f%%); one replay %.3f s "
                    "(spread %.0f%%); ratio %.2f (limit <= 1.2)\n",
                    f.name, f.points, f.points == 1 ? "" : "s", step, spread(f.steps, step),
                    replay, spread(f.replays, replay), step / replay);
        std::printf("  over its %d steps: %d recordings, %d patched in place; the edit done "
                    "first: %.3f s\n",
                    steps + 1, f.recordings, f.patches, f.done);
        undoOk = undoOk && step / replay <= 1.2;
    }
    return fpsRatio >= 0.8 && firstRatio <= 1.2 && idleFrames == 0 && undoOk ? 0 : 1;
}
