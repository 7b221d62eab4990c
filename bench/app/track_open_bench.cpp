// Opening a track (the scale-900 demo) in the editor to its first painted 2D view, with its
// node tree read, against `stradel stats` on the same file, which reads the tree too. Limit:
// 1.3. Both sides warm, interleaved, medians with spreads and the pairs' own ratios; once with
// the editor opening in this process again and again (from making the frame), once as a fresh
// editor process started as `stradel-editor --open DEMO.dat` is, with new settings, timed from
// starting the process to the first paint, as `stats` is timed from starting it to its end.
// Under xvfb-run, or offscreen when there is no display.
//   track_open_bench DEMO.dat PATH/TO/stradel
#include "AppBench.h"
#include "EditorMain.h"
#include "MainWindow.h"
#include "foundations/Host.h"
#include "documents/DatDocument.h"
#include "model3do/C3do.h"
#include "track/TrackDocument.h"
#include "track/TrackDocumentTypes.h"
#include "track/TrackPlanWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

double Editor(const QString& path) {
    QTemporaryDir dir;
    QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
    Clock::time_point start = Clock::now();
    MainWindow window(settings);
    RegisterTrackDocumentTypes(window);
    ReadTreeAnswers answers;
    ScopedHost host(HostServices{&answers});
    window.resize(1024, 720);
    window.show();
    if (!window.OpenDocumentFile(path))
        return -1;
    auto* view = dynamic_cast<TrackPlanWindow*>(window.ActiveView());
    PaintWatch paint;
    view->Area().viewport()->installEventFilter(&paint);
    while (!paint.painted)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    double s = std::chrono::duration<double>(Clock::now() - start).count();
    view->Area().viewport()->removeEventFilter(&paint);
    // Equal work: the main 3DO's node tree was read, as stats reads it.
    auto* track = dynamic_cast<TrackDocument*>(window.ActiveDocument());
    auto* main3do = track ? dynamic_cast<C3do*>(track->Core().m_Main3do) : nullptr;
    if (!main3do || !main3do->m_Root) {
        std::fprintf(stderr, "the node tree was not read\n");
        return -1;
    }
    return s;
}

// Times the whole life of the process, its start included. The wait has no time limit, and the
// tool's output is read and dropped.
double Stats(const QString& tool, const QString& path) {
    Clock::time_point start = Clock::now();
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(tool, {"stats", path});
    p.waitForFinished(-1);
    p.readAllStandardOutput();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Now() {
    // The monotonic clock, which parent and child read alike.
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// One side of the fresh-process figure: the editor's own start with `--open DEMO.dat`, the
// node-tree question answered yes. Prints when its start began, when the frame was shown, when
// the open returned and when the 2D view's first paint was done, then ends at once.
int FreshOpen(const char* program, const char* path) {
    std::printf("main %.6f\n", Now());
    static std::unique_ptr<ReadTreeAnswers> answers;
    static std::unique_ptr<ScopedHost> host;
    static PaintWatch paint;
    EditorStartHooks hooks;
    hooks.framed = [](MainWindow&) {
        std::printf("framed %.6f\n", Now());
        answers = std::make_unique<ReadTreeAnswers>();
        host = std::make_unique<ScopedHost>(HostServices{answers.get()});
    };
    hooks.opened = [](MainWindow& window) {
        std::printf("opened %.6f\n", Now());
        auto* view = dynamic_cast<TrackPlanWindow*>(window.ActiveView());
        auto* track = dynamic_cast<TrackDocument*>(window.ActiveDocument());
        auto* main3do = track ? dynamic_cast<C3do*>(track->Core().m_Main3do) : nullptr;
        // Equal work: the main 3DO's node tree was read, as stats reads it.
        if (!view || !main3do || !main3do->m_Root) {
            std::fprintf(stderr, "the track did not open with its node tree\n");
            std::_Exit(2);
        }
        // The filter sees the paint before the view draws: the time is taken once it is done,
        // in whichever event loop runs then.
        paint.then = [] {
            QTimer::singleShot(0, [] {
                std::printf("painted %.6f\n", Now());
                std::fflush(stdout);
                std::_Exit(0);
            });
        };
        view->Area().viewport()->installEventFilter(&paint);
    };
    std::string open = "--open";
    char* args[] = {const_cast<char*>(program), open.data(), const_cast<char*>(path), nullptr};
    EditorMain(3, args, hooks);
    return 2;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 3) {
        std::fprintf(stderr, "usage: track_open_bench DEMO.dat STRADEL\n");
        return 2;
    }
    if (argc > 3 && std::string(argv[3]) == "--fresh")
        return FreshOpen(argv[0], argv[1]);
    QApplication app(argc, argv);
    QString path = argv[1], tool = argv[2];
    if (Editor(path) < 0)
        return 2;
    Stats(tool, path);
    // A fresh editor process, its first open (the allocator has no pages of an earlier read to
    // give back), as stats's read is its first; Qt's start-up is left out.
    // A fresh editor process, as a user starts it to open the track: new settings (the tip of
    // the day on, no recovery copies), from starting the process to its first paint. Where its
    // time went is kept too: to its main(), to the frame shown, to the open's return.
    struct Steps {
        std::vector<double> main, framed, opened;
    } steps;
    auto fresh = [&] {
        QTemporaryDir home;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
            const QString dir = home.filePath(name);
            QDir().mkpath(dir);
            QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            env.insert(name, dir);
        }
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        const double start = Now();
        p.start(QString::fromLocal8Bit(argv[0]), {path, tool, "--fresh"});
        p.waitForFinished(-1);
        std::map<QByteArray, double> at;
        for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
            if (QList<QByteArray> f = line.split(' '); f.size() == 2)
                at[f[0]] = f[1].toDouble() - start;
        if (p.exitCode() != 0 || !at.count("painted"))
            return -1.0;
        steps.main.push_back(at["main"]);
        steps.framed.push_back(at["framed"]);
        steps.opened.push_back(at["opened"]);
        return at["painted"];
    };
    if (fresh() < 0)
        return 2;
    steps = {};
    // Seven pairs of each; the side that goes first alternates, so that neither always finds
    // the pages the other just gave back (the machine's memory state moves these figures most).
    constexpr int kPairs = 7;
    std::vector<double> editor, stats, freshEditor, freshStats;
    for (int i = 0; i < kPairs; ++i) {
        const bool editorFirst = i % 2 == 0;
        if (!editorFirst)
            stats.push_back(Stats(tool, path));
        editor.push_back(Editor(path));
        if (editor.back() < 0)
            return 2;
        if (editorFirst)
            stats.push_back(Stats(tool, path));
        if (!editorFirst)
            freshStats.push_back(Stats(tool, path));
        freshEditor.push_back(fresh());
        if (freshEditor.back() < 0)
            return 2;
        if (editorFirst)
            freshStats.push_back(Stats(tool, path));
    }
    auto report = [](const char* what, const std::vector<double>& a, const std::vector<double>& b) {
        auto spread = [](const std::vector<double>& v, double median) {
            return 100 * (*std::max_element(v.begin(), v.end()) - *std::min_element(v.begin(), v.end())) /
                   median;
        };
        std::vector<double> pairs;
        for (std::size_t i = 0; i < a.size(); ++i)
            pairs.push_back(a[i] / b[i]);
        const double ma = Median(a), mb = Median(b);
        std::printf("%s %.3f s (spread %.0f%%), stradel stats %.3f s (spread %.0f%%); ratio %.2f "
                    "(limit 1.3); pair by pair %.2f to %.2f, median %.2f\n",
                    what, ma, spread(a, ma), mb, spread(b, mb), ma / mb,
                    *std::min_element(pairs.begin(), pairs.end()),
                    *std::max_element(pairs.begin(), pairs.end()), Median(pairs));
        return ma / mb;
    };
    const double inProcess = report("open with the node tree to first paint", editor, stats);
    const double first = report("the same, a fresh editor process from its start:", freshEditor, freshStats);
    std::printf("  the fresh process's medians: its main() at %.3f s, the frame shown at %.3f s, the "
                "open returned at %.3f s, painted at %.3f s\n",
                Median(steps.main), Median(steps.framed), Median(steps.opened), Median(freshEditor));
    return inProcess <= 1.3 && first <= 1.3 ? 0 : 1;
}
