#pragma once

#include <string>

class QThreadPool;

// Qt's painter splits large fills, scalings and image conversions among the threads of the
// global pool and waits for every part. A part handed to a thread that could not be made
// (no room for its stack under a memory limit) is never done, and that wait never ends. So
// the editor makes all of the pool's threads once, at start, and keeps them: no drawing
// afterwards asks for a new thread.
struct PainterThreads {
    int asked = 0;
    int started = 0;
    // The warning of the first thread that could not be made (it gives the system's reason).
    std::string failure;
};

// Makes and keeps every thread the pool may use. With none made the painter cannot draw
// without hanging: the caller ends with the failure. Threads that could not be made count as
// busy in the pool for good, so the ones made take all the work.
PainterThreads ReadyPainterThreads(QThreadPool& pool);

// The line the editor ends with when no thread could be made.
std::string NoPainterThreadsMessage(const PainterThreads& threads);
