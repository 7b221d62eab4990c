/*
 * Draws a selection's segments and points twice over the frame, first wide in the halo colour,
 * then narrower in the line colour, so that the halo shows as a rim.
 */
#include "render/GlSelection.h"

#include <GL/gl.h>

namespace {
// The ends go to GL as packed x, y, z floats.
static_assert(sizeof(SelectionOutline::Xyz) == 3 * sizeof(float));

void DrawPass(const SelectionOutline& o, const std::array<float, 3>& colour, float lineWidth,
              float pointSize) {
    glColor3f(colour[0], colour[1], colour[2]);
    glLineWidth(lineWidth);
    glPointSize(pointSize);
    if (!o.segments.empty()) {
        glVertexPointer(3, GL_FLOAT, 0, o.segments.data());
        glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(o.segments.size()));
    }
    if (!o.points.empty()) {
        glVertexPointer(3, GL_FLOAT, 0, o.points.data());
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(o.points.size()));
    }
}
} // namespace

void DrawSelectionOverlay(const SelectionOutline& outline, const Mat4& modelView,
                          const SelectionLook& look, float pixelRatio) {
    if (outline.Empty())
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_POINT_BIT | GL_DEPTH_BUFFER_BIT);
    // Vertex array settings are client state, which glPushAttrib does not save.
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixd(modelView.data());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    // An enabled colour array would override the pass's glColor3f, and any of these arrays would
    // be read from pointers not meant for this outline.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    const float r = pixelRatio > 0 ? pixelRatio : 1;
    DrawPass(outline, look.halo, 6 * r, 12 * r);
    DrawPass(outline, look.line, 3 * r, 7 * r);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
}
