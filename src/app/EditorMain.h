#pragma once

#include <functional>

class MainWindow;

// The editor's whole start, from the command line to its event loop. main() is only this; the
// open benchmark runs it too, so that a fresh process's first open is timed over the editor's
// own start and nothing else.
struct EditorStartHooks {
    // Once the frame is shown and the recovery copies offered, before the files to open.
    std::function<void(MainWindow&)> framed;
    // Once the files to open are opened, before the event loop.
    std::function<void(MainWindow&)> opened;
};

int EditorMain(int argc, char** argv, const EditorStartHooks& hooks = {});
