/*
 * Renders one frame of a 3D view in an offscreen context, either just drawn or also read back as
 * an image. Both entry points share Draw, which sets the context and the GL state, applies the
 * camera inside a pushed matrix and sends the scene through the replay or straight to a
 * GlDevice3D. Labels gather on that device and are painted on the image after readback.
 */
#include "render/Frame3d.h"

#include "draw/Contrast.h"
#include "draw/RecordedScene.h"
#include "render/GlDevice3D.h"
#include "render/GlReplay.h"
#include "render/ImageFile.h"
#include "render/OffscreenGl.h"
#include "render/QtCanvas2D.h"
#include "draw/ViewCamera.h"

#include <GL/gl.h>
#include <QPainter>

namespace {
std::vector<GlDevice3D::PendingLabel> Draw(OffscreenGl& gl, const Frame3dRequest& r) {
    gl.MakeCurrent();
    GlResize(gl.Width(), gl.Height());
    GlBeginFrame(r.background[0], r.background[1], r.background[2]);
    GlDevice3D device(gl.Width(), gl.Height());
    device.m_Style = r.style;
    glPushMatrix();
    if (r.camera)
        r.camera->ApplyView(device);
    if (r.scene) {
        if (r.cache && r.replay) {
            r.replay->SetStyle(r.style);
            // GlReplay::Draw by itself remakes textures only when their number differs, so a new
            // recording with as many but different pictures would show the old ones without this
            // Reset.
            if (r.cache->Update(r.key, r.changesEveryFrame, r.scene))
                r.replay->Reset();
            r.replay->Draw(r.cache->Recording());
        } else {
            r.scene(device);
        }
    }
    if (r.after)
        r.after(device);
    glPopMatrix();
    return device.m_Labels;
}
} // namespace

void DrawFrame3d(OffscreenGl& gl, const Frame3dRequest& request) {
    Draw(gl, request);
    glFinish();
}

QImage RenderFrame3d(OffscreenGl& gl, const Frame3dRequest& request) {
    auto labels = Draw(gl, request);
    QImage image = gl.ReadImage();
    if (!labels.empty()) {
        EnsureGuiApplication();
        QPainter painter(&image);
        std::vector<std::pair<ScreenPoint, std::string>> list;
        for (const auto& l : labels)
            list.push_back({{l.x, l.y}, l.text});
        const RgbColour background{ColourByte(request.background[0]),
                                   ColourByte(request.background[1]),
                                   ColourByte(request.background[2])};
        DrawLabels(painter, list, ShownOn({0, 0, 0}, background));
    }
    return image;
}
