/*
 * Plays a recorded scene back from vertex arrays, keeping one texture object for each picture of
 * the recording. Reset empties the texture list, and the next Draw sees that its length differs
 * from the recording's and uploads again. After that, Draw walks the commands in their recorded
 * order, so matrix, texture and point size changes apply to the draws that follow them. Deleting
 * and making textures both need the owning context to be current, in the destructor too if
 * textures are left.
 */
#include "render/GlReplay.h"

#include "render/GlDevice3D.h"

#include <GL/gl.h>

GlReplay::~GlReplay() {
    Reset();
}

void GlReplay::Reset() {
    if (!m_Textures.empty())
        glDeleteTextures(static_cast<GLsizei>(m_Textures.size()), m_Textures.data());
    m_Textures.clear();
    m_CutOut.clear();
}

void GlReplay::SetStyle(const TextureStyle& style) {
    if (style == m_Style)
        return;
    m_Style = style;
    // The filter is stored in each texture object when it is made, so the old objects cannot take
    // on a new style.
    Reset();
}

void GlReplay::Draw(const SceneRecording& rec) {
    const GLint filter = m_Style.filtered ? GL_LINEAR : GL_NEAREST;
    // Equal lengths mean the textures are kept without comparing their contents; a recording
    // without textures makes none.
    if (m_Textures.size() != rec.m_Textures.size()) {
        Reset();
        m_Textures.resize(rec.m_Textures.size());
        m_CutOut.assign(rec.m_Textures.size(), false);
        if (!m_Textures.empty())
            glGenTextures(static_cast<GLsizei>(m_Textures.size()), m_Textures.data());
        const int n = kTextureSize;
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        for (std::size_t i = 0; i < m_Textures.size(); ++i) {
            glBindTexture(GL_TEXTURE_2D, m_Textures[i]);
            const TextureRgb* px = rec.m_Textures[i];
            // A missing or short picture still keeps its name in the list, so that the recording's
            // texture numbers go on matching; with no image, GL draws it as if untextured.
            if (px && px->size() >= static_cast<std::size_t>(n * n * 3)) {
                m_CutOut[i] = HasAlpha(*px);
                glTexImage2D(GL_TEXTURE_2D, 0, m_CutOut[i] ? 4 : 3, n, n, 0,
                             m_CutOut[i] ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, px->data());
            }
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        }
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    // The environment mode belongs to the context and not to a texture object, so it is set at
    // each Draw, even when the textures are reused.
    if (!rec.m_Textures.empty())
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GlTextureMode(m_Style));
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // GL reads these arrays from the recording's own memory during the draws below, so the
    // recording must not change before they are done. All three are tightly packed and share one
    // vertex number: a draw with first 6 starts at position float 18, colour byte 18 and texture
    // coordinate float 12.
    glVertexPointer(3, GL_FLOAT, 0, rec.m_Positions.data());
    glColorPointer(3, GL_UNSIGNED_BYTE, 0, rec.m_Colours.data());
    glTexCoordPointer(2, GL_FLOAT, 0, rec.m_TexCoords.data());
    using K = SceneRecording::Kind;
    for (const SceneRecording::Command& c : rec.m_Commands) {
        switch (c.kind) {
        case K::Draw: {
            GLenum mode = c.mode == SceneRecording::Mode::Triangles ? GL_TRIANGLES
                          : c.mode == SceneRecording::Mode::Lines   ? GL_LINES
                                                                    : GL_POINTS;
            glDrawArrays(mode, c.first, c.count);
            break;
        }
        case K::Push:
            glPushMatrix();
            break;
        case K::Pop:
            glPopMatrix();
            break;
        case K::Translate:
            glTranslated(c.args[0], c.args[1], c.args[2]);
            break;
        case K::Rotate:
            glRotatef(static_cast<float>(c.args[0]), static_cast<float>(c.args[1]),
                      static_cast<float>(c.args[2]), static_cast<float>(c.args[3]));
            break;
        case K::Scale:
            glScalef(static_cast<float>(c.args[0]), static_cast<float>(c.args[1]),
                     static_cast<float>(c.args[2]));
            break;
        case K::PointSize:
            glPointSize(static_cast<float>(c.args[0]));
            break;
        case K::EnableTexture:
            glEnable(GL_TEXTURE_2D);
            break;
        case K::DisableTexture:
            glDisable(GL_TEXTURE_2D);
            break;
        case K::BindTexture:
            // A number outside the list leaves the previous texture and alpha test in force.
            if (c.texture >= 0 && static_cast<std::size_t>(c.texture) < m_Textures.size()) {
                glBindTexture(GL_TEXTURE_2D, m_Textures[static_cast<std::size_t>(c.texture)]);
                // With texturing off the colour's alpha, 1, passes the test.
                GlCutOut(m_CutOut[static_cast<std::size_t>(c.texture)]);
            }
            break;
        }
    }
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    // The last texture bound may have left the alpha test on, which would affect what is drawn
    // after the scene.
    GlCutOut(false);
    // Array colours leave the current colour undefined; restore the walk's.
    if (rec.m_ColourSet)
        glColor3ub(ColourByte(rec.m_FinalColour[0]), ColourByte(rec.m_FinalColour[1]),
                   ColourByte(rec.m_FinalColour[2]));
}
