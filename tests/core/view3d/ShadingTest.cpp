#include "view3d/SceneDraw.h"
#include "view3d/Shading.h"
#include "draw/Contrast.h"
#include "draw/RecordingDevice3D.h"
#include "model3do/C3do.h"
#include "model3do/Polygons.h"
#include "draw/ViewCamera.h"
#include "view3d/ViewSettings3d.h"
#include "support/ModelPoints.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// Two faces of a box corner: the floor (normal +Z) and a wall (normal -Y), both red.
struct Corner {
    C3do file;
    ViewSettings3d settings;
    ViewCamera camera;
    SceneCaches caches;
    RecordingDevice3D device;
    NodePolygonFlat81b* floor = nullptr;
    NodePolygonFlat81b* wall = nullptr;

    Corner() {
        const double xyz[6][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {1, 0, 1}, {0, 0, 1}};
        for (const auto& c : xyz)
            AddPointTo(file, c[0], c[1], c[2]);
        floor = Face({0, 1, 2, 3}, 0);
        wall = Face({0, 1, 4, 5}, 1);
    }
    NodePolygonFlat81b* Face(std::vector<int> v, int id) {
        auto* p = new NodePolygonFlat81b(0, nullptr);
        p->SetFile(&file);
        file.m_Repository.Add(p, id);
        p->Allocate(static_cast<std::int32_t>(v.size()));
        for (std::size_t i = 0; i < v.size(); ++i)
            p->Vertices()[i] = v[i];
        p->m_Colour = 0xC00000;
        return p;
    }
    // The red of the face as drawn.
    float Red(Node* face) {
        device.m_Primitives.clear();
        SceneContext ctx{device, settings, camera, caches};
        DrawNode(ctx, face, &file, -1);
        return device.m_Primitives.at(0).vertices.at(0).r;
    }
};
} // namespace

TEST(Shading, LitFacesDifferByTheirPlanesAndThePlainLookStays) {
    Corner c;
    const float plain = 0xC0 / 256.0f;
    // The plain look: every face its own colour.
    EXPECT_FLOAT_EQ(c.Red(c.floor), plain);
    EXPECT_FLOAT_EQ(c.Red(c.wall), plain);

    c.settings.shadePolygons = 1;
    const float floor = c.Red(c.floor), wall = c.Red(c.wall);
    EXPECT_LT(floor, plain + 1e-6f);
    EXPECT_GT(floor, wall + 0.1f); // the light comes from above
    EXPECT_GT(wall, 0.3f * plain);  // a face away from the light is still seen
    // Either way round: the faces of a 3DO have no dependable front.
    std::swap(c.floor->Vertices()[1], c.floor->Vertices()[3]);
    EXPECT_FLOAT_EQ(c.Red(c.floor), floor);
    // Wireframe stays plain.
    c.settings.CurrentViewType = 0;
    EXPECT_FLOAT_EQ(c.Red(c.floor), plain);
}

TEST(Shading, NormalsBrightnessAndTextureStyle) {
    struct P {
        double m_X, m_Y, m_Z;
    };
    const P square[4] = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}};
    auto n = shading::PolygonNormal(4, [&](int i) { return &square[i]; });
    EXPECT_DOUBLE_EQ(n[0], 0);
    EXPECT_DOUBLE_EQ(n[1], 0);
    EXPECT_GT(n[2], 0);
    // Degenerate faces and a missing point give no normal: full colour, never NaN.
    auto line = shading::PolygonNormal(2, [&](int i) { return &square[i]; });
    EXPECT_DOUBLE_EQ(shading::Brightness(line[0], line[1], line[2]), 1.0);
    auto holed = shading::PolygonNormal(3, [&](int i) { return i == 1 ? nullptr : &square[i]; });
    EXPECT_TRUE(std::isfinite(shading::Brightness(holed[0], holed[1], holed[2])));
    EXPECT_LE(shading::Brightness(0, 0, 1), 1.0);
    EXPECT_GE(shading::Brightness(1, 0, 0), 0.3);

    ViewSettings3d s;
    EXPECT_EQ(shading::StyleOf(s), TextureStyle{}); // the plain look of the drawing commands
    s.shadePolygons = s.smoothTextures = s.showTextures = 1;
    EXPECT_EQ(shading::StyleOf(s), (TextureStyle{true, true}));
    s.showTextures = 0;
    EXPECT_FALSE(shading::StyleOf(s).modulate);
}

TEST(Shading, LinesAndLabelsShowOnEveryBackground) {
    ViewSettings3d s;
    for (int background : {0x000000, 0x808080, 0xFFFFFF, 0x202020, 0xF0F0F0}) {
        s.backgroundColor = background;
        float r, g, b;
        s.BackgroundRgb(r, g, b);
        auto c = s.LineColour();
        const float contrast = std::fabs((0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2]) -
                                         (0.3f * r + 0.59f * g + 0.11f * b));
        EXPECT_GT(contrast, 0.2f) << std::hex << background;
        const RgbColour label = s.LabelColour();
        EXPECT_GT(std::fabs(Luminance(label) - Luminance(r, g, b)), 0.2f) << std::hex << background;
    }
    s.backgroundColor = 0xFFFFFF;
    EXPECT_EQ(s.LabelColour(), (RgbColour{0, 0, 0})); // as on paper
    s.backgroundColor = 0x000000;
    EXPECT_EQ(s.LabelColour(), (RgbColour{255, 255, 255}));
}
