/*
 * Takes a file's identity from stat data, opens regular files only, and tells whether a remembered
 * file has since changed. Both identity lookups go through IdentityOf, so an identity taken from
 * an open descriptor compares equal to one taken from the path while the file is unchanged.
 * WhyNotReadable runs the real open and closes it again, so its answer follows the same rules as
 * OpenRegularFileForReading.
 */
#include "foundations/FileCheck.h"
#include "foundations/Paths.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileIdentity IdentityOf(const struct stat& st) {
    // Seconds and nanoseconds join in one number: 5 s and 20 ns give 5000000020.
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::uint64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

// Null covers regular files and also kinds without a text of their own, which is why the check on
// the open file tests S_ISREG as well.
const char* NotRegular(mode_t mode) {
    if (S_ISDIR(mode))
        return std::strerror(EISDIR);
    if (S_ISFIFO(mode))
        return "it is a named pipe, not a file";
    if (S_ISSOCK(mode))
        return "it is a socket, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "it is a device, not a file";
    return nullptr;
}

} // namespace

std::optional<FileIdentity> IdentityOfPath(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return IdentityOf(st);
}

std::optional<FileIdentity> IdentityOfDescriptor(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return IdentityOf(st);
}

int OpenRegularFileForReading(const std::string& path, std::string* error) {
    auto fail = [error](const char* text) {
        if (error)
            *error = text;
        return -1;
    };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return fail(std::strerror(errno));
    if (const char* why = NotRegular(st.st_mode))
        return fail(why);
    // Not blocking, in case the path became a pipe since: the kind is checked again on the
    // open file.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return fail(std::strerror(errno));
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const char* why = NotRegular(st.st_mode);
        ::close(fd);
        return fail(why ? why : "it is not a regular file");
    }
    // O_NONBLOCK was wanted for the open alone; it is cleared so that readers get an ordinary
    // descriptor.
    int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

std::optional<std::string> WhyNotReadable(const std::string& path) {
    std::string error;
    int fd = OpenRegularFileForReading(path, &error);
    if (fd < 0)
        return error;
    ::close(fd);
    return std::nullopt;
}

void WatchedFile::Remember(const std::string& path, std::optional<FileIdentity> seen) {
    // Made absolute here and in ChangedSince, so that a relative and an absolute name of one file
    // can match.
    m_Path = AbsolutePath(path);
    m_Seen = seen;
}

bool WatchedFile::ChangedSince(const std::string& target) const {
    // Without a remembered identity there is nothing to compare, so the answer is no.
    if (!m_Seen || m_Path.empty() || AbsolutePath(target) != m_Path)
        return false;
    std::optional<FileIdentity> now = IdentityOfPath(m_Path);
    // One differing field is enough, such as a size gone from 100 to 120.
    return now && *now != *m_Seen;
}
