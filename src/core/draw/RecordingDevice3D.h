#pragma once

#include "draw/Device3D.h"
#include "draw/Matrix.h"

#include <string>
#include <vector>

// A device that remembers what was drawn instead of drawing it: every primitive with its
// vertices (as given and under the model-view matrix), their colours and texture
// coordinates, and every state call in order. Projection uses its own matrices.
class RecordingDevice3D : public IDevice3D {
public:
    struct RecordedVertex {
        double x = 0, y = 0, z = 0;    // as given
        double wx = 0, wy = 0, wz = 0; // under the model-view matrix
        float r = 0, g = 0, b = 0;
        float u = 0, v = 0;
        bool textured = false; // texturing was enabled when the primitive began
    };
    struct RecordedPrimitive {
        Primitive primitive = Primitive::Points;
        float pointSize = 1;
        bool textured = false;
        std::vector<RecordedVertex> vertices;
    };
    struct RecordedLabel {
        int x = 0, y = 0;
        std::string text;
    };

    RecordingDevice3D(int width = 1024, int height = 768);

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

    // Only the primitives of one kind.
    std::vector<RecordedPrimitive> Of(Primitive primitive) const;

    std::vector<RecordedPrimitive> m_Primitives;
    std::vector<RecordedLabel> m_Labels;
    std::vector<std::string> m_Calls; // state calls: "push", "pop", "pointSize 5", ...
    std::vector<const TextureRgb*> m_Uploads;
    Mat4 m_ModelView = IdentityMatrix();
    Mat4 m_Projection = IdentityMatrix();
    std::vector<Mat4> m_Stack;
    int m_MaxDepth = 0;
    bool m_InPrimitive = false;
    bool m_TextureOn = false;
    float m_PointSize = 1;
    float m_R = 1, m_G = 1, m_B = 1;
    float m_U = 0, m_V = 0;
    int m_Width;
    int m_Height;
};
