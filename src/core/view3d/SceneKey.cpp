/*
 * Builds the list of integers that tells whether a recorded drawing still matches the view.
 */
#include "view3d/SceneKey.h"

#include "model3do/C3do.h"
#include "view3d/SceneDraw.h"
#include "draw/ViewCamera.h"
#include "view3d/ViewSettings3d.h"

#include <cstring>

namespace {
// Keeps the exact bit pattern; a plain conversion would turn both 0.2 and 0.7 into 0 and hide the
// change.
std::int64_t Bits(double v) {
    std::int64_t out;
    std::memcpy(&out, &v, sizeof out);
    return out;
}
} // namespace

RecordedScene::Key SceneKey(const ViewSettings3d& s, const ViewCamera& camera, C3do* file,
                            std::int64_t editCount) {
    RecordedScene::Key key;
    for (int v : s.Values())
        key.push_back(v);
    key.push_back(Bits(s.m_PlaneSquareSize));
    key.push_back(camera.m_LeftDown && !s.fullSceneWhileRotating);
    key.push_back(camera.m_MiddleUsed);
    key.push_back(editCount);
    key.push_back(reinterpret_cast<std::intptr_t>(file));
    if (file) {
        // Must come before the centre is read, under the same condition as in OpenGLDraw, or the
        // walk could move the centre after the key was made.
        if (file->m_BoundsDirty || camera.m_MiddleUsed) {
            ComputeBounds(*file);
            file->m_BoundsDirty = 0;
        }
        for (double c : file->m_Centre)
            key.push_back(Bits(c));
        key.push_back(reinterpret_cast<std::intptr_t>(file->m_SelectedPoint));
        key.push_back(reinterpret_cast<std::intptr_t>(file->m_TopNode));
    }
    return key;
}

bool SceneChangesEveryFrame(const ViewSettings3d& settings) {
    return settings.showRandomColors != 0;
}
