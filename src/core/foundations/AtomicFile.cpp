#include "foundations/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <csignal>
#include <map>
#include <mutex>
#include <vector>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// ".demo.dat.stradel-save-" + writer's process id + "-" + six random characters.
constexpr const char* kTemporaryMark = ".stradel-save-";

// The writer's process id in a temporary name of the target, or 0 when it is not one.
long WriterOf(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
        return 0;
    std::size_t i = prefix.size();
    long pid = 0;
    while (i < name.size() && name[i] >= '0' && name[i] <= '9' && pid < 100000000)
        pid = pid * 10 + (name[i++] - '0');
    if (pid <= 0 || i + 7 != name.size() || name[i] != '-')
        return 0;
    return pid;
}

// Temporary files of this target left by writers that are gone (killed, or crashed): each
// names its writer, so one still running, or this process's own, is left alone. A folder is
// listed once per process (a Save All writes hundreds of files into one), for the temporaries
// of every target in it.
void RemoveStaleTemporaries(const fs::path& target) {
    static std::mutex mutex;
    static std::map<std::string, std::vector<std::string>> listed; // folder -> hidden names
    fs::path dir = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::lock_guard lock(mutex);
    auto [at, fresh] = listed.try_emplace(dir.string());
    if (fresh) {
        std::error_code ec;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::string name = it->path().filename().string();
            if (name.find(kTemporaryMark) != std::string::npos)
                at->second.push_back(std::move(name));
        }
    }
    const std::string prefix = TemporaryPrefixFor(target.filename().string());
    std::vector<std::string>& names = at->second;
    for (auto it = names.begin(); it != names.end();) {
        const long pid = WriterOf(*it, prefix);
        const bool writerGone = pid != 0 && pid != ::getpid() &&
                                ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        if (!writerGone) {
            ++it;
            continue;
        }
        std::error_code ignored;
        if (fs::is_regular_file(fs::symlink_status(dir / *it, ignored)))
            fs::remove(dir / *it, ignored);
        it = names.erase(it);
    }
}

} // namespace

std::string TemporaryPrefixFor(const std::string& fileName) {
    return "." + fileName + kTemporaryMark;
}

AtomicFileWriter::AtomicFileWriter(std::string path) : m_Path(std::move(path)) {
    std::error_code ec;
    if (fs::is_directory(m_Path, ec)) {
        m_Error = std::strerror(EISDIR);
        return;
    }
    fs::path target(m_Path);
    std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
    std::string pattern =
        (fs::path(dir) / (TemporaryPrefixFor(target.filename().string()) +
                          std::to_string(::getpid()) + "-XXXXXX"))
            .string();
    m_Fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (m_Fd < 0) {
        m_Error = std::strerror(errno);
        return;
    }
    m_TempPath = pattern;
    // The new file gets the usual permissions, not the private ones of a temporary file.
    static const mode_t mask = [] {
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
    RemoveStaleTemporaries(fs::path(m_Path));
    return true;
}
