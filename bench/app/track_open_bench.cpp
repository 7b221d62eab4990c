// Opening a track (the scale-900 demo) in the editor to its first painted 2D view, with its
// node tree read, against `stradel stats` on the same file, which reads the tree too. Limit:
// 1.3. Both sides warm, interleaved, medians with spreads and the pairs' own ratios; once with
// the editor opening in this process again and again, once as the first open of a fresh editor
// process each time (from making the frame; Qt's own start-up left out). Under xvfb-run, or
// offscreen when there is no display.
//   track_open_bench DEMO.dat PATH/TO/stradel
#include "AppBench.h"
#include "MainWindow.h"
#include "foundations/Host.h"
#include "documents/DatDocument.h"
#include "model3do/C3do.h"
#include "track/TrackDocument.h"
#include "track/TrackDocumentTypes.h"
#include "track/TrackPlanWindow.h"

#include <QApplication>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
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

double Stats(const QString& tool, const QString& path) {
    Clock::time_point start = Clock::now();
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(tool, {"stats", path});
    p.waitForFinished(-1);
    p.readAllStandardOutput();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: track_open_bench DEMO.dat STRADEL\n");
        return 2;
    }
    QString path = argv[1], tool = argv[2];
    if (argc > 3 && QByteArray(argv[3]) == "--fresh") {
        // One side of the fresh-process figure: the frame made, the track opened, first paint.
        const double s = Editor(path);
        std::printf("%.6f\n", s);
        std::fflush(stdout);
        std::_Exit(s < 0 ? 2 : 0);
    }
    if (Editor(path) < 0)
        return 2;
    Stats(tool, path);
    // A fresh editor process, its first open (the allocator has no pages of an earlier read to
    // give back), as stats's read is its first; Qt's start-up is left out.
    auto fresh = [&] {
        QProcess p;
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p.start(QString::fromLocal8Bit(argv[0]), {path, tool, "--fresh"});
        p.waitForFinished(-1);
        const QByteArray out = p.readAllStandardOutput().trimmed();
        return p.exitCode() == 0 ? out.split('\n').last().toDouble() : -1.0;
    };
    if (fresh() < 0)
        return 2;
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
    const double first =
        report("the same in a fresh editor process (Qt's start-up left out):", freshEditor, freshStats);
    return inProcess <= 1.3 && first <= 1.3 ? 0 : 1;
}
