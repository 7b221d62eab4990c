#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What identifies the bytes of a file at one moment: a file rewritten in place changes its
// size or modification time, one replaced by another has another inode.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file at the path now (symbolic links followed); nullopt when it cannot
// be had (the file is gone, for instance).
std::optional<FileIdentity> IdentityOfPath(const std::string& path);
std::optional<FileIdentity> IdentityOfDescriptor(int fd);

// Why the file at the path cannot be read as a document, in the system's words where the
// system refused ("Permission denied", "Too many levels of symbolic links"); nullopt when it
// can. Only regular files are readable: a named pipe or a device would block or never end,
// and it is refused without being opened.
std::optional<std::string> WhyNotReadable(const std::string& path);

// Opens a regular file for reading without ever blocking on a pipe or device; -1 with `error`
// set (when given) otherwise.
int OpenRegularFileForReading(const std::string& path, std::string* error = nullptr);

// The file a document was read from or last saved to, as it was then: a save over it asks
// first once another program changed it (an editor's usual question), rather than silently
// dropping that program's work.
class WatchedFile {
public:
    void Remember(const std::string& path, std::optional<FileIdentity> seen);
    // After a save: the file as it is now.
    void RememberNow(const std::string& path) { Remember(path, IdentityOfPath(path)); }
    // Whether `target` names the watched file and the file there is no longer the one seen.
    // A file removed since is not asked about: nothing there would be lost.
    bool ChangedSince(const std::string& target) const;

private:
    std::string m_Path; // absolute
    std::optional<FileIdentity> m_Seen;
};
