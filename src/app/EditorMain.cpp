/*
 * Runs the editor from its arguments to the end of the event loop. Help, version and bad arguments
 * return early; otherwise the thread settings come first, then QApplication, the frame and its
 * document types. The frame is shown, recovery is offered, and only then do the files of the
 * command line open, with one hook before that step and one after it. The result is 2 for a bad
 * command line, 1 without painter threads, else 0 or what the event loop returns.
 */
#include "EditorMain.h"

#include "AfterFirstPaint.h"
#include "CommandLine.h"
#include "MainWindow.h"
#include "OutOfMemory.h"
#include "PainterThreads.h"

#include "documents/TipOfTheDay.h"
#include "render/GlThreads.h"
#include "track/TrackDocumentTypes.h"
#ifdef STRADEL_HAVE_VIEWS
#include "views/OpenViews.h"
#endif

#include <QApplication>
#include <QSettings>
#include <QThreadPool>
#include <iostream>

int EditorMain(int argc, char** argv, const EditorStartHooks& hooks) {
    // The first argument is the program's name, so parsing starts after it.
    EditorCommandLine line = ParseEditorCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
    case EditorCommandLine::Action::Help:
        PrintEditorHelp(std::cout);
        return 0;
    case EditorCommandLine::Action::Version:
        PrintEditorVersion(std::cout);
        return 0;
    case EditorCommandLine::Action::Error:
        std::cerr << "stradel-editor: " << line.error << "\nRun with --help for more information.\n";
        return 2;
    case EditorCommandLine::Action::Run:
        break;
    }
    KeepGlOnOneThreadUnderMemoryLimit();
    SmallThreadStacksUnderMemoryLimit();
    // Before anything draws: a drawing must never wait for a thread made later.
    const PainterThreads painterThreads = ReadyPainterThreads(*QThreadPool::globalInstance());
    if (painterThreads.started == 0) {
        std::cerr << NoPainterThreadsMessage(painterThreads) << '\n';
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setOrganizationName("StradelSoftware");
    QApplication::setApplicationName("Ravola Stradel");
    QApplication::setApplicationVersion(STRADEL_VERSION);
    QApplication::setDesktopFileName("stradel-editor");

    QStringList toOpen, recent;
    for (const std::string& path : line.open)
        toOpen << QString::fromLocal8Bit(path.c_str());
    for (const std::string& path : line.recent)
        recent << QString::fromLocal8Bit(path.c_str());

    QSettings settings;
    // The window keeps a reference to settings, which is declared first and so outlives it.
    MainWindow window(settings);
    // The types must be registered before files are opened, since a path is matched against
    // registered types only.
    RegisterTrackDocumentTypes(window);
#ifdef STRADEL_HAVE_VIEWS
    RegisterViewDocumentTypes(window);
#endif
    for (const QString& path : recent)
        window.AddRecentFile(path);
    window.show();
    // Unsaved changes a crash left, before anything else opens.
    window.OfferRecovery();
    if (hooks.framed)
        hooks.framed(window);
    for (const QString& path : toOpen)
        window.OpenDocumentFile(path);
    if (hooks.opened)
        hooks.opened(window);
    // Once what opened (else the frame) has been painted.
    if (TipOfTheDay::ShowAtStartup(window.Profile())) {
        QWidget* shown = window.ActiveView();
        // The lambda may hold the window by reference because the window lives until app.exec()
        // has returned.
        AfterFirstPaint(shown ? *shown : static_cast<QWidget&>(window),
                        [&window] { window.ShowTipOfTheDay(); });
    }
    return app.exec();
}
