// Qt's painter once no new thread can be made (a memory limit leaves no room for a thread's
// stack): started by the memory-limit test as a program of its own, since the limit is its
// whole address space. No thread can be made because the pool's threads ask for 1 GiB
// stacks under a limit of a quarter of that beyond what the program holds.
//
//   stradel-painter-probe draw   the threads readied as the editor does, then the limit: a
//                                large drawing and a smooth scaling finish. Exit 0.
//   stradel-painter-probe none   the limit first: readying makes no thread and says so,
//                                without waiting for one. Exit 4, the editor's line on stderr.
// Exit 1: anything else (said on stderr). A hang is the fault itself: the test times it out.
#include "AddressSpace.h"
#include "PainterThreads.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QThreadPool>

#include <cstdint>
#include <cstring>
#include <iostream>
#include <string>
#include <sys/resource.h>

namespace {

bool LeaveNoRoomForThreads(QThreadPool& pool) {
    pool.setStackSize(1u << 30);
    struct rlimit limit {};
    ::getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = AddressSpaceInUse() + (std::uint64_t{256} << 20);
    return ::setrlimit(RLIMIT_AS, &limit) == 0;
}

int Fail(const std::string& why) {
    std::cerr << "painter probe: " << why << std::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return Fail("usage: draw|none");
    QThreadPool& pool = *QThreadPool::globalInstance();
    if (std::strcmp(argv[1], "none") == 0) {
        if (!LeaveNoRoomForThreads(pool))
            return Fail("cannot set the limit");
        const PainterThreads threads = ReadyPainterThreads(pool);
        if (threads.started != 0 || threads.failure.empty())
            return Fail("made " + std::to_string(threads.started) + " threads, failure \"" +
                        threads.failure + "\"");
        std::cerr << NoPainterThreadsMessage(threads) << std::endl;
        return 4;
    }
    const PainterThreads threads = ReadyPainterThreads(pool);
    if (threads.started != threads.asked)
        return Fail("made " + std::to_string(threads.started) + " of " +
                    std::to_string(threads.asked) + " threads: " + threads.failure);
    if (!LeaveNoRoomForThreads(pool))
        return Fail("cannot set the limit");
    // Large enough that the painter splits the fills and the scaling among threads.
    QImage image(3000, 3000, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return Fail("no room for the image");
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.rotate(10);
        painter.setBrush(QColor(10, 200, 30, 128));
        for (int i = 0; i < 3; ++i)
            painter.drawRect(QRectF(300, -100, 2500, 2500));
    }
    const QImage scaled =
        image.scaled(3600, 3600, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (scaled.isNull())
        return Fail("no room for the scaled image");
    if (scaled.pixelColor(1800, 1800) == QColor(Qt::white))
        return Fail("nothing was drawn");
    return 0;
}
