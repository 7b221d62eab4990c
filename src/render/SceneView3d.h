#pragma once

#include "draw/RecordedScene.h"
#include "render/Frame3d.h"
#include "render/GlReplay.h"
#include "view3d/SceneDraw.h"
#include "draw/ViewCamera.h"
#include "view3d/ViewSettings3d.h"

#include <QImage>

class C3do;
class OffscreenGl;

// What a 3DO view keeps to draw its frames: settings, camera, the walk's caches and the fast
// path's recording. The host calls Edited() after every change to the model.
class SceneView3d {
public:
    explicit SceneView3d(C3do* file = nullptr) : m_File(file) {}

    void Edited() { ++m_EditCount; }
    // The frame as the view paints it, through the fast path unless it is switched off.
    Frame3dRequest Request();
    QImage Render(OffscreenGl& gl) { return RenderFrame3d(gl, Request()); }
    int RecordCount() const { return m_Cache.RecordCount(); }

    // Mouse handling of the 3DO view; each returns true when the view must be redrawn.
    // Shift with the left button picks the nearest point, then starts the rotation drag.
    bool LeftButtonDown(int x, int y, bool shift, bool ctrl);
    bool LeftButtonUp();
    // The middle-button point drag (Ctrl moves along z), then the rotation drag.
    bool MouseMove(int x, int y, bool ctrl);
    void MiddleButtonDown(int x, int y) { m_Camera.MiddleButtonDown(x, y); }
    void MiddleButtonUp() { m_Camera.MiddleButtonUp(); }

    C3do* m_File;
    ViewSettings3d m_Settings;
    ViewCamera m_Camera;
    SceneCaches m_Caches;
    bool m_FastPath = true;

private:
    std::int64_t m_EditCount = 0;
    RecordedScene m_Cache;
    GlReplay m_Replay;
};
