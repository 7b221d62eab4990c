// One side of bench/app/tree_expand_all.py: opens a lone 3DO in the editor's tree panel (as
// File > Open does, without its 3D window), or a track (its node tree read) and the item of
// the member named on the command line; selects the file's item, presses `*` and waits for the
// tree's next paint. Prints "expand SECONDS ITEMS_BEFORE ITEMS_AFTER KIB_BEFORE" (the resident
// memory just before `*`: the editor with the file open); the script takes the process's peak
// memory from the system. With FILTER, then types it into the tree's filter
// box and presses F3, to the next paint: "filter SECONDS MATCHES" (every item expanded is
// searched and every row the view knows is hidden or kept: the filter's worst case). With
// --steps, before the filter, "step NAME SECONDS" for each of TimeSteps's actions.
//   tree_expand_all_bench [--steps] FILE.3do [FILTER]
//   tree_expand_all_bench [--steps] DEMO.dat MEMBER [FILTER]
#include "AppBench.h"
#include "MainWindow.h"
#include "foundations/Host.h"
#include "track/QtTreePanel.h"
#include "track/TrackContext.h"
#include "track/TrackDocumentTypes.h"
#include "track/TreeFilterBar.h"

#include "documents/Document3do.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTreeView>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>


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

// Seconds from `act` to the next paint of the tree (-1 when none comes within a minute: the
// action changed nothing on screen).
template <typename Act> double ToNextPaint(QTreeView& tree, Act act) {
    PaintWatch paint;
    tree.viewport()->installEventFilter(&paint);
    const Clock::time_point start = Clock::now();
    act();
    while (!paint.painted && Clock::now() - start < std::chrono::minutes(1))
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    tree.viewport()->removeEventFilter(&paint);
    return paint.painted ? std::chrono::duration<double>(Clock::now() - start).count() : -1;
}

void Press(QWidget& to, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&to, &release);
}

void Click(QTreeView& tree, const QPoint& at) {
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent e(type, at, tree.viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
        QApplication::sendEvent(tree.viewport(), &e);
    }
}

// What a user does next on the expanded tree, each to the tree's next paint.
void TimeSteps(QtTreePanel& panel, TreeItem file) {
    QTreeView& tree = panel.View();
    const QModelIndex top = panel.IndexOf(file);
    const auto step = [&](const char* name, auto act) {
        std::printf("step %s %.4f\n", name, ToNextPaint(tree, act));
        std::fflush(stdout);
    };
    step("down", [&] { Press(tree, Qt::Key_Down); });
    step("click", [&] {
        const QRect row = tree.visualRect(tree.indexAt(QPoint(4, tree.viewport()->height() / 2)));
        Click(tree, row.center());
    });
    step("page-down", [&] { Press(tree, Qt::Key_PageDown); });
    step("end", [&] { Press(tree, Qt::Key_End); });
    step("scroll-bar-middle", [&] {
        tree.verticalScrollBar()->setValue(tree.verticalScrollBar()->maximum() / 2);
    });
    step("home", [&] { Press(tree, Qt::Key_Home); });
    tree.setCurrentIndex(top);
    QApplication::processEvents();
    step("collapse", [&] { Press(tree, Qt::Key_Minus, "-"); });
    step("expand-again", [&] { Press(tree, Qt::Key_Plus, "+"); });
    step("collapse-again", [&] { Press(tree, Qt::Key_Minus, "-"); });
    step("star-again", [&] { Press(tree, Qt::Key_Asterisk, "*"); });
}
} // namespace

int main(int argc, char** argv) {
    // --steps: after `*`, time what a user does next (see TimeSteps).
    std::vector<char*> args(argv, argv + argc);
    const bool steps = std::erase_if(args, [](const char* a) { return std::string(a) == "--steps"; });
    argc = static_cast<int>(args.size());
    argv = args.data();
    const std::string path = argc > 1 ? argv[1] : "";
    const bool lone = path.size() > 4 && path.substr(path.size() - 4) == ".3do";
    if (argc < (lone ? 2 : 3)) {
        std::fprintf(stderr, "usage: tree_expand_all_bench [--steps] FILE.3do [FILTER]\n"
                             "       tree_expand_all_bench [--steps] DEMO.dat MEMBER [FILTER]\n");
        return 2;
    }
    const int filterArg = lone ? 2 : 3;
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
    MainWindow window(settings);
    RegisterTrackDocumentTypes(window);
    ReadTreeAnswers answers;
    ScopedHost host(HostServices{&answers});
    window.resize(1024, 720);
    window.show();
    auto& context = dynamic_cast<TrackContext&>(window.Tree());
    QtTreePanel& panel = context.Panel();
    std::unique_ptr<CMy3DOEditorDoc> model;
    TreeItem member = kNoItem;
    if (lone) {
        // The lone file's document, listed at the top of the tree; its 3D window is not the
        // panel's work, so it is not opened.
        model = std::make_unique<CMy3DOEditorDoc>(panel);
        if (!model->OnOpenDocument(path))
            return 2;
        member = panel.GetChildItem(panel.GetRootItem());
    } else {
        if (!window.OpenDocumentFile(QString::fromLocal8Bit(argv[1])))
            return 2;
        member = FindText(panel, panel.GetRootItem(), argv[2]);
    }
    if (!member) {
        std::fprintf(stderr, "no item for %s\n", argv[lone ? 1 : 2]);
        return 2;
    }
    QTreeView& tree = panel.View();
    tree.setFocus();
    tree.setCurrentIndex(panel.IndexOf(member));
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    const std::size_t before = panel.ItemCount();
    const long residentBefore = ResidentKib();
    const double s = ToNextPaint(tree, [&] { Press(tree, Qt::Key_Asterisk, "*"); });
    std::printf("expand %.4f %zu %zu %ld\n", s, before, panel.ItemCount(), residentBefore);
    std::fflush(stdout);
    if (steps)
        TimeSteps(panel, member);
    if (argc > filterArg) {
        TreeFilterBar& box = context.Filter();
        const double f = ToNextPaint(tree, [&] {
            box.setText(QString::fromLocal8Bit(argv[filterArg]));
            Press(box, Qt::Key_F3);
        });
        std::printf("filter %.4f %zu\n", f, box.Matches().All().size());
        std::fflush(stdout);
    }
    // The figures are out: the rest of the process's life is not measured.
    std::_Exit(0);
}
