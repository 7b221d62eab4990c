#pragma once
// What the 3D view draws of a whole file (every object, at any distance), recorded: the side
// the export's and the round trip's tests compare with.

#include "draw/RecordingDevice3D.h"
#include "draw/ViewCamera.h"
#include "model3do/C3do.h"
#include "view3d/SceneDraw.h"
#include "view3d/ViewSettings3d.h"

#include <vector>

inline std::vector<RecordingDevice3D::RecordedPrimitive> DrawnByTheView(C3do& file, bool textures) {
    ViewSettings3d all;
    all.showObjects = 1;
    all.showTextures = textures ? 1 : 0;
    all.m_DrawDistance = -2;
    RecordingDevice3D device;
    ViewCamera camera;
    SceneCaches caches;
    SceneContext ctx{device, all, camera, caches};
    DrawNode(ctx, file.m_TopNode, &file, -1);
    return device.m_Primitives;
}
