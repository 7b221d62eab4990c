#pragma once
// The editor's frame as the whole-window tests make it: the track and view types registered,
// the questions answered by a RecordingHost (the track's node tree not read), shown at a fixed
// size; and what those tests ask of it.

#include "MainWindow.h"
#include "archive/Dat.h"
#include "documents/Commands.h"
#include "model3do/C3do.h"
#include "support/Fixtures.h"
#include "track/TrackDocument.h"
#include "track/TrackDocumentTypes.h"
#include "views/OpenViews.h"
#include "views/View3doWindow.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSettings>

#include <memory>

struct EditorFrame {
    explicit EditorFrame(const QString& settingsPath)
        : settings(settingsPath, QSettings::IniFormat),
          window(std::make_unique<MainWindow>(settings)) {
        RegisterTrackDocumentTypes(*window);
        RegisterViewDocumentTypes(*window);
        host.readTrackTree = false;
        window->resize(1000, 760);
        window->show();
    }
    QMdiArea& Area() const { return *window->findChild<QMdiArea*>(); }
    QList<QMdiSubWindow*> Windows() const { return Area().subWindowList(); }
    void Activate(QMdiSubWindow* w) { Area().setActiveSubWindow(w); }
    void Activate(DocumentView* view) {
        Area().setActiveSubWindow(qobject_cast<QMdiSubWindow*>(view->parentWidget()));
    }
    // What the user sees after a click: the deferred deletions done.
    static void Settle() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    TrackDocument* Track() const {
        for (EditorDocument* doc : window->Documents())
            if (auto* track = dynamic_cast<TrackDocument*>(doc))
                return track;
        return nullptr;
    }
    // A member of the open track.
    C3do* Member(const char* name) const {
        TrackDocument* track = Track();
        return track && track->Core().m_Dat
                   ? dynamic_cast<C3do*>(track->Core().m_Dat->FindMember(name))
                   : nullptr;
    }
    // Explore, as a double click on the file's item does.
    View3doWindow* Open3d(C3do& file) {
        file.Explore();
        return qobject_cast<View3doWindow*>(window->ActiveView());
    }
    bool UndoEnabled() {
        window->UpdateCommandStates();
        return window->Action(cmd::Undo)->isEnabled();
    }
    QSettings settings;
    std::unique_ptr<MainWindow> window;
    RecordingHost host;
};
