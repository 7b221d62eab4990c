#include "model3do/ByteStreams.h"

#include "model3do/NodeArena.h"

#include <cmath>
#include <new>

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

void ByteWriter::Grow(std::size_t n) {
    // realloc moves a large block by remapping its pages, not by copying them.
    auto* data = static_cast<std::uint8_t*>(std::realloc(m_Data, n));
    if (!data)
        throw std::bad_alloc();
    // A whole file's buffer: its page faults would be a good part of the write otherwise.
    AdviseHugePages(data, n);
    m_Data = data;
    m_Capacity = n;
}

std::int32_t RoundToInt32(double v) {
    return Saturate(std::nearbyint(v));
}

std::int32_t TruncToInt32(double v) {
    return Saturate(std::trunc(v));
}
