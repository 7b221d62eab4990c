#pragma once

#include "foundations/FdStreamBuf.h"

#include <memory>
#include <ostream>
#include <string>

// The start of the hidden temporary names of a file's writes: ".NAME.stradel-save-", then the
// writer's process id and six random characters.
std::string TemporaryPrefixFor(const std::string& fileName);

// Writes a file under a temporary name in the same folder and renames it into place on
// Commit, so that a failure or a kill midway leaves the previous file as it was. A Commit
// also removes the temporary files of the same target that writers now gone left behind.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string path);
    ~AtomicFileWriter(); // removes the temporary file unless committed
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    bool IsOpen() const { return m_Open; }
    std::ostream& Stream() { return m_Stream; }
    // Flushes, closes and renames; false (and nothing replaced) when any write failed.
    bool Commit();
    // The system's text for the failure that stopped the file.
    const std::string& ErrorText() const { return m_Error; }
    const std::string& Path() const { return m_Path; }

private:
    std::string m_Path;
    std::string m_TempPath;
    int m_Fd = -1;
    std::unique_ptr<FdStreamBuf> m_Buf;
    std::ostream m_Stream{nullptr};
    bool m_Open = false;
    bool m_Committed = false;
    std::string m_Error;
};
