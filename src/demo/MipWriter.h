#pragma once

#include "demo/Images.h"

#include <ostream>

// Mip textures in the simulation's own layout: the fixed header, then the colour map (4-bit
// images only), the bitmap marker, the bitmap header and the pixel data chunks.

// Format 0: pixel values 0..15, shown in the colours of the map; two pixels a byte, high
// nibble first, the data chunk padded to width × height bytes as the reader consumes it.
void WriteMip4Bit(std::ostream& out, const IndexedImage& nibbles, const ColourMap16& colours);
// Format 2: indices into the built-in palette, one byte a pixel.
void WriteMipIndexed(std::ostream& out, const IndexedImage& indices);
// Format 4: five bits a channel (blue in bits 10-14, green 5-9, red 0-4), two bytes a pixel,
// little-endian. The reader scales a channel by 7, so 217 is the brightest level.
void WriteMip15Bit(std::ostream& out, const RgbImage& image);

// The 15-bit value that shows the colour as near as the format allows.
std::uint16_t Pack15(DemoRgb c);
