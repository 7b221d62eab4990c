#pragma once

#include "foundations/BinaryReader.h"

#include <cstdint>
#include <ostream>

// Copies up to `count` bytes from the reader into the stream in bounded chunks; returns the
// number copied (fewer when the reader ends first or the stream fails).
std::int64_t CopyBytes(BinaryReader& in, std::ostream& out, std::uint64_t count);
