/*
 * Turns a 3DO view's state into a frame request, and its mouse input into camera moves and point
 * edits. A request points back into the view: its callbacks read the settings, camera and model
 * when they run, so the view must outlive it. A dragged point raises the edit count, which goes
 * into the next request's key.
 */
#include "render/SceneView3d.h"

#include "model3do/C3do.h"
#include "draw/PointTools.h"
#include "view3d/SceneKey.h"
#include "view3d/Shading.h"

Frame3dRequest SceneView3d::Request() {
    Frame3dRequest r;
    r.camera = &m_Camera;
    m_Settings.BackgroundRgb(r.background[0], r.background[1], r.background[2]);
    r.style = shading::StyleOf(m_Settings);
    r.scene = [this](IDevice3D& d) {
        SceneContext ctx{d, m_Settings, m_Camera, m_Caches};
        DrawScene(ctx, m_File);
    };
    r.after = [this](IDevice3D& d) {
        SceneContext ctx{d, m_Settings, m_Camera, m_Caches};
        DrawSceneLabels(ctx, m_File);
    };
    if (m_FastPath) {
        r.cache = &m_Cache;
        r.replay = &m_Replay;
        r.key = SceneKey(m_Settings, m_Camera, m_File, m_EditCount);
        r.changesEveryFrame = SceneChangesEveryFrame(m_Settings);
    }
    return r;
}

bool SceneView3d::LeftButtonDown(int x, int y, bool shift, bool ctrl) {
    if (shift && m_File) {
        int i = points3d::PickPoint(m_File->m_Points, m_Camera, m_File->m_Centre, x, y);
        // A negative index means no point was picked, and clears the selection.
        m_File->m_SelectedPoint =
            i < 0 ? nullptr : m_File->m_Points[static_cast<std::size_t>(i)].get();
    }
    m_Camera.LeftButtonDown(x, y, shift || ctrl);
    return true;
}

bool SceneView3d::LeftButtonUp() {
    m_Camera.LeftButtonUp();
    return true;
}

bool SceneView3d::MouseMove(int x, int y, bool ctrl) {
    bool redraw = false;
    // The point drag runs first and its result is kept, so the camera gets the move as well.
    if (m_File && points3d::DragPoint(m_File->m_SelectedPoint, m_Camera, x, y, ctrl)) {
        Edited();
        redraw = true;
    }
    return m_Camera.MouseMove(x, y) || redraw;
}
