/*
 * Gives format readers a bounded, seekable view of bytes held in a file or in memory. A data
 * source answers reads at absolute offsets, and a BinaryReader lays a window over it with its own
 * position and buffer. Sub-readers share the source, so it lives as long as the last of them.
 * Running out of data shows as a smaller count, not as an error.
 */
#include "foundations/BinaryReader.h"
#include "foundations/FileCheck.h"

#include <cerrno>

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
}

std::shared_ptr<FileDataSource> FileDataSource::Open(const std::string& path,
                                                     std::string* error) {
    int fd = OpenRegularFileForReading(path, error);
    if (fd < 0)
        return nullptr;
    std::optional<FileIdentity> identity = IdentityOfDescriptor(fd);
    if (!identity) {
        // errno is read before close, which could overwrite it.
        if (error)
            *error = std::strerror(errno);
        ::close(fd);
        return nullptr;
    }
    return std::shared_ptr<FileDataSource>(new FileDataSource(fd, *identity));
}

FileDataSource::~FileDataSource() {
    ::close(m_Fd);
}

// pread leaves the descriptor's own offset alone, so readers sharing this source do not disturb
// each other. It may deliver less than asked, hence the loop; an error and the end of the file
// both end it with the bytes got so far.
std::size_t FileDataSource::ReadAt(std::uint64_t offset, void* dst, std::size_t n) const {
    std::size_t done = 0;
    auto* out = static_cast<char*>(dst);
    while (done < n) {
        ssize_t got = ::pread(m_Fd, out + done, n - done, static_cast<off_t>(offset + done));
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

std::size_t MemoryDataSource::ReadAt(std::uint64_t offset, void* dst, std::size_t n) const {
    // Tested first because the unsigned subtraction below would wrap for an offset past the end.
    if (offset >= m_Bytes.size())
        return 0;
    std::size_t count = std::min<std::uint64_t>(n, m_Bytes.size() - offset);
    std::memcpy(dst, m_Bytes.data() + offset, count);
    return count;
}

BinaryReader::BinaryReader(std::shared_ptr<const DataSource> source)
    : m_Source(std::move(source)), m_Size(m_Source ? m_Source->Size() : 0) {}

BinaryReader::BinaryReader(std::shared_ptr<const DataSource> source, std::uint64_t begin,
                           std::uint64_t size)
    : m_Source(std::move(source)) {
    std::uint64_t total = m_Source ? m_Source->Size() : 0;
    // Clamping begin first keeps the next subtraction from wrapping: of 100 bytes, begin 90 with
    // size 50 becomes 90 and 10, and begin 200 becomes 100 and 0.
    m_Begin = std::min(begin, total);
    m_Size = std::min(size, total - m_Begin);
}

std::optional<BinaryReader> BinaryReader::OpenFile(const std::string& path,
                                                   std::string* error) {
    auto source = FileDataSource::Open(path, error);
    if (!source)
        return std::nullopt;
    return BinaryReader(source);
}

BinaryReader BinaryReader::FromBytes(std::vector<std::uint8_t> bytes) {
    return BinaryReader(std::make_shared<MemoryDataSource>(std::move(bytes)));
}

// The end itself is a valid position; anything beyond it lands on the end and returns false.
bool BinaryReader::Seek(std::uint64_t pos) {
    if (pos > m_Size) {
        m_Pos = m_Size;
        return false;
    }
    m_Pos = pos;
    return true;
}

// Memory sources are copied from directly, large reads go straight to the source, and small ones
// pass through the buffer. The position advances by what was really read.
std::size_t BinaryReader::Read(void* dst, std::size_t n) {
    std::size_t count = static_cast<std::size_t>(std::min<std::uint64_t>(n, Remaining()));
    if (count == 0)
        return 0;
    if (const std::uint8_t* data = m_Source->Data()) {
        std::memcpy(dst, data + m_Begin + m_Pos, count);
    } else if (count >= kBufferSize) {
        count = m_Source->ReadAt(m_Begin + m_Pos, dst, count);
    } else {
        // The buffer serves a request only if it holds all of it: with bytes 0 to 65535 buffered,
        // 10 bytes at 65530 cause a refill starting at 65530.
        if (m_Pos < m_BufPos || m_Pos + count > m_BufPos + m_Buf.size()) {
            std::size_t want =
                static_cast<std::size_t>(std::min<std::uint64_t>(kBufferSize, Remaining()));
            m_Buf.resize(want);
            // Shrinks the buffer to what arrived, so that bytes a short read did not fill are not
            // handed out.
            m_Buf.resize(m_Source->ReadAt(m_Begin + m_Pos, m_Buf.data(), want));
            m_BufPos = m_Pos;
            count = std::min(count, m_Buf.size());
        }
        std::memcpy(dst, m_Buf.data() + (m_Pos - m_BufPos), count);
    }
    m_Pos += count;
    return count;
}

std::vector<std::uint8_t> BinaryReader::ReadBytes(std::size_t n) {
    // Clipped before allocating, so a huge n costs no more memory than the bytes remaining.
    std::vector<std::uint8_t> out(
        static_cast<std::size_t>(std::min<std::uint64_t>(n, Remaining())));
    out.resize(Read(out.data(), out.size()));
    return out;
}

// The offset counts from this window's start, not from the reading position: in a window of 50
// bytes at 100, offset 40 with length 30 gives 10 bytes at 140.
BinaryReader BinaryReader::Sub(std::uint64_t offset, std::uint64_t length) const {
    std::uint64_t start = std::min(offset, m_Size);
    std::uint64_t len = std::min(length, m_Size - start);
    return BinaryReader(m_Source, m_Begin + start, len);
}
