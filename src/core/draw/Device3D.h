#pragma once

#include "images/Texture.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Textures are kTextureSize x kTextureSize texels, rows from the bottom, as the images hand
// them over: red, green and blue bytes, or (a sprite's) red, green, blue and alpha, where alpha
// 0 is a texel that shows what lies behind it.
using TextureRgb = std::vector<std::uint8_t>;
inline bool HasAlpha(const TextureRgb& pixels) {
    return pixels.size() >= static_cast<std::size_t>(4 * kTextureSize * kTextureSize);
}

// A colour component as an 8-bit frame buffer holds it. Both OpenGL paths hand colours over
// as these bytes: a float exactly half-way between two steps (0.5) would otherwise come out as
// 128 when the pipeline keeps it constant and as 127 when it interpolates it.
inline std::uint8_t ColourByte(float c) {
    if (!(c > 0))
        return 0;
    if (c >= 1)
        return 255;
    return static_cast<std::uint8_t>(c * 255.0f + 0.5f);
}

enum class Primitive { Points, Lines, LineLoop, Polygon };

struct WindowPoint {
    double x = 0;
    double y = 0; // from the bottom of the window, as the projection gives it
};

// How a device applies textures: in place of the colour (the plain look) or lit by it, and
// sampled nearest or filtered. A setting of the device, not of the scene.
struct TextureStyle {
    bool modulate = false;
    bool filtered = false;
    bool operator==(const TextureStyle&) const = default;
};

// The 3D device the scene draws on: fixed-function state and immediate vertices. The scene
// walk only ever talks to this; the render library maps it to OpenGL, tests record it.
class IDevice3D {
public:
    virtual ~IDevice3D() = default;

    virtual void Begin(Primitive primitive) = 0;
    virtual void End() = 0;
    virtual void Vertex(double x, double y, double z) = 0;
    virtual void Colour(float r, float g, float b) = 0;
    virtual void TexCoord(float u, float v) = 0;

    virtual void PushMatrix() = 0;
    virtual void PopMatrix() = 0;
    virtual void Translate(double x, double y, double z) = 0;
    virtual void Rotate(float degrees, float x, float y, float z) = 0;
    virtual void Scale(float x, float y, float z) = 0;

    virtual void PointSize(float size) = 0;
    virtual void EnableTexture() = 0;
    virtual void DisableTexture() = 0;
    // Makes the pixels the current 2D texture (repeat, nearest, in place of the colour) and
    // enables texturing; the texels of alpha 0 draw nothing.
    virtual void UploadTexture(const TextureRgb& pixels) = 0;

    // Window coordinates of a point under the current matrices; none when it cannot project.
    virtual std::optional<WindowPoint> Project(double x, double y, double z) = 0;
    // Width and height of the window in pixels.
    virtual std::array<int, 2> WindowSize() const = 0;
    // Text written on top of the finished frame, top-left corner at (x, y) from the top.
    virtual void Label(int x, int y, const std::string& text) = 0;
};
