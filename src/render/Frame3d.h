#pragma once

#include "draw/Device3D.h"

#include <QImage>

#include <functional>

class OffscreenGl;
class RecordedScene;
class GlReplay;
class ViewCamera;

// One frame of a 3D view, offscreen: resize handling, clear, the view transform, then the
// scene (immediate, or replayed from `cache` after recording `scene` when its key changed),
// then `after` (axes, labels) on the immediate device, then readback with the labels written.
struct Frame3dRequest {
    const ViewCamera* camera = nullptr;
    float background[3] = {1, 1, 1};
    std::function<void(IDevice3D&)> scene;
    std::function<void(IDevice3D&)> after;
    // Fast path: both set, plus the key of what the scene depends on.
    RecordedScene* cache = nullptr;
    GlReplay* replay = nullptr;
    std::vector<std::int64_t> key;
    bool changesEveryFrame = false;
    TextureStyle style;
};

QImage RenderFrame3d(OffscreenGl& gl, const Frame3dRequest& request);
// Draws one frame without reading it back (benchmarks).
void DrawFrame3d(OffscreenGl& gl, const Frame3dRequest& request);
