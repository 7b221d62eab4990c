#pragma once

#include <cstdint>

// Whether a picture of `pixels` pixels may be decoded from `bytesPresent` bytes: small pictures
// always, larger ones only when the file holds at least a byte per pixel, so that a hostile
// size cannot make us allocate far beyond the file.
inline bool ImageFitsBytes(std::uint64_t pixels, std::uint64_t bytesPresent) {
    constexpr std::uint64_t kAlwaysAllowed = 65536;
    return pixels <= kAlwaysAllowed || pixels <= bytesPresent;
}
