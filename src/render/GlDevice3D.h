#pragma once

#include "draw/Device3D.h"

#include <string>
#include <vector>

// The 3D device on the current OpenGL context: fixed function, immediate mode.
class GlDevice3D : public IDevice3D {
public:
    struct PendingLabel {
        int x, y;
        std::string text;
    };

    GlDevice3D(int width, int height) : m_Width(width), m_Height(height) {}
    // How the textures this device uploads show.
    TextureStyle m_Style;

    void Begin(Primitive primitive) override;
    void End() override;
    void Vertex(double x, double y, double z) override;
    void Colour(float r, float g, float b) override;
    void TexCoord(float u, float v) override;
    void PushMatrix() override;
    void PopMatrix() override;
    void Translate(double x, double y, double z) override;
    void Rotate(float degrees, float x, float y, float z) override;
    void Scale(float x, float y, float z) override;
    void PointSize(float size) override;
    void EnableTexture() override;
    void DisableTexture() override;
    void UploadTexture(const TextureRgb& pixels) override;
    std::optional<WindowPoint> Project(double x, double y, double z) override;
    std::array<int, 2> WindowSize() const override { return {m_Width, m_Height}; }
    void Label(int x, int y, const std::string& text) override;

    // Labels are written after the frame has been read back, on top of it.
    std::vector<PendingLabel> m_Labels;

private:
    int m_Width;
    int m_Height;
    bool m_CutOut = false; // the last texture uploaded has see-through texels
};

// Texels of alpha 0 (a sprite's background) draw nothing while `on`. Only while such a texture
// is bound, so that nothing else drawn (an overlay blended over the scene) is tested.
void GlCutOut(bool on);
// The texture environment of a style: laid over the light, or in place of the colour (which for
// an opaque texture is what decal gives, and for a cut-out keeps its alpha for the test).
int GlTextureMode(const TextureStyle& style);

// The 3D view's resize handling: viewport, 45 degree perspective, identity model-view,
// hints, depth test.
void GlResize(int width, int height);
// The start of a frame: clear colour and depth, depth test, fill mode, smooth shading, and a
// known state (no texture, point size 1) so that every frame starts alike.
void GlBeginFrame(float r, float g, float b);
