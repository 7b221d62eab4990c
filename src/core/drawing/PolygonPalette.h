#pragma once

#include "draw/Painter2D.h"

#include <array>
#include <cstdint>

constexpr int kPolygonPaletteSize = 255;

// Entry 0-254 of the built-in polygon palette.
RgbColour PolygonPaletteEntry(int index);
// Bits 16-23, 8-15 and 0-7 of a colour word as red, green and blue.
RgbColour SplitColourWord(std::int32_t word);
// A palette index for 0-254 (logging a black entry other than 0 and 31), else the word split.
RgbColour PaletteRuleColour(std::int32_t word);
// The next colour of the process-wide 12-colour cycle; the cycle never restarts.
std::array<float, 3> NextCycleColour();
unsigned long long CycleCounter();
