#include "PainterThreads.h"

#include <QSemaphore>
#include <QThreadPool>
#include <QtGlobal>

#include <memory>
#include <mutex>

namespace {

// Qt says a thread could not be made only in a message (of the critical kind), on the thread
// that asked for it.
std::mutex g_Mutex;
QtMessageHandler g_Previous = nullptr;
int g_Failures = 0;
std::string g_First;

void CountThreadFailures(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if ((type == QtWarningMsg || type == QtCriticalMsg) &&
        text.startsWith(QLatin1String("QThread::start"))) {
        std::lock_guard lock(g_Mutex);
        if (g_Failures++ == 0)
            g_First = text.toStdString();
    }
    if (g_Previous)
        g_Previous(type, context, text);
}

} // namespace

PainterThreads ReadyPainterThreads(QThreadPool& pool) {
    PainterThreads result;
    result.asked = pool.maxThreadCount();
    // Set before the threads are made: it applies to threads made from then on.
    pool.setExpiryTimeout(-1);
    {
        std::lock_guard lock(g_Mutex);
        g_Failures = 0;
        g_First.clear();
    }
    g_Previous = qInstallMessageHandler(&CountThreadFailures);
    // Each part holds its thread until all were asked for, so that the pool makes a thread
    // per part instead of handing them all to the first one.
    auto started = std::make_shared<QSemaphore>();
    auto release = std::make_shared<QSemaphore>();
    for (int i = 0; i < result.asked; ++i)
        pool.start([started, release] {
            started->release();
            release->acquire();
        });
    qInstallMessageHandler(g_Previous);
    g_Previous = nullptr;
    int failures = 0;
    {
        std::lock_guard lock(g_Mutex);
        failures = g_Failures;
        result.failure = g_First;
    }
    // The threads made run their part at once; the bound only guards against a Qt that
    // reports a failed thread some other way.
    const int expected = result.asked - failures;
    if (expected > 0 && started->tryAcquire(expected, 30000))
        result.started = expected;
    else
        result.started = started->available();
    release->release(result.asked);
    return result;
}

std::string NoPainterThreadsMessage(const PainterThreads& threads) {
    return "stradel-editor: cannot start: no thread could be made for drawing" +
           (threads.failure.empty() ? std::string() : " (" + threads.failure + ")");
}
