#pragma once

#include "foundations/BinaryReader.h"

#include <cstdint>
#include <ostream>

// A file cut short reads its missing values as 0. The records they stand for may take this
// much memory beyond what the bytes present account for, so that a hostile count in a header
// cannot make a reader allocate without bound.
constexpr std::uint64_t kMissingRecordsAllowance = std::uint64_t{1} << 20;

// Little-endian helpers shared by every format. Short reads leave the missing bytes 0.
std::int32_t ReadInt32(BinaryReader& in);
std::uint32_t ReadUInt32(BinaryReader& in);
float ReadFloat(BinaryReader& in);
std::uint16_t ReadUInt16(BinaryReader& in);
std::uint8_t ReadUInt8(BinaryReader& in);

void WriteInt32(std::ostream& out, std::int32_t value);
void WriteUInt32(std::ostream& out, std::uint32_t value);
void WriteUInt16(std::ostream& out, std::uint32_t value);
void WriteFloat(std::ostream& out, float value);
void WriteUInt8(std::ostream& out, std::uint8_t value);
