#pragma once

#include "foundations/FileCheck.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Bytes that can be read at any offset: an open file or a block of memory.
class DataSource {
public:
    virtual ~DataSource() = default;
    virtual std::uint64_t Size() const = 0;
    // Copies up to n bytes at the offset; returns how many were copied.
    virtual std::size_t ReadAt(std::uint64_t offset, void* dst, std::size_t n) const = 0;
    // The bytes themselves when they are in memory, else null.
    virtual const std::uint8_t* Data() const { return nullptr; }
};

class FileDataSource : public DataSource {
public:
    // Only a regular file opens; `error` gets the system's text of what failed.
    static std::shared_ptr<FileDataSource> Open(const std::string& path,
                                                std::string* error = nullptr);
    ~FileDataSource() override;
    std::uint64_t Size() const override { return m_Identity.size; }
    // The file as it was when opened.
    const FileIdentity& Identity() const { return m_Identity; }
    std::size_t ReadAt(std::uint64_t offset, void* dst, std::size_t n) const override;
    int Fd() const { return m_Fd; }

private:
    FileDataSource(int fd, const FileIdentity& identity) : m_Fd(fd), m_Identity(identity) {}
    int m_Fd;
    FileIdentity m_Identity;
};

class MemoryDataSource : public DataSource {
public:
    explicit MemoryDataSource(std::vector<std::uint8_t> bytes) : m_Bytes(std::move(bytes)) {}
    std::uint64_t Size() const override { return m_Bytes.size(); }
    std::size_t ReadAt(std::uint64_t offset, void* dst, std::size_t n) const override;
    const std::uint8_t* Data() const override { return m_Bytes.data(); }

private:
    std::vector<std::uint8_t> m_Bytes;
};

// A bounds-checked reader over a window [begin, begin + size) of a data source. Nothing outside
// the window is ever read: reads past its end copy what is there and report the short count.
// Positions are relative to the window's start.
class BinaryReader {
public:
    BinaryReader() = default;
    explicit BinaryReader(std::shared_ptr<const DataSource> source);
    BinaryReader(std::shared_ptr<const DataSource> source, std::uint64_t begin, std::uint64_t size);

    static std::optional<BinaryReader> OpenFile(const std::string& path,
                                                std::string* error = nullptr);
    static BinaryReader FromBytes(std::vector<std::uint8_t> bytes);

    std::uint64_t Size() const { return m_Size; }
    std::uint64_t Tell() const { return m_Pos; }
    std::uint64_t Remaining() const { return m_Size - m_Pos; }
    bool AtEnd() const { return m_Pos >= m_Size; }

    // Moves to the position; a position past the end moves to the end and returns false.
    bool Seek(std::uint64_t pos);
    void Skip(std::uint64_t n) { Seek(m_Pos + (n > Remaining() ? Remaining() : n)); }

    // Copies up to n bytes and advances; returns the number copied.
    std::size_t Read(void* dst, std::size_t n);
    // Up to n bytes from here, fewer when the window ends first.
    std::vector<std::uint8_t> ReadBytes(std::size_t n);

    // A reader over [offset, offset + length) of this window (relative), cut at its end.
    BinaryReader Sub(std::uint64_t offset, std::uint64_t length) const;
    // Offset of this window's start within its data source.
    std::uint64_t SourceOffset() const { return m_Begin; }
    const std::shared_ptr<const DataSource>& Source() const { return m_Source; }

private:
    std::shared_ptr<const DataSource> m_Source;
    std::uint64_t m_Begin = 0;
    std::uint64_t m_Size = 0;
    std::uint64_t m_Pos = 0;
    // Small reads from a file go through this window of the file.
    std::vector<std::uint8_t> m_Buf;
    std::uint64_t m_BufPos = 0; // window-relative position of m_Buf[0]
};
