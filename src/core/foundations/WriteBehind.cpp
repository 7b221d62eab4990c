/*
 * Double-buffers output so that the caller fills one buffer while a writer thread sends the other,
 * or a whole file, to the target. Hand passes a filled buffer over by swapping, and AppendFile
 * passes a descriptor; both first wait until Idle, so at most one job is outstanding and the order
 * of output is kept. The mutex guards the pending job and the stop and failure flags, while
 * m_Filling belongs to the caller's side alone.
 */
#include "foundations/WriteBehind.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <unistd.h>

namespace {
constexpr std::size_t kBufferSize = 1 << 20;
}

WriteBehindBuf::WriteBehindBuf(std::streambuf& target)
    : m_Target(target), m_Filling(kBufferSize), m_Pending(kBufferSize) {
    setp(m_Filling.data(), m_Filling.data() + m_Filling.size());
    try {
        m_Writer = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        // Without a thread each buffer is written as it fills.
    }
}

WriteBehindBuf::~WriteBehindBuf() {
    // Empties the buffer before m_Stop is set, so the writer has no job left when it is told to
    // end.
    sync();
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
    }
    m_Changed.notify_all();
    if (m_Writer.joinable())
        m_Writer.join();
}

bool WriteBehindBuf::Failed() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Failed;
}

// Must be called without m_Mutex held, because a short write locks it here to set m_Failed.
void WriteBehindBuf::WriteOut(const char* data, std::size_t size) {
    auto n = static_cast<std::streamsize>(size);
    if (m_Target.sputn(data, n) != n) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Failed = true;
    }
}

void WriteBehindBuf::CopyOut(int fd) {
    std::vector<char> buffer(kBufferSize);
    for (off_t at = 0;;) {
        // Reading at an explicit offset leaves the descriptor's own file position untouched.
        ssize_t n = ::pread(fd, buffer.data(), buffer.size(), at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Failed = true;
        }
        if (n <= 0)
            return;
        WriteOut(buffer.data(), static_cast<std::size_t>(n));
        at += n;
    }
}

void WriteBehindBuf::AppendFile(int fd) {
    // Text written so far has to go first, or the file would overtake it.
    Hand();
    if (fd < 0) {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Failed = true;
        return;
    }
    if (!m_Writer.joinable()) {
        CopyOut(fd);
        return;
    }
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [this] { return Idle(); });
        m_PendingFd = fd;
    }
    m_Changed.notify_all();
}

void WriteBehindBuf::Run() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;) {
        m_Changed.wait(lock, [this] { return m_Stop || !Idle(); });
        // Stopping counts only once no job is left, so a job handed over before m_Stop is still
        // written.
        if (Idle())
            return;
        // The job can be read unlocked: the caller's side changes it only when Idle, which stays
        // false until the fields are reset below.
        lock.unlock();
        if (m_PendingSize != 0)
            WriteOut(m_Pending.data(), m_PendingSize);
        else
            CopyOut(m_PendingFd);
        lock.lock();
        m_PendingSize = 0;
        m_PendingFd = -1;
        m_Changed.notify_all();
    }
}

void WriteBehindBuf::Hand() {
    auto used = static_cast<std::size_t>(pptr() - pbase());
    if (used > 0) {
        if (!m_Writer.joinable()) {
            WriteOut(m_Filling.data(), used);
        } else {
            std::unique_lock<std::mutex> lock(m_Mutex);
            m_Changed.wait(lock, [this] { return Idle(); });
            m_Pending.swap(m_Filling);
            m_PendingSize = used;
            lock.unlock();
            m_Changed.notify_all();
        }
    }
    // The swap gave m_Filling other storage, so the put area must be pointed at it again.
    setp(m_Filling.data(), m_Filling.data() + m_Filling.size());
}

int WriteBehindBuf::overflow(int c) {
    Hand();
    if (c != traits_type::eof()) {
        *pptr() = static_cast<char>(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize WriteBehindBuf::xsputn(const char* s, std::streamsize n) {
    std::streamsize done = 0;
    while (done < n) {
        auto room = static_cast<std::streamsize>(epptr() - pptr());
        if (room == 0) {
            Hand();
            continue;
        }
        std::streamsize take = std::min(room, n - done);
        std::memcpy(pptr(), s + done, static_cast<std::size_t>(take));
        pbump(static_cast<int>(take));
        done += take;
    }
    return n;
}

// A failure is never cleared, so after one short write each later sync returns -1 too.
int WriteBehindBuf::sync() {
    Hand();
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        m_Changed.wait(lock, [this] { return Idle(); });
    }
    bool failed = Failed();
    return m_Target.pubsync() == 0 && !failed ? 0 : -1;
}
