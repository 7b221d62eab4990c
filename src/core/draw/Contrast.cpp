#include "draw/Contrast.h"

#include <algorithm>
#include <cmath>

namespace {
float Unit(int component) {
    return static_cast<float>(std::clamp(component, 0, 255)) / 255.0f;
}

int Byte(float unit) {
    return static_cast<int>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f));
}

// The colour with its lightness (the mean of its largest and smallest component) turned
// round: each component moves by the same amount, so the hue and the spread stay.
RgbColour LightnessTurned(const RgbColour& c) {
    const int high = std::max({c.red, c.green, c.blue});
    const int low = std::min({c.red, c.green, c.blue});
    const int shift = 255 - high - low;
    return {std::clamp(c.red + shift, 0, 255), std::clamp(c.green + shift, 0, 255),
            std::clamp(c.blue + shift, 0, 255)};
}
} // namespace

float Luminance(float r, float g, float b) {
    return 0.3f * r + 0.59f * g + 0.11f * b;
}

float Luminance(const RgbColour& c) {
    return Luminance(Unit(c.red), Unit(c.green), Unit(c.blue));
}

bool IsLightBackground(const RgbColour& background) {
    return Luminance(background) > 0.5f;
}

RgbColour ShownOn(const RgbColour& colour, const RgbColour& background) {
    if (IsLightBackground(background))
        return colour;
    const RgbColour turned = LightnessTurned(colour);
    const float want = Luminance(background) + kMinContrast;
    const float have = Luminance(turned);
    if (have >= want)
        return turned;
    // Towards white, as far as it takes: luminance grows in step with the mix.
    const float mix = (want - have) / (1.0f - have);
    auto towardsWhite = [mix](int v) { return Byte(Unit(v) + (1.0f - Unit(v)) * mix); };
    return {towardsWhite(turned.red), towardsWhite(turned.green), towardsWhite(turned.blue)};
}

ContrastCanvas2D::ContrastCanvas2D(ICanvas2D& inner, RgbColour background)
    : m_Inner(inner), m_Background(background) {
    SetPen(Pen::StockBlack());
}

RgbColour ContrastCanvas2D::Shown(const RgbColour& colour) {
    if (!(colour == m_Asked)) {
        m_Asked = colour;
        m_Given = ShownOn(colour, m_Background);
    }
    return m_Given;
}

void ContrastCanvas2D::SetPen(const Pen& pen) {
    Pen shown = pen;
    shown.colour = Shown(pen.colour);
    m_Inner.SetPen(shown);
}

void ContrastCanvas2D::SetBrush(const Brush& brush) {
    Brush shown = brush;
    if (brush.style == Brush::Style::Solid)
        shown.colour = Shown(brush.colour);
    m_Inner.SetBrush(shown);
}
