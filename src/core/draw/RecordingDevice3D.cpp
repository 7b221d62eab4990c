/*
 * Plays the part of a 3D device by keeping the current state (matrix, colour, texture coordinates,
 * point size, texturing) in members and copying it into each primitive and vertex as it arrives.
 * Matrix, texture and point size calls also add a line to m_Calls, while colours and texture
 * coordinates show up only in the vertices. Vertices count only between Begin and End.
 */
#include "draw/RecordingDevice3D.h"

#include "foundations/Format.h"

RecordingDevice3D::RecordingDevice3D(int width, int height) : m_Width(width), m_Height(height) {}

void RecordingDevice3D::Begin(Primitive primitive) {
    m_InPrimitive = true;
    // Point size and texture flag are copied here, so a change after Begin does not alter this
    // primitive's own values.
    m_Primitives.push_back({primitive, m_PointSize, m_TextureOn, {}});
}

void RecordingDevice3D::End() {
    m_InPrimitive = false;
}

void RecordingDevice3D::Vertex(double x, double y, double z) {
    // A vertex outside Begin and End is dropped, which also keeps back() off an empty list.
    if (!m_InPrimitive)
        return;
    auto w = TransformPoint(m_ModelView, x, y, z);
    m_Primitives.back().vertices.push_back(
        {x, y, z, w[0], w[1], w[2], m_R, m_G, m_B, m_U, m_V, m_TextureOn});
}

void RecordingDevice3D::Colour(float r, float g, float b) {
    m_R = r;
    m_G = g;
    m_B = b;
}

void RecordingDevice3D::TexCoord(float u, float v) {
    m_U = u;
    m_V = v;
}

void RecordingDevice3D::PushMatrix() {
    m_Stack.push_back(m_ModelView);
    // Counts the saved matrices after the push, so two nested pushes give 2; pops do not lower it.
    if (static_cast<int>(m_Stack.size()) > m_MaxDepth)
        m_MaxDepth = static_cast<int>(m_Stack.size());
    m_Calls.push_back("push");
}

void RecordingDevice3D::PopMatrix() {
    // With nothing saved the matrix stays as it is, yet the "pop" is still logged, so unbalanced
    // calls remain visible.
    if (!m_Stack.empty()) {
        m_ModelView = m_Stack.back();
        m_Stack.pop_back();
    }
    m_Calls.push_back("pop");
}

void RecordingDevice3D::Translate(double x, double y, double z) {
    m_ModelView = Multiply(m_ModelView, TranslationMatrix(x, y, z));
    m_Calls.push_back(StrFormat("translate %g %g %g", x, y, z));
}

void RecordingDevice3D::Rotate(float degrees, float x, float y, float z) {
    m_ModelView = Multiply(m_ModelView, RotationMatrix(degrees, x, y, z));
    m_Calls.push_back(StrFormat("rotate %g %g %g %g", degrees, x, y, z));
}

void RecordingDevice3D::Scale(float x, float y, float z) {
    m_ModelView = Multiply(m_ModelView, ScaleMatrix(x, y, z));
    m_Calls.push_back(StrFormat("scale %g %g %g", x, y, z));
}

void RecordingDevice3D::PointSize(float size) {
    m_PointSize = size;
    m_Calls.push_back(StrFormat("pointSize %g", size));
}

void RecordingDevice3D::EnableTexture() {
    m_TextureOn = true;
    m_Calls.push_back("enableTexture");
}

void RecordingDevice3D::DisableTexture() {
    m_TextureOn = false;
    m_Calls.push_back("disableTexture");
}

void RecordingDevice3D::UploadTexture(const TextureRgb& pixels) {
    // Only the address is kept, so the pixels must outlive any use of m_Uploads; uploading the
    // same block twice lists it twice.
    m_Uploads.push_back(&pixels);
    m_TextureOn = true;
    m_Calls.push_back("upload");
}

std::optional<WindowPoint> RecordingDevice3D::Project(double x, double y, double z) {
    // No method here changes m_Projection, so it is the identity unless a caller assigns it.
    auto p = ProjectPoint(x, y, z, m_ModelView, m_Projection, {0, 0, m_Width, m_Height});
    if (!p)
        return std::nullopt;
    return WindowPoint{p->x, p->y};
}

void RecordingDevice3D::Label(int x, int y, const std::string& text) {
    m_Labels.push_back({x, y, text});
}

std::vector<RecordingDevice3D::RecordedPrimitive> RecordingDevice3D::Of(Primitive primitive) const {
    std::vector<RecordedPrimitive> out;
    for (const auto& p : m_Primitives)
        if (p.primitive == primitive)
            out.push_back(p);
    return out;
}
