#pragma once

#include <condition_variable>
#include <mutex>
#include <streambuf>
#include <thread>
#include <vector>

// Hands what is written to another stream buffer from a thread of its own, so that making a
// long text and the system's copying of it run side by side. Only for a target nothing else
// writes to meanwhile (a file being made): other writes would come out of order.
class WriteBehindBuf final : public std::streambuf {
public:
    explicit WriteBehindBuf(std::streambuf& target);
    ~WriteBehindBuf() override; // writes what is left
    WriteBehindBuf(const WriteBehindBuf&) = delete;
    WriteBehindBuf& operator=(const WriteBehindBuf&) = delete;

    // Whether the target took less than it was given.
    bool Failed();

    // Room for n more bytes after what was written, n <= Capacity(): a caller that builds its
    // text in place fills it and counts it with Wrote, sparing a copy through xsputn.
    std::size_t Capacity() const { return m_Filling.size(); }
    char* Room(std::size_t n) {
        if (static_cast<std::size_t>(epptr() - pptr()) < n)
            Hand();
        return pptr();
    }
    void Wrote(std::size_t n) { pbump(static_cast<int>(n)); }
    // Has the whole of the file `fd` (from its start) written after what was written so far,
    // by the writing thread: the caller goes on meanwhile. The file must stay open and
    // unchanged until sync or destruction.
    void AppendFile(int fd);

protected:
    int overflow(int c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    // Waits until the target has everything, then syncs it.
    int sync() override;

private:
    void Hand();
    void WriteOut(const char* data, std::size_t size);
    void CopyOut(int fd);
    bool Idle() const { return m_PendingSize == 0 && m_PendingFd < 0; }
    void Run();

    std::streambuf& m_Target;
    // Two buffers of one size, swapped; never resized, so never zero-filled again.
    std::vector<char> m_Filling;
    std::vector<char> m_Pending;
    std::size_t m_PendingSize = 0; // bytes of m_Pending being written while not 0
    int m_PendingFd = -1;          // a file being copied while not -1
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    bool m_Stop = false;
    bool m_Failed = false;
    std::thread m_Writer;
};
