/*
 * Turns a polygon's colour word into red, green and blue. PaletteRuleColour takes a small word as
 * a palette index and splits any other, negative ones included, into bytes. ColourCycle ignores
 * the word and hands out fixed colours in turn.
 */
#include "drawing/PolygonPalette.h"

#include "foundations/Format.h"
#include "foundations/Log.h"
#include "images/Palette.h"

namespace {

const float kCycle[12][3] = {{1, 0, 0},    {0, 1, 0},       {0, 0, 1},       {1, 1, 0},
                             {1, 0, 1},    {0, 1, 1},       {0.5f, 0, 0},    {0, 0.5f, 0},
                             {0, 0, 0.5f}, {0.5f, 0.5f, 0}, {0.5f, 0, 0.5f}, {0, 0.5f, 0.5f}};
} // namespace

// The index must lie inside the palette; PaletteRuleColour tests the range before it calls.
RgbColour PolygonPaletteEntry(int index) {
    // The polygon colours are the built-in palette of the images.
    const Rgb& c = BuiltInPalette()[static_cast<std::size_t>(index)];
    return {c.red, c.green, c.blue};
}

std::array<float, 3> ColourCycle::Next() {
    // The counter runs on and only the remainder picks the row, so the 13th call gives red again.
    const float* c = kCycle[m_Counter % 12];
    ++m_Counter;
    return {c[0], c[1], c[2]};
}

RgbColour SplitColourWord(std::int32_t word) {
    // Unsigned, so the shifts work on plain bits: 0x00FF8000 gives 255, 128, 0. The top byte is
    // ignored.
    auto u = static_cast<std::uint32_t>(word);
    return {static_cast<int>((u >> 16) & 0xFF), static_cast<int>((u >> 8) & 0xFF),
            static_cast<int>(u & 0xFF)};
}

RgbColour PaletteRuleColour(std::int32_t word) {
    if (word >= 0 && word < kPolygonPaletteSize) {
        RgbColour c = PolygonPaletteEntry(word);
        if (c == RgbColour{0, 0, 0} && word != 0 && word != 31)
            LogOut() << StrFormat("(%d)", word);
        return c;
    }
    return SplitColourWord(word);
}
