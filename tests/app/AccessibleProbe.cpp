// The windows whose labels a screen reader must hear, shown for the accessibility test
// (tests/app/accessible_names.py), which reads them through AT-SPI. Prints "ready" once shown;
// then each line on standard input is a status message, until "quit".
#include "Dialogs.h"
#include "MainWindow.h"
#include "dialogs/ValueDialogBox.h"
#include "documents/Edit.h"
#include "documents/PointsEditor.h"
#include "foundations/Profile.h"
#include "foundations/ValueDialogs.h"
#include "model3do/Tables.h"

#include <QApplication>
#include <QFile>
#include <QSettings>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <iostream>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("stradel-accessible-probe");
    // Declared before the settings stored in it, so it is destroyed, and its files removed, after
    // them.
    QTemporaryDir dir;
    QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
    MainWindow main(settings);
    main.setWindowTitle("Probe main window");
    main.show();

    QFile tips(dir.filePath("tips.txt"));
    if (!tips.open(QIODevice::WriteOnly))
        return 2;
    tips.write("The tip a reader must hear\n");
    tips.close();
    MemoryProfile profile;
    TipDialog tip(profile, tips.fileName());
    // show() returns at once, where exec() would wait here for the dialog to close; the windows
    // must stand open together.
    tip.show();
    AboutDialog about;
    about.show();
    CEditOneVar values;
    values.m_Description = "The description a reader must hear";
    ValueDialogBox box(values);
    box.show();
    CEditableDocument document;
    Point3D point(nullptr, 4711);
    CPtsEdit points(document, point);
    ValueDialogBox pointsBox(points);
    pointsBox.show();

    // Input is read from within the event loop, so the windows go on answering accessibility
    // requests between lines.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        // The end of the input quits as well, so closing the pipe ends the probe.
        if (!std::getline(std::cin, line) || line == "quit") {
            QApplication::quit();
            return;
        }
        main.SetStatusText(QString::fromStdString(line));
        std::printf("shown %s\n", line.c_str());
        // Output into a pipe is buffered in blocks; without the flush the reader could wait for
        // this line in vain.
        std::fflush(stdout);
    });
    // The timer fires only once exec() is running, so "ready" also tells that events are being
    // handled.
    QTimer::singleShot(300, [] {
        std::printf("ready\n");
        std::fflush(stdout);
    });
    return app.exec();
}
