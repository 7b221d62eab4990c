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
// The 12-colour cycle of "random colours". Each view owns one: it runs on across polygons and
// frames of that view and never restarts.
class ColourCycle {
public:
    std::array<float, 3> Next();
    // How many colours the cycle has given.
    unsigned long long Count() const { return m_Counter; }

private:
    unsigned long long m_Counter = 0;
};
