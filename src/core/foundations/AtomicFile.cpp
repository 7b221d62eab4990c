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
    std::string pattern = (fs::path(dir) / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) {
        m_Error = std::strerror(errno);
        return;
    }
    ::close(fd);
    m_TempPath = pattern;
    m_Stream.open(m_TempPath, std::ios::binary | std::ios::trunc);
    if (!m_Stream) {
        m_Error = std::strerror(errno);
        std::remove(m_TempPath.c_str());
        m_TempPath.clear();
        return;
    }
    // The new file gets the usual permissions, not mkstemp's private ones.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(m_TempPath.c_str(), 0666 & ~mask);
    m_Open = true;
}

AtomicFileWriter::~AtomicFileWriter() {
    if (m_Stream.is_open())
        m_Stream.close();
    if (!m_Committed && !m_TempPath.empty())
        std::remove(m_TempPath.c_str());
}

bool AtomicFileWriter::Commit() {
    if (!m_Open || m_Committed)
        return m_Committed;
    m_Stream.flush();
    bool good = static_cast<bool>(m_Stream);
    m_Stream.close();
    if (!good || m_Stream.fail()) {
        m_Error = errno ? std::strerror(errno) : "write failed";
        return false;
    }
    if (std::rename(m_TempPath.c_str(), m_Path.c_str()) != 0) {
        m_Error = std::strerror(errno);
        return false;
    }
    m_Committed = true;
    return true;
}
