#pragma once

#include "demo/Images.h"

#include <array>
#include <ostream>

// A PBF picture in its 5-6-5 form (format 3): the 12-byte lead, the bitmap header chunk and
// the pixel chunk, rows of 2 × width bytes, top row first.
void WritePbf565(std::ostream& out, const RgbImage& image);

// A PCX picture (version 5, 8 bits a pixel, run-length coded) with its 256-colour palette.
void WritePcx(std::ostream& out, const IndexedImage& image,
              const std::array<DemoRgb, 256>& palette);
