#include "MainWindow.h"

#include "documents/TipOfTheDay.h"
#include "track/TrackDocumentTypes.h"
#ifdef STRADEL_HAVE_VIEWS
#include "views/OpenViews.h"
#endif

#include <QApplication>
#include <QSettings>
#include <QTimer>

// stradel-editor [--recent FILE] [--open FILE...]
// Opens nothing at start, except the files after --open. --recent puts a file at the top of
// the recent-file list.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName("StradelSoftware");
    QApplication::setApplicationName("Ravola Stradel");
    QApplication::setApplicationVersion(STRADEL_VERSION);
    QApplication::setDesktopFileName("stradel-editor");

    QStringList toOpen, recent;
    const QStringList args = QApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == "--open") {
            toOpen = args.mid(i + 1);
            break;
        }
        if (args[i] == "--recent" && i + 1 < args.size())
            recent << args[++i];
    }

    QSettings settings;
    MainWindow window(settings);
    RegisterTrackDocumentTypes(window);
#ifdef STRADEL_HAVE_VIEWS
    RegisterViewDocumentTypes(window);
#endif
    for (const QString& path : recent)
        window.AddRecentFile(path);
    window.show();
    // Unsaved changes a crash left, before anything else opens.
    window.OfferRecovery();
    for (const QString& path : toOpen)
        window.OpenDocumentFile(path);
    // Once the frame has painted.
    if (TipOfTheDay::ShowAtStartup(window.Profile()))
        QTimer::singleShot(0, &window, &MainWindow::ShowTipOfTheDay);
    return app.exec();
}
