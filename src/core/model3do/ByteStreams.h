#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <ostream>
#include <string>
#include <vector>

class C3do;
class NodeRepository;
class NodeStatistics;

// Cursor over the bytes of a 3DO file held in memory. Reads outside the bytes yield zeros and
// never touch memory beyond them.
class NodeStream {
public:
    NodeStream(const std::uint8_t* data, std::size_t size, C3do* file, int variant)
        : m_Data(data), m_Size(size), m_FullSize(size), m_File(file), m_Variant(variant) {}

    // While a node tree is read, the bytes end where the node records end: a record cut by
    // that end reads zeros, never the bytes of the chunk that follows.
    void EndNodesAt(std::int64_t end) {
        m_Size = end < 0 ? 0 : std::min<std::size_t>(m_FullSize, static_cast<std::size_t>(end));
        if (m_Pos > m_Size)
            m_Pos = m_Size;
    }
    void RestoreEnd() { m_Size = m_FullSize; }

    std::size_t Tell() const { return m_Pos; }
    void Seek(std::int64_t pos) {
        m_Pos = pos < 0 ? m_Size : (static_cast<std::uint64_t>(pos) > m_Size ? m_Size : pos);
    }
    std::size_t Size() const { return m_Size; }
    std::size_t Remaining() const { return m_Size - m_Pos; }
    // Whether `count` records of `width` bytes can still follow.
    bool Fits(std::int64_t count, std::size_t width) const {
        return count >= 0 && static_cast<std::uint64_t>(count) <= Remaining() / width;
    }

    std::int32_t I32() {
        std::int32_t v = 0;
        if (m_Size - m_Pos >= 4) {
            std::memcpy(&v, m_Data + m_Pos, 4);
            m_Pos += 4;
        } else {
            ReadShort(&v, 4);
        }
        return v;
    }
    std::uint16_t U16() {
        std::uint16_t v = 0;
        ReadShort(&v, 2);
        return v;
    }
    std::uint8_t U8() {
        std::uint8_t v = 0;
        ReadShort(&v, 1);
        return v;
    }
    float F32() {
        std::int32_t bits = I32();
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    // The 32-bit value at a position, without moving.
    std::int32_t PeekI32(std::int64_t pos) const {
        std::int32_t v = 0;
        if (pos >= 0 && static_cast<std::uint64_t>(pos) + 4 <= m_Size)
            std::memcpy(&v, m_Data + pos, 4);
        return v;
    }

    std::uint8_t PeekU8(std::int64_t pos) const {
        return pos >= 0 && static_cast<std::uint64_t>(pos) < m_Size ? m_Data[pos] : 0;
    }

    C3do* File() const { return m_File; }
    int Variant() const { return m_Variant; }

    int m_Depth = 0;
    bool m_TooDeep = false;
    // Where the records read are entered, when not the file's own repository (a copy).
    NodeRepository* m_Repository = nullptr;
    // Where the read counts the nodes it makes.
    NodeStatistics* m_Statistics = nullptr;
    // Where node records may lie (a PRIM chunk's data): an offset that leads elsewhere would
    // read other chunks' bytes as nodes.
    std::int64_t m_NodesBegin = 0;
    std::int64_t m_NodesEnd = std::numeric_limits<std::int64_t>::max();
    // Where the child offsets of the records being read count from (the tree's section data):
    // the same for the whole tree, so kept here rather than on each node.
    std::int32_t m_NodeBase = 0;
    // The child offset the factory read before a selector's subtype, for its ReadBody.
    std::int32_t m_SelectorChild = 0;

private:
    void ReadShort(void* dst, std::size_t n) {
        std::size_t have = m_Size - m_Pos < n ? m_Size - m_Pos : n;
        if (have) // an empty file has no bytes to point at
            std::memcpy(dst, m_Data + m_Pos, have);
        m_Pos += have;
    }

    const std::uint8_t* m_Data;
    std::size_t m_Size;
    std::size_t m_FullSize;
    std::size_t m_Pos = 0;
    C3do* m_File;
    int m_Variant;
};

// Output buffer with seek-back, so that lengths and offsets can be patched after the fact.
// Its memory is not cleared beforehand (a 3DO file's worth of zeros would cost as much as the
// write); a byte skipped over by a seek past the end reads 0.
//
// Given a stream that can seek, it passes the bytes on through a window of bounded size
// instead of holding the whole file: fresh pages for a file-sized buffer were a fifth of a
// save. A write behind the window is kept aside and put in place by Finish.
class ByteWriter {
public:
    explicit ByteWriter(int variant) : m_Variant(variant) {}
    // The window is small enough to stay in the cache between our writing and the kernel's
    // copying it.
    ByteWriter(int variant, std::ostream& stream, std::size_t window = 1 << 20);
    ~ByteWriter() { std::free(m_Data); }
    ByteWriter(const ByteWriter&) = delete;
    ByteWriter& operator=(const ByteWriter&) = delete;

    std::size_t Tell() const { return m_Pos; }
    void Seek(std::size_t pos) {
        Settle();
        m_Pos = pos;
    }
    void Bytes(const void* src, std::size_t n) {
        if (n != 0 && m_Pos == m_End && m_Pos + n <= m_Limit) {
            std::memcpy(m_Data + (m_Pos - m_Base), src, n);
            m_End = m_Pos += n;
        } else {
            BytesElsewhere(src, n);
        }
    }
    // The next n bytes, for the caller to fill all of them before the next call; the position
    // moves past them.
    std::uint8_t* Place(std::size_t n) {
        if (m_Pos == m_End && m_Pos + n <= m_Limit) {
            std::uint8_t* at = m_Data + (m_Pos - m_Base);
            m_End = m_Pos += n;
            return at;
        }
        return PlaceElsewhere(n);
    }
    void I32(std::int32_t v) { Bytes(&v, 4); }
    void U16(std::uint16_t v) { Bytes(&v, 2); }
    void U8(std::uint8_t v) { Bytes(&v, 1); }
    void F32(float v) { Bytes(&v, 4); }
    void Code(std::int32_t code) {
        I32(code);
        if (m_Variant == 1)
            U8(0);
    }
    // The bytes up to the furthest position written (held whole when made without a stream).
    const std::uint8_t* Data() const { return m_Data; }
    std::size_t Written() const {
        return m_Pending ? std::max(m_End, m_Patches.back().at + m_Patches.back().bytes.size())
                         : m_End;
    }
    void Reserve(std::size_t n) {
        if (!m_Out && n > m_Capacity)
            Grow(n);
    }
    // Hands every byte to the stream given at construction, patches included, and leaves it
    // at the end of them; false when the stream failed.
    bool Finish();

    int Variant() const { return m_Variant; }
    // A string offset as it is in the file being written: the string table gets new offsets
    // when its texts change length, and every reference follows its text there.
    std::int32_t StringOffset(std::int32_t offset) const {
        if (!m_StringOffsets)
            return offset;
        auto it = m_StringOffsets->find(offset);
        return it == m_StringOffsets->end() ? offset : it->second;
    }
    void SetStringOffsets(const std::map<std::int32_t, std::int32_t>* moved) {
        m_StringOffsets = moved;
    }
    int m_Depth = 0;

private:
    struct Patch {
        std::size_t at;
        std::vector<std::uint8_t> bytes;
    };
    void Grow(std::size_t n);
    std::uint8_t* PlaceElsewhere(std::size_t n);
    void BytesElsewhere(const void* src, std::size_t n);
    void Settle();
    void Flush();
    void PassOn(const void* src, std::size_t n);

    const std::map<std::int32_t, std::int32_t>* m_StringOffsets = nullptr;
    std::uint8_t* m_Data = nullptr;
    std::size_t m_Pos = 0;
    // Where the window ends in the file; 0 while a patch waits, which takes the slow path.
    // It lies between the position and the end: the compiler stored those two adjacent
    // fields as one wide word, and the reads of them that followed stalled (a third slower).
    std::size_t m_Limit = 0;
    std::size_t m_End = 0;
    std::size_t m_Capacity = 0;
    // Where the window starts in the file: everything before it is in the stream already.
    std::size_t m_Base = 0;
    std::ostream* m_Stream = nullptr;
    std::ostream* m_Out = nullptr; // the stream, when the bytes go on as they come
    std::streamoff m_Start = 0;    // the stream's position at the first byte
    std::vector<Patch> m_Patches;
    // The last patch reaches into the window, which takes that part at the next call.
    bool m_Pending = false;
    int m_Variant;
};

// Rounds to the nearest 32-bit integer, and truncates toward zero; both saturate (NaN gives 0).
std::int32_t RoundToInt32(double v);
std::int32_t TruncToInt32(double v);
