// Frames per second of the 3DO scene at 1024 x 768, offscreen: the immediate-mode walk, the
// recorded fast path, and one bare array draw of the same triangles (the limit of this OpenGL
// here); the tree's selection of the root outlined. Exits 1 when the fast path is more than 1.2
// times slower than the bare draw, or the selection's collection or drawing over its limit.
#include "draw/RecordedScene.h"
#include "images/Mip.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/Polygons.h"
#include "model3do/Selectors.h"
#include "render/Frame3d.h"
#include "render/GlReplay.h"
#include "render/GlSelection.h"
#include "render/OffscreenGl.h"
#include "view3d/SceneDraw.h"
#include "view3d/SceneKey.h"
#include "view3d/SelectionOutline.h"
#include "draw/ViewCamera.h"
#include "view3d/ViewSettings3d.h"

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

struct Model {
    C3do file;
    std::vector<std::unique_ptr<CMip>> images;
    int polygons = 0;
    int next = 0;

    template <class T, class... A> T* Make(Node* parent, A... args) {
        auto* n = new T(0, parent, args...);
        n->SetFile(&file);
        file.m_Repository.Add(n, next++);
        if (parent)
            parent->m_Children.push_back(n);
        return n;
    }
};

// A grid of quads on a gently waving surface, in groups of 1000: flat groups with one colour
// word per polygon, textured groups under a texture name with one of four images.
void Build(Model& m, int side) {
    for (int i = 0; i < 4; ++i) {
        auto mip = std::make_unique<CMip>();
        std::vector<std::uint8_t> pixels(64 * 64);
        for (std::size_t k = 0; k < pixels.size(); ++k)
            pixels[k] = static_cast<std::uint8_t>((k * 7 + static_cast<std::size_t>(i) * 50) % 254);
        mip->m_Image.Create(64, 64, pixels.data(), 0);
        mip->m_Loaded = 1;
        m.images.push_back(std::move(mip));
    }
    // One texture name per image: the file keeps each name's image.
    for (int i = 0; i < 4; ++i) {
        m.file.AddString("tex" + std::to_string(i), 5 * i);
        m.file.m_TextureImages[5 * i] = m.images[static_cast<std::size_t>(i)].get();
    }
    for (int y = 0; y <= side; ++y)
        for (int x = 0; x <= side; ++x) {
            auto* p = new Point3D(&m.file, 0);
            p->m_X = x - side / 2.0;
            p->m_Y = y - side / 2.0;
            p->m_Z = 0.5 * ((x * 7 + y * 3) % 5);
            m.file.AddPoint(p);
        }
    Node* root = m.Make<NodeFour>(nullptr);
    m.file.m_TopNode = root;
    Node* group = nullptr;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int q = y * side + x;
            const bool textured = (q / 1000) % 2 == 1;
            if (q % 1000 == 0) {
                if (textured) {
                    auto* sel = m.Make<NodeSelection1>(root, -1);
                    sel->m_StringOffset = 5 * ((q / 1000 / 2) % 4);
                    group = sel;
                } else {
                    group = m.Make<NodeFour>(root);
                }
            }
            NodePolygon* p = textured
                                 ? static_cast<NodePolygon*>(m.Make<NodePolygonTexture81f>(group))
                                 : static_cast<NodePolygon*>(m.Make<NodePolygonFlat81b>(group));
            p->Allocate(4);
            const int a = y * (side + 1) + x;
            const int v[4] = {a, a + 1, a + side + 2, a + side + 1};
            for (int k = 0; k < 4; ++k)
                p->Vertices()[k] = v[k];
            p->m_Colour = (q * 2654435761u) & 0xFFFFFF;
            ++m.polygons;
        }
}

double Seconds(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
}

template <class F> double FramesPerSecond(int frames, F&& frame) {
    frame(); // warm up
    auto start = Clock::now();
    for (int i = 0; i < frames; ++i)
        frame();
    return frames / Seconds(start, Clock::now());
}
} // namespace

int main(int argc, char** argv) {
    const int side = argc > 1 ? std::atoi(argv[1]) : 710; // 710 x 710 = 504,100 polygons
    const int frames = argc > 2 ? std::atoi(argv[2]) : 3;
    Model model;
    Build(model, side);
    OffscreenGl gl;
    if (!gl.Create(1024, 768)) {
        std::fprintf(stderr, "%s\n", gl.Error().c_str());
        return 1;
    }
    ViewSettings3d settings;
    settings.showTextures = 1;
    settings.showAxis = 0;
    ViewCamera camera;
    camera.Resize(1024, 768);
    camera.m_Distance = FitViewDistance(model.file) * 0.5;
    SceneCaches caches;
    auto scene = [&](IDevice3D& d) {
        SceneContext ctx{d, settings, camera, caches};
        DrawScene(ctx, &model.file);
    };

    Frame3dRequest immediate;
    immediate.camera = &camera;
    immediate.scene = scene;
    // The immediate walk hands every textured polygon's texture over again: one frame is enough.
    auto immediateStart = Clock::now();
    DrawFrame3d(gl, immediate);
    double immediateFps = 1 / Seconds(immediateStart, Clock::now());

    RecordedScene cache;
    GlReplay replay;
    auto recordStart = Clock::now();
    cache.Update(SceneKey(settings, camera, &model.file, 0), false, scene);
    double recordSeconds = Seconds(recordStart, Clock::now());
    Frame3dRequest fast = immediate;
    fast.cache = &cache;
    fast.replay = &replay;
    fast.key = SceneKey(settings, camera, &model.file, 0);
    DrawFrame3d(gl, fast);
    if (cache.RecordCount() != 1) {
        std::fprintf(stderr, "the fast path recorded again\n");
        return 1;
    }

    // The bare draw: the same arrays in one call, textured with the first image.
    const SceneRecording& rec = cache.Recording();
    std::int32_t triangles = 0;
    for (const auto& c : rec.m_Commands)
        if (c.kind == SceneRecording::Kind::Draw && c.mode == SceneRecording::Mode::Triangles)
            triangles += c.count;
    SceneRecording bare;
    bare.m_Positions = rec.m_Positions;
    bare.m_Colours = rec.m_Colours;
    bare.m_TexCoords = rec.m_TexCoords;
    bare.m_Textures = {rec.m_Textures.empty() ? nullptr : rec.m_Textures[0]};
    SceneRecording::Command bind;
    bind.kind = SceneRecording::Kind::BindTexture;
    bind.texture = 0;
    SceneRecording::Command enable;
    enable.kind = SceneRecording::Kind::EnableTexture;
    SceneRecording::Command draw;
    draw.first = 0;
    draw.count = rec.VertexCount();
    bare.m_Commands = {bind, enable, draw};
    // The bare draw is made twice: every triangle textured, and none (the stricter limit).
    SceneRecording bareFlat = bare;
    bareFlat.m_Commands = {draw};
    GlReplay bareReplay;
    bool flat = false;
    Frame3dRequest bareFrame;
    bareFrame.camera = &camera;
    bareFrame.scene = [&](IDevice3D&) {
        glPushMatrix();
        glScalef(3, 3, 3);
        glTranslated(-model.file.m_Centre[0], -model.file.m_Centre[1], -model.file.m_Centre[2]);
        bareReplay.Draw(flat ? bareFlat : bare);
        glPopMatrix();
    };
    // The machine may be shared: the paths are measured in alternating rounds and each keeps its
    // best round, so that a burst of other work does not land on one of them only.
    double fastFps = 0, bareFps = 0, bareFlatFps = 0;
    for (int round = 0; round < 7; ++round) {
        fastFps = std::max(fastFps, FramesPerSecond(frames, [&] { DrawFrame3d(gl, fast); }));
        flat = false;
        bareFps = std::max(bareFps, FramesPerSecond(frames, [&] { DrawFrame3d(gl, bareFrame); }));
        flat = true;
        bareFlatFps =
            std::max(bareFlatFps, FramesPerSecond(frames, [&] { DrawFrame3d(gl, bareFrame); }));
    }

    // The tree's root selected: its outline is collected once per selection change, walking
    // every node as a recording does; against one recording of the same scene.
    const SelectionTarget root{model.file.m_TopNode, -1};
    double collectSeconds = 1e9, rerecordSeconds = 1e9;
    for (int round = 0; round < 5; ++round) {
        auto a = Clock::now();
        SelectionOutline box = CollectOutline(model.file, root, settings, caches);
        auto b = Clock::now();
        RecordedScene again;
        again.Update(SceneKey(settings, camera, &model.file, 0), false, scene);
        auto c = Clock::now();
        collectSeconds = std::min(collectSeconds, Seconds(a, b));
        rerecordSeconds = std::min(rerecordSeconds, Seconds(b, c));
        if (!box.boxOnly)
            return 1;
    }
    // The largest outline drawn in full, over each fast frame, against the fast frame alone.
    SelectionOutline outline =
        CollectOutline(model.file, root, settings, caches, model.polygons);
    outline.segments.resize(static_cast<std::size_t>(kMaxOutlinedPolygons) * 8);
    Frame3dRequest outlined = fast;
    outlined.after = [&](IDevice3D&) {
        DrawSelectionOverlay(outline, points3d::FileFrame(camera, model.file.m_Centre),
                             SelectionLookFor(settings), 1);
    };
    double plainFps = 0, outlinedFps = 0;
    for (int round = 0; round < 7; ++round) {
        plainFps = std::max(plainFps, FramesPerSecond(frames, [&] { DrawFrame3d(gl, fast); }));
        outlinedFps =
            std::max(outlinedFps, FramesPerSecond(frames, [&] { DrawFrame3d(gl, outlined); }));
    }

    std::printf("polygons %d (%d triangles), 1024 x 768, %s\n", model.polygons, triangles / 3,
                reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    std::printf("immediate walk  %8.2f fps\n", immediateFps);
    std::printf("fast path       %8.2f fps\n", fastFps);
    std::printf("bare draw, all textured   %8.2f fps\n", bareFps);
    std::printf("bare draw, none textured  %8.2f fps\n", bareFlatFps);
    std::printf("bare (none textured) / fast %6.3f   (limit 1.2)\n", bareFlatFps / fastFps);
    std::printf("fast / immediate %7.2f x\n", fastFps / immediateFps);
    std::printf("recording       %8.3f s = %.2f immediate frames\n", recordSeconds,
                recordSeconds * immediateFps);
    std::printf("root's outline   %8.3f s = %.2f recordings   (limit 1.5)\n", collectSeconds,
                collectSeconds / rerecordSeconds);
    std::printf("fast frame with %lld polygons outlined / without %6.3f   (limit 1.5)\n",
                static_cast<long long>(kMaxOutlinedPolygons), plainFps / outlinedFps);
    const bool over = bareFlatFps / fastFps > 1.2 || collectSeconds / rerecordSeconds > 1.5 ||
                      plainFps / outlinedFps > 1.5;
    return over ? 1 : 0;
}
