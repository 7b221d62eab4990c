/*
 * Converts numbers to and from little-endian bytes by shifting, so the result does not depend on
 * the host's byte order. ReadLe and WriteLe do the work for widths of 1 to 4 bytes, and the typed
 * functions only choose the width and cast.
 */
#include "foundations/BinaryIO.h"

#include "foundations/Host.h"

#include <cstring>

namespace {
// The bytes 34 12 read with a width of 2 give 0x1234. Each byte is widened before its shift, so a
// high top byte cannot overflow a signed int.
std::uint32_t ReadLe(BinaryReader& in, int bytes) {
    std::uint8_t b[4] = {0, 0, 0, 0};
    in.Read(b, static_cast<std::size_t>(bytes));
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

void WriteLe(std::ostream& out, std::uint32_t v, int bytes) {
    char b[4] = {static_cast<char>(v & 0xff), static_cast<char>((v >> 8) & 0xff),
                 static_cast<char>((v >> 16) & 0xff), static_cast<char>((v >> 24) & 0xff)};
    out.write(b, bytes);
}
} // namespace

std::int32_t ReadInt32(BinaryReader& in) {
    return static_cast<std::int32_t>(ReadLe(in, 4));
}
std::uint32_t ReadUInt32(BinaryReader& in) {
    return ReadLe(in, 4);
}
std::uint16_t ReadUInt16(BinaryReader& in) {
    return static_cast<std::uint16_t>(ReadLe(in, 2));
}
std::uint8_t ReadUInt8(BinaryReader& in) {
    return static_cast<std::uint8_t>(ReadLe(in, 1));
}

float ReadFloat(BinaryReader& in) {
    std::uint32_t bits = ReadLe(in, 4);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

void WriteInt32(std::ostream& out, std::int32_t value) {
    WriteLe(out, static_cast<std::uint32_t>(value), 4);
}
void WriteUInt32(std::ostream& out, std::uint32_t value) {
    WriteLe(out, value, 4);
}
// Only the low 16 bits are kept: 70000 is written as 4464.
void WriteUInt16(std::ostream& out, std::uint32_t value) {
    WriteLe(out, value & 0xffff, 2);
}
void WriteUInt8(std::ostream& out, std::uint8_t value) {
    WriteLe(out, value, 1);
}

void WriteFloat(std::ostream& out, float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteLe(out, bits, 4);
    // This tests the stream's whole state, so an earlier failed write is reported here too.
    if (!out)
        ShowMessage("Write Error");
}
