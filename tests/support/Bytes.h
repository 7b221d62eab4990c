/*
 * Collects bytes through calls that return the builder itself, so a fixture can be written as one
 * chain in the order of its fields.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Little-endian byte builder for fixtures.
class Bytes {
public:
    Bytes& u8(std::uint8_t v);
    Bytes& u16(std::uint16_t v);
    Bytes& i32(std::int32_t v);
    Bytes& u32(std::uint32_t v);
    Bytes& f32(float v);
    Bytes& str(const std::string& s);                      // the characters, no terminator
    Bytes& fixed(const std::string& s, std::size_t width); // NUL-padded (or cut) to width
    Bytes& raw(const std::vector<std::uint8_t>& b);
    Bytes& fill(std::size_t n, std::uint8_t v = 0);

    std::size_t size() const { return m_Data.size(); }
    const std::vector<std::uint8_t>& data() const { return m_Data; }
    std::string text() const { return std::string(m_Data.begin(), m_Data.end()); }
    // Lets a builder stand in for a byte vector. The reference is valid only while the builder
    // lives.
    operator const std::vector<std::uint8_t>&() const { return m_Data; }

private:
    std::vector<std::uint8_t> m_Data;
};
