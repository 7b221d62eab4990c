#pragma once

#include <cstdint>
#include <sys/types.h>
#include <streambuf>
#include <vector>

// An output stream buffer over a file descriptor it does not own. It can also copy a range of
// another file in the kernel, which is how archive members move without passing through us.
class FdStreamBuf : public std::streambuf {
public:
    explicit FdStreamBuf(int fd);
    ~FdStreamBuf() override;

    // Copies up to `count` bytes of the file `fd` from `offset` to the current position;
    // returns the number copied.
    std::uint64_t CopyFromFd(int fd, std::uint64_t offset, std::uint64_t count);
    bool Failed() const { return m_Failed; }
    int LastError() const { return m_Errno; }

protected:
    int overflow(int c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;
    int sync() override;
    pos_type seekoff(off_type off, std::ios_base::seekdir dir,
                     std::ios_base::openmode which) override;
    pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

private:
    bool FlushBuffer();
    bool WriteAll(const char* data, std::size_t n);
    pos_type MoveTo(off_type pos);

    int m_Fd;
    std::vector<char> m_Buffer;
    std::vector<char> m_CopyBuffer;
    std::uint64_t m_Written = 0; // where the buffer's first byte goes, from m_Origin
    // The descriptor's offset when it was handed over, or -1 when it cannot seek (a pipe).
    off_t m_Origin = -1;
    bool m_Failed = false;
    int m_Errno = 0;
};
