#pragma once

#include <cstdint>
#include <vector>

enum class MipVariant { Ravola = 0, Tamber2 = 1, Hollo = 2 };

// Bytes one pixel takes in a pixel data chunk: two for the 16-bit formats, else one.
int MipBytesPerPixel(int format, MipVariant variant);
bool IsKnownMipFormat(int format);
// Whether the format decodes to 8-bit colour-map indices rather than blue, green, red bytes.
bool IsIndexedMipFormat(int format);

// Decodes `count` pixels of the chunk's bytes (missing bytes count as 0) into packed pixels:
// one index byte each for the 4-bit formats (nibble + 1), blue, green, red for the others. An
// unknown format gives black.
std::vector<std::uint8_t> DecodeMipPixels(int format, MipVariant variant,
                                          const std::vector<std::uint8_t>& data, std::size_t count);
