/*
 * Appends values to one growing buffer; wider numbers are split down to u8, low half first, so
 * 0x1234 becomes 34 12.
 */
#include "support/Bytes.h"

#include <cstring>

Bytes& Bytes::u8(std::uint8_t v) {
    m_Data.push_back(v);
    return *this;
}
Bytes& Bytes::u16(std::uint16_t v) {
    return u8(v & 0xff).u8(v >> 8);
}
Bytes& Bytes::u32(std::uint32_t v) {
    return u16(v & 0xffff).u16(v >> 16);
}
Bytes& Bytes::i32(std::int32_t v) {
    return u32(static_cast<std::uint32_t>(v));
}
Bytes& Bytes::f32(float v) {
    std::uint32_t bits;
    // Copies the bit pattern without a pointer cast that would break aliasing rules: 1.0f becomes
    // 00 00 80 3F.
    std::memcpy(&bits, &v, 4);
    return u32(bits);
}
Bytes& Bytes::str(const std::string& s) {
    m_Data.insert(m_Data.end(), s.begin(), s.end());
    return *this;
}
Bytes& Bytes::fixed(const std::string& s, std::size_t width) {
    std::string t = s.substr(0, width);
    // A string that fills the width gets no terminator.
    t.resize(width, '\0');
    return str(t);
}
Bytes& Bytes::raw(const std::vector<std::uint8_t>& b) {
    m_Data.insert(m_Data.end(), b.begin(), b.end());
    return *this;
}
Bytes& Bytes::fill(std::size_t n, std::uint8_t v) {
    m_Data.insert(m_Data.end(), n, v);
    return *this;
}
