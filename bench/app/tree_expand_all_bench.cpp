// One side of bench/app/tree_expand_all.py: opens a track in the editor (its node tree read),
// selects the item of the member named on the command line, presses `*` and waits for the
// tree's next paint. Prints "expand SECONDS ITEMS_BEFORE ITEMS_AFTER KIB_BEFORE" (the resident
// memory just before `*`: the editor with the track open); the script takes the process's peak
// memory from the system. With FILTER, then types it into the tree's filter
// box and presses F3, to the next paint: "filter SECONDS MATCHES" (every item expanded is
// searched and every row the view knows is hidden or kept: the filter's worst case).
//   tree_expand_all_bench DEMO.dat MEMBER [FILTER]
#include "AppBench.h"
#include "MainWindow.h"
#include "foundations/Host.h"
#include "track/QtTreePanel.h"
#include "track/TrackContext.h"
#include "track/TrackDocument.h"
#include "track/TrackDocumentTypes.h"
#include "track/TreeFilterBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>


namespace {
using Clock = std::chrono::steady_clock;

TreeItem FindText(QtTreePanel& panel, TreeItem from, const std::string& text) {
    // Breadth first over what is there now; the members sit three levels down.
    std::vector<TreeItem> level{from};
    for (int depth = 0; depth < 4 && !level.empty(); ++depth) {
        std::vector<TreeItem> next;
        for (TreeItem item : level)
            for (TreeItem c = panel.GetChildItem(item); c; c = panel.GetNextSiblingItem(c)) {
                if (panel.GetItemText(c) == text)
                    return c;
                next.push_back(c);
            }
        level.swap(next);
    }
    return kNoItem;
}

long ResidentKib() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: tree_expand_all_bench DEMO.dat MEMBER\n");
        return 2;
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
    MainWindow window(settings);
    RegisterTrackDocumentTypes(window);
    ReadTreeAnswers answers;
    ScopedHost host(HostServices{&answers});
    window.resize(1024, 720);
    window.show();
    if (!window.OpenDocumentFile(QString::fromLocal8Bit(argv[1])))
        return 2;
    auto* track = dynamic_cast<TrackDocument*>(window.ActiveDocument());
    if (!track)
        return 2;
    QtTreePanel& panel = track->Context().Panel();
    TreeItem member = FindText(panel, panel.GetRootItem(), argv[2]);
    if (!member) {
        std::fprintf(stderr, "no item %s\n", argv[2]);
        return 2;
    }
    QTreeView& tree = panel.View();
    tree.setFocus();
    tree.setCurrentIndex(panel.IndexOf(member));
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const std::size_t before = panel.ItemCount();
    const long residentBefore = ResidentKib();
    PaintWatch paint;
    tree.viewport()->installEventFilter(&paint);
    Clock::time_point start = Clock::now();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Asterisk, Qt::NoModifier, "*");
    QApplication::sendEvent(&tree, &press);
    while (!paint.painted)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    const double s = std::chrono::duration<double>(Clock::now() - start).count();
    tree.viewport()->removeEventFilter(&paint);
    std::printf("expand %.4f %zu %zu %ld\n", s, before, panel.ItemCount(), residentBefore);
    std::fflush(stdout);
    if (argc > 3) {
        TreeFilterBar& box = track->Context().Filter();
        paint.painted = false;
        tree.viewport()->installEventFilter(&paint);
        start = Clock::now();
        box.setText(QString::fromLocal8Bit(argv[3]));
        QKeyEvent f3(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
        QApplication::sendEvent(&box, &f3);
        while (!paint.painted)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        const double f = std::chrono::duration<double>(Clock::now() - start).count();
        std::printf("filter %.4f %zu\n", f, box.Matches().All().size());
        std::fflush(stdout);
    }
    // The figures are out: the rest of the process's life is not measured.
    std::_Exit(0);
}
