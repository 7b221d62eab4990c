// 100,000 log lines into the editor's output panel: the time per line of the last tenth against
// the first tenth must stay within 1.5 (each flush appends; nothing rewrites the whole text).
// Also prints the heap the lines hold, per line (the core's copy of the log included).
#include "MainWindow.h"
#include "OutputPanel.h"
#include "foundations/Log.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <malloc.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int lines = argc > 1 ? std::atoi(argv[1]) : 100000;
    QTemporaryDir dir;
    QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
    MainWindow window(settings);
    window.resize(1024, 720);
    window.show();
    QApplication::processEvents();
    std::size_t heapBefore = mallinfo2().uordblks;
    using Clock = std::chrono::steady_clock;
    int tenth = lines / 10;
    double first = 0, last = 0;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < lines; ++i) {
        if (i == tenth || i == lines - tenth) {
            double s = std::chrono::duration<double>(Clock::now() - start).count();
            if (i == tenth)
                first = s;
            if (i == lines - tenth)
                last = -s;
        }
        // As a reader logs: a name, a text without a line end, then the end.
        LogOut() << "track" << i << ".3do loading.....";
        LogErr() << "done" << std::endl;
        if (i % 100 == 0)
            QApplication::processEvents(); // the panel repaints as during a long operation
    }
    last += std::chrono::duration<double>(Clock::now() - start).count();
    QApplication::processEvents();
    double heapPerLine = (static_cast<double>(mallinfo2().uordblks) - heapBefore) / lines;
    double ratio = last / first;
    std::printf("output panel: %d lines, first tenth %.3f s (%.2f us/line), last tenth %.3f s "
                "(%.2f us/line)\n", lines, first, first / tenth * 1e6, last, last / tenth * 1e6);
    std::printf("heap held: %.0f bytes per line\n", heapPerLine);
    std::printf("ratio last/first %.2f (limit 1.5): %s\n", ratio, ratio <= 1.5 ? "ok" : "TOO SLOW");
    return ratio <= 1.5 ? 0 : 1;
}
