#pragma once

#include "draw/Matrix.h"
#include "view3d/SelectionOutline.h"

// Draws a selection's outline over the finished frame under `modelView` (the file's frame):
// in front of everything, so a selection behind other polygons still shows; a wide halo, then
// a narrow line over it. `pixelRatio` scales the widths to the frame buffer's pixels. Leaves
// the GL state as it found it.
void DrawSelectionOverlay(const SelectionOutline& outline, const Mat4& modelView,
                          const SelectionLook& look, float pixelRatio);
