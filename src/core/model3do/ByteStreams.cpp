#include "model3do/ByteStreams.h"

#include "model3do/NodeArena.h"

#include <cmath>
#include <new>
#include <ostream>

namespace {

std::int32_t Saturate(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<std::int32_t>(v);
}

} // namespace

ByteWriter::ByteWriter(int variant, std::ostream& stream, std::size_t window)
    : m_Stream(&stream), m_Variant(variant) {
    if (!stream)
        return;
    // Only a stream that can go back takes the bytes as they come (the patches are written
    // over them at the end); the others get the whole file at once.
    const std::streampos start = stream.tellp();
    if (start == std::streampos(-1))
        return;
    stream.seekp(start);
    if (!stream) {
        stream.clear();
        return;
    }
    m_Out = &stream;
    m_Start = start;
    Grow(std::max<std::size_t>(window, 1));
}

void ByteWriter::Grow(std::size_t n) {
    // realloc moves a large block by remapping its pages, not by copying them.
    auto* data = static_cast<std::uint8_t*>(std::realloc(m_Data, n));
    if (!data)
        throw std::bad_alloc();
    // A whole file's buffer: its page faults would be a good part of the write otherwise.
    AdviseHugePages(data, n);
    m_Data = data;
    m_Capacity = n;
    m_Limit = m_Base + m_Capacity;
}

std::uint8_t* ByteWriter::PlaceElsewhere(std::size_t n) {
    Settle();
    if (m_Out && m_End > m_Base && m_Pos >= m_Base && m_Pos - m_Base + n > m_Capacity)
        Flush();
    if (m_Pos < m_Base) {
        // Behind the window: kept aside until Finish, and what reaches into the window goes
        // there at the next call.
        m_Patches.push_back({m_Pos, std::vector<std::uint8_t>(n)});
        m_Pending = m_Pos + n > m_Base;
        if (m_Pending)
            m_Limit = 0;
        m_Pos += n;
        return m_Patches.back().bytes.data();
    }
    if (m_Pos - m_Base + n > m_Capacity)
        Grow(std::max(m_Pos - m_Base + n, m_Out ? m_Capacity : m_Capacity + m_Capacity / 2));
    if (m_Pos > m_End)
        std::memset(m_Data + (m_End - m_Base), 0, m_Pos - m_End);
    std::uint8_t* at = m_Data + (m_Pos - m_Base);
    m_Pos += n;
    if (m_Pos > m_End)
        m_End = m_Pos;
    return at;
}

void ByteWriter::Settle() {
    if (!m_Pending)
        return;
    m_Pending = false;
    m_Limit = m_Base + m_Capacity;
    Patch& last = m_Patches.back();
    const std::size_t inside = m_Base - last.at;
    std::vector<std::uint8_t> rest(last.bytes.begin() + static_cast<std::ptrdiff_t>(inside),
                                   last.bytes.end());
    last.bytes.resize(inside);
    const std::size_t pos = m_Pos;
    m_Pos = m_Base;
    Bytes(rest.data(), rest.size());
    m_Pos = pos;
}

void ByteWriter::Flush() {
    m_Out->write(reinterpret_cast<const char*>(m_Data), static_cast<std::streamsize>(m_End - m_Base));
    m_Base = m_End;
    m_Limit = m_Base + m_Capacity;
}

void ByteWriter::BytesElsewhere(const void* src, std::size_t n) {
    if (n == 0)
        return;
    if (m_Out && n > m_Capacity && m_Pos == Written())
        PassOn(src, n);
    else
        std::memcpy(PlaceElsewhere(n), src, n);
}

void ByteWriter::PassOn(const void* src, std::size_t n) {
    Settle();
    if (m_End > m_Base)
        Flush();
    m_Out->write(static_cast<const char*>(src), static_cast<std::streamsize>(n));
    m_Pos = m_End = m_Base = m_Pos + n;
    m_Limit = m_Base + m_Capacity;
}

bool ByteWriter::Finish() {
    if (!m_Stream)
        return false;
    if (!m_Out) {
        m_Stream->write(reinterpret_cast<const char*>(m_Data), static_cast<std::streamsize>(m_End));
        return static_cast<bool>(*m_Stream);
    }
    Settle();
    if (m_End > m_Base)
        Flush();
    if (!m_Patches.empty()) {
        for (const Patch& p : m_Patches) {
            m_Out->seekp(m_Start + static_cast<std::streamoff>(p.at));
            m_Out->write(reinterpret_cast<const char*>(p.bytes.data()),
                         static_cast<std::streamsize>(p.bytes.size()));
        }
        m_Out->seekp(m_Start + static_cast<std::streamoff>(m_End));
    }
    return static_cast<bool>(*m_Out);
}

std::int32_t RoundToInt32(double v) {
    return Saturate(std::nearbyint(v));
}

std::int32_t TruncToInt32(double v) {
    return Saturate(std::trunc(v));
}
