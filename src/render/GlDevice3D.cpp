/*
 * Turns the calls of the 3D device interface into immediate OpenGL calls, and sets up the
 * viewport, projection and state that a frame starts from. GlResize comes before a frame's drawing
 * and leaves the model-view matrix selected, which the matrix methods here then change. Uploading
 * a texture records whether it has see-through texels, and that flag decides the alpha test
 * whenever texturing is switched on again. Labels are not drawn but stored for the caller.
 */
#include "render/GlDevice3D.h"

#include <GL/gl.h>
#include <GL/glu.h>

namespace {
GLenum Mode(Primitive p) {
    switch (p) {
    case Primitive::Points:
        return GL_POINTS;
    case Primitive::Lines:
        return GL_LINES;
    case Primitive::LineLoop:
        return GL_LINE_LOOP;
    case Primitive::Polygon:
        return GL_POLYGON;
    }
    return GL_POINTS;
}
} // namespace

void GlDevice3D::Begin(Primitive primitive) {
    glBegin(Mode(primitive));
}
void GlDevice3D::End() {
    glEnd();
}
void GlDevice3D::Vertex(double x, double y, double z) {
    glVertex3d(x, y, z);
}
void GlDevice3D::Colour(float r, float g, float b) {
    glColor3ub(ColourByte(r), ColourByte(g), ColourByte(b));
}
void GlDevice3D::TexCoord(float u, float v) {
    glTexCoord2f(u, v);
}
void GlDevice3D::PushMatrix() {
    glPushMatrix();
}
void GlDevice3D::PopMatrix() {
    glPopMatrix();
}
void GlDevice3D::Translate(double x, double y, double z) {
    glTranslated(x, y, z);
}
void GlDevice3D::Rotate(float degrees, float x, float y, float z) {
    glRotatef(degrees, x, y, z);
}
void GlDevice3D::Scale(float x, float y, float z) {
    glScalef(x, y, z);
}
void GlDevice3D::PointSize(float size) {
    glPointSize(size);
}
void GlDevice3D::EnableTexture() {
    glEnable(GL_TEXTURE_2D);
    // DisableTexture switched the alpha test off, so it is set again from the last upload.
    GlCutOut(m_CutOut);
}
void GlDevice3D::DisableTexture() {
    glDisable(GL_TEXTURE_2D);
    GlCutOut(false);
}

void GlCutOut(bool on) {
    if (on) {
        // Texels pass whole or not at all: an alpha byte of 127 is about 0.498 and is dropped, 128
        // is about 0.502 and is drawn.
        glAlphaFunc(GL_GREATER, 0.5f);
        glEnable(GL_ALPHA_TEST);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
}

int GlTextureMode(const TextureStyle& style) {
    return style.modulate ? GL_MODULATE : GL_REPLACE;
}

void GlDevice3D::UploadTexture(const TextureRgb& pixels) {
    const int n = kTextureSize;
    // A picture too short for RGB leaves the previous texture, its cut-out flag and the enabled
    // state as they were.
    if (pixels.size() < static_cast<std::size_t>(n * n * 3))
        return;
    m_CutOut = HasAlpha(pixels);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, m_CutOut ? 4 : 3, n, n, 0, m_CutOut ? GL_RGBA : GL_RGB,
                 GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    const GLint filter = m_Style.filtered ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // The minifying filter has to be set: GL's default expects mipmaps, and with level 0 alone the
    // texture would count as incomplete and not show.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GlTextureMode(m_Style));
    glEnable(GL_TEXTURE_2D);
    GlCutOut(m_CutOut);
    glShadeModel(GL_SMOOTH);
}

std::optional<WindowPoint> GlDevice3D::Project(double x, double y, double z) {
    GLdouble model[16], proj[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, proj);
    glGetIntegerv(GL_VIEWPORT, viewport);
    GLdouble wx, wy, wz;
    // Fails when the matrices cannot be inverted or the point has no perspective divide; otherwise
    // the result is in GL window coordinates, with y counted up from the bottom.
    if (gluProject(x, y, z, model, proj, viewport, &wx, &wy, &wz) != GL_TRUE)
        return std::nullopt;
    return WindowPoint{wx, wy};
}

void GlDevice3D::Label(int x, int y, const std::string& text) {
    m_Labels.push_back({x, y, text});
}

void GlResize(int width, int height) {
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A height of 0 is taken as 1, which avoids the division: 800 by 600 gives 1.33, 800 by 0
    // gives 800.
    double aspect = height == 0 ? static_cast<double>(width)
                                : static_cast<double>(width) / static_cast<double>(height);
    gluPerspective(45.0, aspect, 0.3, 100000.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glHint(GL_POLYGON_SMOOTH_HINT, GL_NICEST);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glDrawBuffer(GL_BACK);
    glEnable(GL_DEPTH_TEST);
}

void GlBeginFrame(float r, float g, float b) {
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_LIGHT0);
    glDepthFunc(GL_LESS);
    glEnable(GL_DEPTH_TEST);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glShadeModel(GL_SMOOTH);
    glDisable(GL_TEXTURE_2D);
    GlCutOut(false);
    glPointSize(1);
    glColor3f(1, 1, 1);
    glTexCoord2f(0, 0);
}
