/*
 * Builds a small model in memory, exports it as GLB, imports the result and checks that the view
 * draws the same for both. Drawn brings each model to a sorted list of triangles in one common
 * form, so the lists can be compared pair by pair however either model orders its polygons. The
 * imported textures have to be on disk, and each model's folder set, before its drawing is taken.
 * The texture itself is compared last, pixel by pixel.
 */
#include "DrawnByTheView.h"
#include "ExportModel.h"
#include "bridge/ImportModel.h"

#include "demo/MipWriter.h"
#include "demo/ModelBuilder.h"
#include "draw/RecordingDevice3D.h"
#include "draw/ViewCamera.h"
#include "images/Mip.h"
#include "model3do/Groups.h"
#include "model3do/Objects.h"
#include "model3do/Polygons.h"
#include "support/Fixtures.h"
#include "view3d/SceneDraw.h"
#include "view3d/ViewSettings3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

namespace {

// One corner as the view draws it: where, in what colour, at what u/v.
struct Corner {
    double x, y, z;
    float r, g, b, u, v;
    bool textured;
};
using Triangle = std::array<Corner, 3>;

// Every polygon the view draws, cut into the triangles of a fan from its first corner, each
// turned so that it starts at its least corner (the same triangle from two files compares
// equal whichever corner its polygon started at), the list sorted.
std::vector<Triangle> Drawn(C3do& file) {
    // Only the position makes the key, rounded to a ten-thousandth of a unit: 0.50001 gives 5000,
    // as 0.5 does. Float noise from the trip through GLB then need not change which corner or
    // triangle comes first.
    auto key = [](const Corner& c) {
        return std::make_tuple(std::lround(c.x * 1e4), std::lround(c.y * 1e4),
                               std::lround(c.z * 1e4));
    };
    std::vector<Triangle> out;
    for (const auto& p : DrawnByTheView(file, true)) {
        if (p.primitive != Primitive::Polygon)
            continue;
        std::vector<Corner> c;
        for (const auto& v : p.vertices)
            c.push_back({v.wx, v.wy, v.wz, v.r, v.g, v.b, v.u, v.v, v.textured});
        // A quad gives 0-1-2 and 0-2-3, and fewer than three corners give nothing. The 1 is added
        // to k because size() - 1 would wrap round on an empty list.
        for (std::size_t k = 1; k + 1 < c.size(); ++k) {
            Triangle t{c[0], c[k], c[k + 1]};
            // Turning keeps the cyclic order of the corners, and with it the winding. Sorting the
            // three would make a face that came back reversed compare equal.
            std::rotate(t.begin(),
                        std::min_element(t.begin(), t.end(),
                                         [&](auto& a, auto& b) { return key(a) < key(b); }),
                        t.end());
            out.push_back(t);
        }
    }
    std::sort(out.begin(), out.end(), [&](const Triangle& a, const Triangle& b) {
        return std::make_tuple(key(a[0]), key(a[1]), key(a[2])) <
               std::make_tuple(key(b[0]), key(b[1]), key(b[2]));
    });
    return out;
}

TEST(RoundTrip, ImportOfAnExportedGlbGivesBackPolygonsPointsColoursUvAndTextures) {
    TempDir dir;
    RgbImage picture(8, 4);
    for (int i = 0; i < 32; ++i)
        picture.Set(i % 8, i / 8,
                    DemoRgb{static_cast<std::uint8_t>((i * 37) % 218),
                            static_cast<std::uint8_t>((i * 11) % 218),
                            static_cast<std::uint8_t>(217 - (i * 5) % 218)});
    {
        std::ofstream out(dir / "wall.mip", std::ios::binary);
        WriteMip15Bit(out, picture);
    }
    ModelBuilder m("thing.3do");
    auto* root = m.Make<NodeFour>(nullptr);
    // The quad reaches u 0.5 but v 0.75, so an import that swapped the two would give other
    // numbers.
    m.Textured(m.TextureGroup(root, "wall", 3),
               {m.Point(0, 0, 0), m.Point(2, 0, 0), m.Point(2, 0, 1), m.Point(0, 0, 1)},
               {0, 0.5f, 0.5f, 0}, {0, 0, 0.75f, 0.75f}, 0x808080);
    auto* t = m.Make<NodeD>(root);
    t->m_X = 5, t->m_Y = -3, t->m_Z = 1.5, t->m_A = 30, t->m_Scale = 1;
    auto* walls = m.ClassGroup(t, 3);
    m.Flat(walls, {m.Point(0, 0, 0), m.Point(1, 0, 0), m.Point(1, 1, 0), m.Point(0, 1, 0)},
           0xE07020);
    m.Flat(walls, {m.Point(0, 0, 0), m.Point(0, 1, 0), m.Point(0, 0, 2)}, 0x40362C);
    m.Finish(root);
    C3do& original = m.Model();
    // The model was built, not loaded, so the folder that holds wall.mip and the loaded flag are
    // set by hand.
    original.m_Folder = dir.path().string();
    original.m_Loaded = 1;

    bridge::ExportResult exported = bridge::ExportModel(original, dir / "thing.glb", nullptr);
    ASSERT_TRUE(exported.ok) << exported.error;
    ImportedModel imported = ImportModel(dir / "thing.glb");
    ASSERT_TRUE(imported.model) << imported.error;
    // The imported textures get a folder of their own: one named "wall" would otherwise overwrite
    // the wall.mip that is read again below.
    std::filesystem::create_directory(dir / "in");
    for (const auto& tex : imported.textures)
        WriteFile(dir / ("in/" + tex.name + ".mip"), tex.mip);
    imported.model->m_Folder = (dir.path() / "in").string();
    imported.model->m_Loaded = 1;

    const std::vector<Triangle> before = Drawn(original), after = Drawn(*imported.model);
    // The textured quad and the flat quad two triangles each, the flat triangle one.
    ASSERT_EQ(before.size(), 5u);
    EXPECT_EQ(std::count_if(before.begin(), before.end(), [](auto& t) { return t[0].textured; }),
              2);
    // Asserted, not just expected, because the loop uses the indices of one list on the other.
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < before.size(); ++i)
        for (int k = 0; k < 3; ++k) {
            const Corner &a = before[i][k], &b = after[i][k];
            SCOPED_TRACE(testing::Message() << "triangle " << i << " corner " << k);
            // The flat polygons' positions pass through a turn and a shift, hence the tolerance;
            // colours have to match exactly.
            EXPECT_NEAR(a.x, b.x, 1e-5);
            EXPECT_NEAR(a.y, b.y, 1e-5);
            EXPECT_NEAR(a.z, b.z, 1e-5);
            EXPECT_EQ(a.r, b.r);
            EXPECT_EQ(a.g, b.g);
            EXPECT_EQ(a.b, b.b);
            EXPECT_EQ(a.textured, b.textured);
            if (a.textured) {
                EXPECT_NEAR(a.u, b.u, 1e-6);
                EXPECT_NEAR(a.v, b.v, 1e-6);
            }
        }
    // The texture: the same size, its pixels within the palette's error.
    ASSERT_EQ(imported.textures.size(), 1u);
    CMip back;
    ASSERT_TRUE(back.LoadFromPath(dir / ("in/" + imported.textures[0].name + ".mip")));
    CMip wall;
    ASSERT_TRUE(wall.LoadFromPath(dir / "wall.mip"));
    ASSERT_EQ(back.m_Image.Width(), wall.m_Image.Width());
    ASSERT_EQ(back.m_Image.Height(), wall.m_Image.Height());
    // An 8 x 4 picture has 96 channel values, so a mean below 24 allows a summed difference below
    // 2304.
    const auto a = wall.m_Image.TopDownRgb(), b = back.m_Image.TopDownRgb();
    double error = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        error += std::abs(int(a[i]) - int(b[i]));
    EXPECT_LT(error / a.size(), 24.0) << error / a.size();
    RecordProperty("mean error", std::to_string(error / a.size()));
}

} // namespace
