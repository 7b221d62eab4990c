// Opening a track (the scale-900 demo) in the editor to its first painted 2D view, against
// `stradel stats` on the same file. Limit: 1.3. Both sides warm, interleaved, medians.
//   track_open_bench DEMO.dat PATH/TO/stradel
#include "MainWindow.h"
#include "foundations/Host.h"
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

// The node-tree question answered as the recommendation says: no.
class Answers : public IMessages {
public:
    void MessageBox(const std::string&) override {}
    bool AskYesNo(const std::string&, Question) override { return false; }
};

// The filter sees the event before the widget does, but the widget then paints inside the same
// event pass. A caller that tests the flag after processEvents returns therefore knows that
// painting has ended.
class FirstPaint : public QObject {
public:
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            painted = true;
        // False passes the event on; true would swallow it and the view would never draw.
        return false;
    }
};

// Returns the seconds from building the main window to the end of its first paint, or -1 when the
// file does not open. The settings live in a new temporary folder, so no run inherits state from
// another.
double Editor(const QString& path) {
    QTemporaryDir dir;
    QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
    Clock::time_point start = Clock::now();
    MainWindow window(settings);
    RegisterTrackDocumentTypes(window);
    Answers answers;
    // Installed before the file is opened, so that a question asked while opening meets Answers
    // and no dialog blocks the run. The host is declared after answers and so is destroyed first.
    ScopedHost host(HostServices{&answers});
    window.resize(1024, 720);
    window.show();
    if (!window.OpenDocumentFile(path))
        return -1;
    auto* view = dynamic_cast<TrackPlanWindow*>(window.ActiveView());
    FirstPaint paint;
    view->Area().viewport()->installEventFilter(&paint);
    while (!paint.painted)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    double s = std::chrono::duration<double>(Clock::now() - start).count();
    view->Area().viewport()->removeEventFilter(&paint);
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

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: track_open_bench DEMO.dat STRADEL\n");
        return 2;
    }
    QString path = argv[1], tool = argv[2];
    // This first pair of runs only warms both sides, and it also proves that the file opens before
    // anything is measured.
    if (Editor(path) < 0)
        return 2;
    Stats(tool, path);
    std::vector<double> editor, stats;
    for (int i = 0; i < 3; ++i) {
        editor.push_back(Editor(path));
        stats.push_back(Stats(tool, path));
    }
    double e = Median(editor), s = Median(stats);
    std::printf("open to first paint %.3f s (%.3f-%.3f), stradel stats %.3f s (%.3f-%.3f); "
                "ratio %.2f (limit 1.3)\n",
                e, *std::min_element(editor.begin(), editor.end()),
                *std::max_element(editor.begin(), editor.end()), s,
                *std::min_element(stats.begin(), stats.end()),
                *std::max_element(stats.begin(), stats.end()), e / s);
    return e / s <= 1.3 ? 0 : 1;
}
