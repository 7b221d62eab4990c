/*
 * Creates a hidden temporary file beside the target and lets callers write to it through a
 * buffered stream. The constructor sets m_Open only when every step worked; otherwise m_Error
 * holds the reason. Commit takes the buffer down before the descriptor and renames last, so the
 * target is replaced only by a fully written file.
 */
#include "foundations/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

AtomicFileWriter::AtomicFileWriter(std::string path) : m_Path(std::move(path)) {
    std::error_code ec;
    if (fs::is_directory(m_Path, ec)) {
        m_Error = std::strerror(EISDIR);
        return;
    }
    fs::path target(m_Path);
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    // For "out/a.bin" the pattern is "out/.a.bin.XXXXXX". Staying in one folder keeps the rename
    // within one file system, and mkostemp needs the six X, which it overwrites with the name it
    // chose.
    std::string pattern = (fs::path(dir) / ("." + target.filename().string() + ".XXXXXX")).string();
    m_Fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_Fd < 0) {
        m_Error = std::strerror(errno);
        return;
    }
    m_TempPath = pattern;
    // The new file gets the usual permissions, not the private ones of a temporary file.
    static const mode_t mask = [] {
        // The mask can only be read by setting it, so it is put back at once.
        mode_t m = ::umask(0);
        ::umask(m);
        return m;
    }();
    ::fchmod(m_Fd, 0666 & ~mask);
    m_Buf = std::make_unique<FdStreamBuf>(m_Fd);
    m_Stream.rdbuf(m_Buf.get());
    m_Open = true;
}

AtomicFileWriter::~AtomicFileWriter() {
    m_Stream.rdbuf(nullptr);
    m_Buf.reset();
    if (m_Fd >= 0)
        ::close(m_Fd);
    if (!m_Committed && !m_TempPath.empty())
        std::remove(m_TempPath.c_str());
}

bool AtomicFileWriter::Commit() {
    if (!m_Open || m_Committed)
        return m_Committed;
    m_Stream.flush();
    bool good = static_cast<bool>(m_Stream) && !m_Buf->Failed();
    // The buffer's error must be fetched before the buffer is destroyed below.
    int err = m_Buf->Failed() ? m_Buf->LastError() : 0;
    m_Stream.rdbuf(nullptr);
    m_Buf.reset();
    if (::close(m_Fd) != 0 && good) {
        good = false;
        err = errno;
    }
    m_Fd = -1;
    if (!good) {
        m_Error = std::strerror(err ? err : EIO);
        return false;
    }
    if (std::rename(m_TempPath.c_str(), m_Path.c_str()) != 0) {
        m_Error = std::strerror(errno);
        return false;
    }
    m_Committed = true;
    return true;
}
