#include "render/SceneView3d.h"

#include "view3d/SceneKey.h"

Frame3dRequest SceneView3d::Request() {
    Frame3dRequest r;
    r.camera = &m_Camera;
    m_Settings.BackgroundRgb(r.background[0], r.background[1], r.background[2]);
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
