/*
 * Checks the model export end to end, along with the axis and colour mapping it rests on. The
 * fixture writes a box model and a texture to a temporary folder and builds in memory a main model
 * that refers to both by name. The tests export that model, read the result back with tinygltf or
 * as text, and look at its nodes, meshes, materials and pictures. For positions, the helpers
 * multiply the node matrices down the tree, bring each corner back to the game's frame and compare
 * it with what the 3D view draws. The last tests cover outputs that cannot be written and the
 * command with its dialogs.
 */
#include "ExportModel.h"
#include "AxisMapping.h"
#include "DrawnByTheView.h"
#include "ExportCommand.h"

#include "demo/MipWriter.h"
#include "demo/ModelBuilder.h"
#include "draw/RecordingDevice3D.h"
#include "draw/ViewCamera.h"
#include "foundations/Host.h"
#include "images/Mip.h"
#include "model3do/Groups.h"
#include "model3do/Objects.h"
#include "model3do/Polygons.h"
#include "support/Fixtures.h"
#include "view3d/SceneDraw.h"
#include "view3d/ViewSettings3d.h"

#include <gtest/gtest.h>
#include <png.h>
#include <tiny_gltf.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

using bridge::ByteToLinear;
using bridge::ExportModel;
using bridge::ExportResult;
using bridge::GameToGltf;
using bridge::GltfToGame;
using bridge::Vec3;
using BMat4 = bridge::Mat4;

namespace {

// ---- the mapping -------------------------------------------------------------------------

TEST(AxisMapping, AKnownPointAndItsWayBack) {
    // Two metres along the game's y (the plan's up) and three up: glTF's -Z and +Y.
    EXPECT_EQ(GameToGltf({1, 2, 3}), (Vec3{1, 3, -2}));
    // The way back negates the other axis: glTF (x, y, z) becomes game (x, -z, y), so the -2 in
    // the last place returns as +2 in the middle.
    EXPECT_EQ(GltfToGame({1, 3, -2}), (Vec3{1, 2, 3}));
    // The game's up is glTF's up.
    EXPECT_EQ(GameToGltf({0, 0, 1}), (Vec3{0, 1, 0}));
}

// Matrices are column-major: element (row, column) sits at row + 4 * column, and the shift at 12
// to 14. The bottom row is ignored, so this holds for affine transforms only.
Vec3 Apply(const BMat4& m, const Vec3& p) {
    Vec3 out{};
    for (int r = 0; r < 3; ++r)
        out[r] = m[r] * p[0] + m[4 + r] * p[1] + m[8 + r] * p[2] + m[12 + r];
    return out;
}

TEST(AxisMapping, TransformsCommuteWithTheMappingAndKeepWinding) {
    // A turn of 90 degrees about the game's z with a shift: the mapped transform moves the
    // mapped point where the mapping puts the moved point.
    BMat4 t = IdentityMatrix();
    // Column 0 becomes (0, 1, 0) and column 1 (-1, 0, 0), so (x, y) turns to (-y, x). The point
    // (1, 2, 3) goes to (-2, 1, 3), with the shift to (3, -1, 10), and in glTF's frame to (3, 10,
    // 1).
    t[0] = 0, t[1] = 1, t[4] = -1, t[5] = 0;
    t[12] = 5, t[13] = -2, t[14] = 7;
    const Vec3 p{1, 2, 3};
    const Vec3 a = GameToGltf(Apply(t, p));
    const Vec3 b = Apply(bridge::GameMatrixToGltf(t), GameToGltf(p));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-12);
    // Compared exactly, with no tolerance: the mapping only swaps axes and flips a sign, so no
    // rounding can creep in on the way there and back.
    EXPECT_EQ(bridge::GltfMatrixToGame(bridge::GameMatrixToGltf(t)), t);
    // A rotation, not a mirror: the determinant is +1, so a polygon's front stays its front.
    const BMat4& m = bridge::kGameToGltf;
    // Expanded along the first row, which in column-major order is elements 0, 4 and 8. A
    // determinant of -1 would turn every polygon inside out, though each point taken alone could
    // still look right.
    const double det = m[0] * (m[5] * m[10] - m[9] * m[6]) - m[4] * (m[1] * m[10] - m[9] * m[2]) +
                       m[8] * (m[1] * m[6] - m[5] * m[2]);
    EXPECT_EQ(det, 1);
}

TEST(AxisMapping, EveryColourByteComesBack) {
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would never
    // end.
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(bridge::LinearToByte(ByteToLinear(static_cast<std::uint8_t>(b))), b);
    // The round trip alone would pass for any pair of inverse functions. This value pins the curve
    // itself: plain division by 255 would give about 0.502 here.
    EXPECT_NEAR(ByteToLinear(128), 0.2158605, 1e-6);
}

// ---- a small object with every kind of node the export maps ------------------------------

constexpr std::int32_t kGrass = 0x102030, kNear = 0x0000FF, kFar = 0x00FF00, kBox = 0xFF0000,
                       kWallColour = 0x808080, kShared = 0x777777;

// Builds one small model with a textured triangle, a grass quad, two distance levels, an object
// placed twice, a group shared by two transforms and a line. Each polygon group has its own
// colour, so a test can find its material by colour alone. Adding geometry here changes the mesh,
// triangle and face counts the tests expect.
class ExportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The placed object, beside the file as a lone 3DO's sub-objects are.
        ModelBuilder box("box.3do");
        auto* boxRoot = box.Make<NodeFour>(nullptr);
        box.Flat(boxRoot,
                 {box.Point(0, 0, 0), box.Point(1, 0, 0), box.Point(1, 1, 0), box.Point(0, 1, 0)},
                 kBox);
        box.Finish(boxRoot);
        // The box has to be on disk, because the main model holds only its name and the object is
        // looked up in the model's folder. Closing the stream flushes it before anything reads the
        // file.
        std::ofstream boxOut(dir / "box.3do", std::ios::binary);
        ASSERT_TRUE(WriteModel(box.Model(), boxOut));
        boxOut.close();

        // All eight pixels differ, from (0, 0, 217) at the top left to (196, 0, 70) at the bottom
        // right, so a flipped or mirrored picture cannot pass for the right one.
        RgbImage picture(4, 2);
        for (int i = 0; i < 8; ++i)
            picture.Set(i % 4, i / 4,
                        DemoRgb{static_cast<std::uint8_t>(i * 28), 0,
                                static_cast<std::uint8_t>(217 - i * 21)});
        std::ofstream mipOut(dir / "wall.mip", std::ios::binary);
        // Fifteen bits per pixel drop the low bits of each colour, which is why the texture test
        // compares with the decoded mip and not with the values set above.
        WriteMip15Bit(mipOut, picture);
        mipOut.close();

        b = std::make_unique<ModelBuilder>("main.3do");
        ModelBuilder& m = *b;
        auto* root = m.Make<NodeFour>(nullptr);
        // The last two lists are the u and the v of the corners, giving the pairs (0, 0), (1, 0)
        // and (1, 1) that the texture test expects back.
        m.Textured(m.TextureGroup(root, "wall", 0),
                   {m.Point(0, 0, 0), m.Point(2, 0, 0), m.Point(2, 0, 1)}, {0, 1, 1}, {0, 0, 1},
                   kWallColour);
        m.Flat(m.ClassGroup(root, 1),
               {m.Point(0, 0, 5), m.Point(1, 0, 5), m.Point(1, 1, 5), m.Point(0, 1, 5)}, kGrass);
        auto* sw = m.Make<NodeEleven>(root);
        auto* far = m.Make<NodeFour>(sw);
        // Distances run parallel to the switch's children: the first entry belongs to the first
        // child. Each push must stay next to the Make of its level, and the order matters too,
        // since one view setting keeps the last level only.
        sw->m_Distances.push_back(100);
        m.Flat(far, {m.Point(0, 0, 9), m.Point(1, 0, 9), m.Point(0, 1, 9)}, kFar);
        auto* near = m.Make<NodeFour>(sw);
        sw->m_Distances.push_back(20);
        m.Flat(near, {m.Point(0, 0, 8), m.Point(1, 0, 8), m.Point(0, 1, 8)}, kNear);
        const std::int32_t boxName = m.String("box");
        // Hangs a position under the root and the object under the position, so both placements
        // name the same box file. They differ in shift and in which angle is set, 90 in one and 30
        // in the other.
        auto place = [&](double x, double y, double z, double a, double bAngle) {
            auto* p = m.Make<Node3doObjectPosition>(root);
            p->m_X = x, p->m_Y = y, p->m_Z = z, p->m_A = a, p->m_B = bAngle, p->m_Scale = 1;
            m.Make<Node3doObject>(p)->m_StringOffset = boxName;
        };
        place(10, 0, 0, 90, 0);
        place(-10, 5, 1, 0, 30);
        // One record under two transforms: two nodes of one mesh.
        auto* shared = m.Make<NodeFour>(nullptr);
        // Made without a parent, then attached under each transform by Share. Both transforms thus
        // lead to the same record, which lets the export test ask for one mesh and not two equal
        // copies.
        m.Flat(shared, {m.Point(0, 0, 0), m.Point(0, 2, 0), m.Point(0, 0, 2)}, kShared);
        for (double z : {20.0, 30.0}) {
            auto* t = m.Make<NodeD>(root);
            t->m_Z = z, t->m_C = 45, t->m_Scale = 1;
            m.Share(t, shared);
        }
        auto* line = m.Make<NodeLine815>(root);
        line->m_LinePoints = {m.Point(0, 0, 0), m.Point(0, 0, 3)};
        // The count is stored apart from the list, so it has to be changed together with the
        // points.
        line->m_LinePointCount = 2;
        m.Finish(root);
        // Points into the model the builder owns, so it is valid only as long as b is. The folder
        // set next is where the box and the wall picture lie.
        file = &m.Model();
        file->m_Folder = dir.path().string();
        file->m_Loaded = 1;
    }

    // Chooses the binary or the text loader by the path's ending. A failed load is reported with
    // EXPECT, since gtest's ASSERT cannot be used in a function that returns a value; the test
    // then goes on with whatever was parsed.
    tinygltf::Model Read(const std::string& path) {
        tinygltf::TinyGLTF loader;
        tinygltf::Model model;
        std::string err, warn;
        const bool ok = path.ends_with(".glb")
                            ? loader.LoadBinaryFromFile(&model, &err, &warn, path)
                            : loader.LoadASCIIFromFile(&model, &err, &warn, path);
        EXPECT_TRUE(ok) << err;
        return model;
    }

    // Declared first and so destroyed last, after the builder whose model refers to this folder.
    TempDir dir;
    std::unique_ptr<ModelBuilder> b;
    C3do* file = nullptr;
};

// Returns the first node of that name, or null. The pointer leads into the model passed in and
// dies with it.
const tinygltf::Node* Named(const tinygltf::Model& m, const std::string& name) {
    for (const auto& n : m.nodes)
        if (n.name == name)
            return &n;
    return nullptr;
}

// Copies the raw bytes as one tightly packed run: T must be the accessor's component type, and a
// stride in the buffer view is not taken into account. Three VEC3 positions give nine floats.
template <class T> std::vector<T> AccessorValues(const tinygltf::Model& m, int index) {
    const auto& a = m.accessors[static_cast<std::size_t>(index)];
    const auto& v = m.bufferViews[static_cast<std::size_t>(a.bufferView)];
    const auto& buf = m.buffers[static_cast<std::size_t>(v.buffer)];
    const std::size_t n = a.count * static_cast<std::size_t>(tinygltf::GetNumComponentsInType(
                                        static_cast<std::uint32_t>(a.type)));
    std::vector<T> out(n);
    std::memcpy(out.data(), buf.data.data() + v.byteOffset + a.byteOffset, n * sizeof(T));
    return out;
}

// An absent matrix is an empty vector in tinygltf and means identity. Only the matrix form is
// read; a node given by separate translation, rotation and scale would count as unmoved.
BMat4 NodeMatrix(const tinygltf::Node& n) {
    BMat4 m = IdentityMatrix();
    if (n.matrix.size() == 16)
        std::copy(n.matrix.begin(), n.matrix.end(), m.begin());
    return m;
}

// Corners are listed per index, not per vertex, so a vertex used by two triangles appears twice
// and every three corners of a triangle primitive are one triangle.
struct WorldPrimitive {
    int mode;
    int material;
    std::vector<Vec3> corners; // game frame, in index order
};

// Every primitive of every node, its corners put in the world and back in the game's frame.
void Walk(const tinygltf::Model& m, int node, const BMat4& parent,
          std::vector<WorldPrimitive>& out) {
    const auto& n = m.nodes[static_cast<std::size_t>(node)];
    // The parent stands on the left, so a point is moved by its own node first and by the outer
    // nodes after it. Swapped, the shifts would be turned by the wrong rotations.
    const BMat4 world = bridge::Multiply(parent, NodeMatrix(n));
    if (n.mesh >= 0)
        for (const auto& p : m.meshes[static_cast<std::size_t>(n.mesh)].primitives) {
            auto xyz = AccessorValues<float>(m, p.attributes.at("POSITION"));
            auto idx = AccessorValues<std::uint32_t>(m, p.indices);
            WorldPrimitive w{p.mode, p.material, {}};
            // Index i selects the floats 3i to 3i + 2. Keeping index order is what preserves the
            // winding for the test that compares normals.
            for (std::uint32_t i : idx)
                w.corners.push_back(
                    GltfToGame(Apply(world, {xyz[i * 3], xyz[i * 3 + 1], xyz[i * 3 + 2]})));
            out.push_back(std::move(w));
        }
    for (int c : n.children)
        Walk(m, c, world, out);
}

// Starts at the first root of the first scene only; the tree test checks that there is a single
// scene.
std::vector<WorldPrimitive> World(const tinygltf::Model& m) {
    std::vector<WorldPrimitive> out;
    Walk(m, m.scenes[0].nodes[0], IdentityMatrix(), out);
    return out;
}

// Rounds to steps of 1e-4, so 1.00004 and 1 both become 10000 and the loss from storing floats
// does not matter. A set also drops order and repeats, so equal sets say nothing about how many
// polygons there were; that needs a separate count.
std::set<std::array<long, 3>> Rounded(const std::vector<Vec3>& points) {
    std::set<std::array<long, 3>> out;
    for (const Vec3& p : points)
        out.insert({std::lround(p[0] * 1e4), std::lround(p[1] * 1e4), std::lround(p[2] * 1e4)});
    return out;
}

// Reads the word as red, green and blue from the high byte down: 0x102030 is 0x10, 0x20, 0x30. The
// factors are compared in linear form, and -1 means no material has that colour. Alpha is not
// looked at.
int MaterialOfColour(const tinygltf::Model& m, std::int32_t word) {
    for (std::size_t i = 0; i < m.materials.size(); ++i) {
        const auto& f = m.materials[i].pbrMetallicRoughness.baseColorFactor;
        if (std::abs(f[0] - ByteToLinear((word >> 16) & 0xFF)) < 1e-9 &&
            std::abs(f[1] - ByteToLinear((word >> 8) & 0xFF)) < 1e-9 &&
            std::abs(f[2] - ByteToLinear(word & 0xFF)) < 1e-9)
            return static_cast<int>(i);
    }
    return -1;
}

std::vector<std::uint8_t> DecodePng(const unsigned char* bytes, std::size_t size, int& w, int& h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes, size))
        return {};
    // The begin call fills in the format found in the file, so the wanted one must be set after it
    // and before the size is computed. The buffer then holds three bytes per pixel. On failure the
    // result is empty.
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr))
        return {};
    w = static_cast<int>(image.width);
    h = static_cast<int>(image.height);
    return rgb;
}

TEST_F(ExportFixture, GlbHoldsTheTreeAsNamedNodesWithSharedMeshes) {
    // A null settings pointer exports the whole file, whatever a view would hide.
    ExportResult r = ExportModel(*file, dir / "main.glb", nullptr);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.files, std::vector<std::string>{dir / "main.glb"});
    tinygltf::Model m = Read(dir / "main.glb");
    ASSERT_EQ(m.scenes.size(), 1u);
    const auto& root = m.nodes[static_cast<std::size_t>(m.scenes[0].nodes[0])];
    EXPECT_EQ(root.name, "main");
    // Each distance level its own node, named with its distance; both kept.
    ASSERT_NE(Named(m, "Distance 100"), nullptr);
    ASSERT_NE(Named(m, "Distance 20"), nullptr);
    EXPECT_NE(Named(m, "Distance 100")->mesh, Named(m, "Distance 20")->mesh);
    // The object placed twice: two positions, each with a node "box", one mesh between them.
    std::vector<const tinygltf::Node*> boxes;
    int positions = 0;
    for (const auto& n : m.nodes) {
        if (n.name.starts_with("Position [")) {
            ++positions;
            // Must be an ASSERT, as the next line reads the first child.
            ASSERT_EQ(n.children.size(), 1u);
            boxes.push_back(&m.nodes[static_cast<std::size_t>(n.children[0])]);
            EXPECT_EQ(n.matrix.size(), 16u);
        }
    }
    EXPECT_EQ(positions, 2);
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0]->name, "box");
    EXPECT_EQ(boxes[1]->name, "box");
    EXPECT_GE(boxes[0]->mesh, 0);
    EXPECT_EQ(boxes[0]->mesh, boxes[1]->mesh);
    // A record shared by two transforms: the same.
    std::vector<int> transformMeshes;
    for (const auto& n : m.nodes)
        if (n.name.starts_with("Transform [")) {
            // The shared group moves nothing itself, so its mesh sits directly on the transform's
            // node and not on a child.
            EXPECT_EQ(n.children.size(), 0u);
            transformMeshes.push_back(n.mesh);
        }
    ASSERT_EQ(transformMeshes.size(), 2u);
    EXPECT_GE(transformMeshes[0], 0);
    EXPECT_EQ(transformMeshes[0], transformMeshes[1]);
    // Groups for texture and class get no mesh of their own: the wall, the grass and the line all
    // land in the root's mesh.
    EXPECT_EQ(m.meshes.size(), 5u); // the root's own, two levels, the box, the shared group
    // Materials: one per colour (and texture), the factors linear.
    for (std::int32_t c : {kGrass, kNear, kFar, kBox, kWallColour, kShared, 0})
        EXPECT_NE(MaterialOfColour(m, c), -1) << std::hex << c;
    for (const auto& mat : m.materials)
        EXPECT_TRUE(mat.doubleSided);
}

TEST_F(ExportFixture, TextureIsTheDecodedMipInsideTheGlbWithItsUv) {
    ASSERT_TRUE(ExportModel(*file, dir / "main.glb", nullptr).ok);
    tinygltf::Model m = Read(dir / "main.glb");
    const int wall = MaterialOfColour(m, kWallColour);
    ASSERT_NE(wall, -1);
    const int texture =
        m.materials[static_cast<std::size_t>(wall)].pbrMetallicRoughness.baseColorTexture.index;
    ASSERT_GE(texture, 0);
    // A material names a texture, and the texture names its image through source; the two indices
    // need not be equal.
    const auto& image =
        m.images[static_cast<std::size_t>(m.textures[static_cast<std::size_t>(texture)].source)];
    EXPECT_EQ(image.mimeType, "image/png");
    ASSERT_GE(image.bufferView, 0);
    EXPECT_TRUE(image.uri.empty());
    // In a GLB the picture is a stretch of the binary buffer, found through its buffer view, so
    // there is no uri to follow.
    const auto& view = m.bufferViews[static_cast<std::size_t>(image.bufferView)];
    int w = 0, h = 0;
    auto rgb = DecodePng(m.buffers[0].data.data() + view.byteOffset, view.byteLength, w, h);
    CMip mip;
    ASSERT_TRUE(mip.LoadFromPath(dir / "wall.mip"));
    EXPECT_EQ(w, 4);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(rgb, mip.m_Image.TopDownRgb());
    // The textured triangle's u/v as stored, v from the picture's top row (glTF's way).
    for (const auto& mesh : m.meshes)
        for (const auto& p : mesh.primitives)
            if (p.material == wall) {
                // Its corners' u/v, through its indices into the mesh's shared vertices.
                auto uv = AccessorValues<float>(m, p.attributes.at("TEXCOORD_0"));
                std::vector<float> corners;
                for (std::uint32_t i : AccessorValues<std::uint32_t>(m, p.indices))
                    corners.insert(corners.end(), {uv[i * 2], uv[i * 2 + 1]});
                EXPECT_EQ(corners, (std::vector<float>{0, 0, 1, 0, 1, 1}));
            }
}

// What the view draws, under its own matrices, is what the export puts in the world.
TEST_F(ExportFixture, WorldPositionsAreTheViewsAndWindingIsKept) {
    std::vector<Vec3> drawn, drawnLines;
    std::vector<std::vector<Vec3>> drawnPolygons;
    // Textures are left off, as only positions are compared. Polygon corners are kept twice: in
    // one flat list for the set comparison, and per polygon for the winding check.
    for (const auto& p : DrawnByTheView(*file, false)) {
        if (p.primitive == Primitive::Polygon) {
            drawnPolygons.emplace_back();
            for (const auto& v : p.vertices) {
                drawn.push_back({v.wx, v.wy, v.wz});
                drawnPolygons.back().push_back({v.wx, v.wy, v.wz});
            }
        } else if (p.primitive == Primitive::Lines) {
            for (const auto& v : p.vertices)
                drawnLines.push_back({v.wx, v.wy, v.wz});
        }
    }
    ASSERT_TRUE(ExportModel(*file, dir / "main.glb", nullptr).ok);
    std::vector<Vec3> exported, exportedLines;
    std::vector<WorldPrimitive> world = World(Read(dir / "main.glb"));
    int triangles = 0;
    for (const auto& p : world) {
        if (p.mode == TINYGLTF_MODE_TRIANGLES) {
            triangles += static_cast<int>(p.corners.size() / 3);
            exported.insert(exported.end(), p.corners.begin(), p.corners.end());
        } else if (p.mode == TINYGLTF_MODE_LINE) {
            exportedLines.insert(exportedLines.end(), p.corners.begin(), p.corners.end());
        }
    }
    EXPECT_EQ(Rounded(exported), Rounded(drawn));
    EXPECT_EQ(Rounded(exportedLines), Rounded(drawnLines));
    // A polygon of n corners gives n - 2 triangles, so the quads count double and the sum is 11.
    // This catches repeats and losses that the rounded sets hide.
    EXPECT_EQ(triangles, 1 + 2 + 1 + 1 + 2 * 2 + 2); // wall, grass, levels, boxes, shared
    // The second box: a position moves it, then turns it 30 degrees about x (the view's
    // order): its corner (0, 1, 0) goes to (-10, 6, 1), then to (-10, 6 cos - sin, 6 sin + cos).
    const double c = std::cos(30 * M_PI / 180), s = std::sin(30 * M_PI / 180);
    // Worked out by hand, apart from the view's own matrices: 6 * 0.866 - 0.5 is about 4.696 and 6
    // * 0.5 + 0.866 about 3.866, so the corner must lie at (-10, 4.696, 3.866).
    EXPECT_EQ(Rounded(exported).count(*Rounded({{-10.0, 6 * c - s, 6 * s + c}}).begin()), 1u);
    // Winding: every exported triangle turns as its polygon in the view does (same normal).
    auto normal = [](const Vec3& a, const Vec3& b, const Vec3& d) {
        const Vec3 u{b[0] - a[0], b[1] - a[1], b[2] - a[2]},
            v{d[0] - a[0], d[1] - a[1], d[2] - a[2]};
        return Vec3{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                    u[0] * v[1] - u[1] * v[0]};
    };
    for (const auto& p : world)
        if (p.mode == TINYGLTF_MODE_TRIANGLES)
            for (std::size_t t = 0; t + 2 < p.corners.size(); t += 3) {
                const Vec3 n = normal(p.corners[t], p.corners[t + 1], p.corners[t + 2]);
                bool matched = false;
                // Finds the source polygon by its first corner, which relies on triangles being
                // cut as a fan: a quad 0 1 2 3 gives 0 1 2 and 0 2 3, both starting at corner 0. A
                // positive dot product means both normals face the same way.
                for (const auto& poly : drawnPolygons)
                    if (Rounded({poly[0]}) == Rounded({p.corners[t]})) {
                        const Vec3 q = normal(poly[0], poly[1], poly[2]);
                        if (n[0] * q[0] + n[1] * q[1] + n[2] * q[2] > 0)
                            matched = true;
                    }
                EXPECT_TRUE(matched) << "triangle " << t / 3 << " turned over";
            }
}

TEST_F(ExportFixture, AsShownLeavesOutWhatTheViewHides) {
    ViewSettings3d shown; // objects hidden by default; the last level only
    shown.showGrass = 0;
    shown.m_DrawDistance = -1;
    ASSERT_TRUE(ExportModel(*file, dir / "shown.glb", &shown).ok);
    tinygltf::Model m = Read(dir / "shown.glb");
    EXPECT_EQ(Named(m, "Distance 100"), nullptr);
    EXPECT_NE(Named(m, "Distance 20"), nullptr);
    EXPECT_EQ(Named(m, "box"), nullptr);
    EXPECT_EQ(MaterialOfColour(m, kGrass), -1);
    EXPECT_NE(MaterialOfColour(m, kWallColour), -1);

    // Turns the result above around: 100 passes the limit of 50 and 20 does not. The grass setting
    // stays off from before, and the second export replaces the first file.
    shown.m_DrawDistance = 50; // levels whose distance is at least 50
    shown.showObjects = 1;
    ASSERT_TRUE(ExportModel(*file, dir / "shown.glb", &shown).ok);
    m = Read(dir / "shown.glb");
    EXPECT_NE(Named(m, "Distance 100"), nullptr);
    EXPECT_EQ(Named(m, "Distance 20"), nullptr);
    EXPECT_NE(Named(m, "box"), nullptr);
}

TEST_F(ExportFixture, GltfAndObjPutTheirPicturesBeside) {
    ExportResult g = ExportModel(*file, dir / "main.gltf", nullptr);
    ASSERT_TRUE(g.ok) << g.error;
    // The list gives the main file first and its pictures after it. A picture is named from the
    // model's and the texture's name, which keeps exports of several models in one folder apart.
    EXPECT_EQ(g.files, (std::vector<std::string>{dir / "main.gltf", dir / "main_wall.png"}));
    tinygltf::Model m = Read(dir / "main.gltf");
    ASSERT_EQ(m.images.size(), 1u);
    EXPECT_EQ(m.images[0].uri, "main_wall.png");

    ExportResult o = ExportModel(*file, dir / "main.obj", nullptr);
    ASSERT_TRUE(o.ok) << o.error;
    EXPECT_EQ(o.files, (std::vector<std::string>{dir / "main.obj", dir / "main.mtl",
                                                 dir / "main_wall.png"}));
    auto text = [](const std::string& path) {
        auto bytes = ReadFileBytes(path);
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string obj = text(dir / "main.obj"), mtl = text(dir / "main.mtl");
    EXPECT_NE(obj.find("mtllib main.mtl"), std::string::npos);
    EXPECT_NE(mtl.find("map_Kd main_wall.png"), std::string::npos);
    int faces = 0, lines = 0, quads = 0;
    std::istringstream in(obj);
    for (std::string line; std::getline(in, line);) {
        // The space after the letter matters: it ties the match to the whole keyword, so other
        // records that merely begin with the same letter are not counted.
        if (line.starts_with("f ")) {
            ++faces;
            std::istringstream words(line.substr(2));
            int corners = 0;
            for (std::string w; words >> w;)
                ++corners;
            quads += corners == 4;
        }
        lines += line.starts_with("l ");
    }
    // OBJ keeps polygons whole: the wall, the grass quad, two levels, the box twice, the
    // shared triangle twice.
    EXPECT_EQ(faces, 8);
    // The grass quad and the box's quad in its two placements; everything else is a triangle.
    EXPECT_EQ(quads, 3);
    EXPECT_EQ(lines, 1);
}

TEST_F(ExportFixture, BadOutputsAreRefusedAndLeaveNothingHalfWritten) {
    // An earlier export to be kept. The folder made below takes the name of this model's wall
    // picture, so the export fails at the picture, and the old text must still be there
    // afterwards.
    WriteFile(dir / "keep.obj", std::string("old"));
    // A picture that cannot be put in place: a folder has its name.
    std::filesystem::create_directory(dir / "keep_wall.png");
    WriteFile(dir / "plain", std::string("a file, not a folder"));
    struct Case {
        std::string path;
        std::string message;
    };
    const std::vector<Case> cases = {
        {dir / "model.fbx", "must end in .glb, .gltf or .obj"},
        {dir / "model", "must end in .glb, .gltf or .obj"},
        {dir / "missing/model.glb", "Cannot write"},
        {dir / "plain/model.glb", "Cannot write"},
        {dir / "keep.obj", "Cannot write"},
    };
    for (const Case& c : cases) {
        ExportResult r = ExportModel(*file, c.path, nullptr);
        EXPECT_FALSE(r.ok) << c.path;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << c.path << ": " << r.error;
        // A failed export reports no files at all, not even ones it had got as far as preparing.
        EXPECT_TRUE(r.files.empty());
    }
    EXPECT_EQ(ReadFileBytes(dir / "keep.obj"), ToBytes("old"));
    EXPECT_FALSE(std::filesystem::exists(dir / "keep.mtl"));
    // No temporary file is left behind either.
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    // The directory iterator promises no order, so the names are sorted before the comparison. Two
    // of the five come from SetUp and three from this test.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"box.3do", "keep.obj", "keep_wall.png", "plain",
                                               "wall.mip"}));
}

// The save dialog answered from a list; records what it was asked.
TEST_F(ExportFixture, ExportModelCommandAsksWhereAndWhatThenWritesOrSaysWhyNot) {
    RecordingHost host;
    RecordingFileDialogs dialogs;
    // Puts only the file dialogs in place; messages, questions and the log still arrive at the
    // host above, as the checks below need. It is declared after both, so it ends before they do.
    ScopedHost withDialogs(HostServices{nullptr, &dialogs});
    ViewSettings3d view;

    // Cancelled: nothing asked beyond the dialog, nothing written.
    EXPECT_FALSE(bridge::RunExportModelCommand(*file, view));
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_TRUE(dialogs.requests[0].save);
    EXPECT_EQ(dialogs.requests[0].initialName, "main.glb");
    for (const char* ext : {"*.glb", "*.gltf", "*.obj"})
        EXPECT_NE(dialogs.requests[0].filter.find(ext), std::string::npos) << ext;
    EXPECT_TRUE(host.questions.empty());

    // A name of no format: refused in a message box before anything is asked.
    dialogs.answer = dir / "main.txt";
    EXPECT_FALSE(bridge::RunExportModelCommand(*file, view));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_NE(host.messages[0].find("must end in .glb, .gltf or .obj"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "main.txt"));

    // Answered no: the whole tree, sub-objects included, though this view hides them.
    dialogs.answer = dir / "main.glb";
    EXPECT_TRUE(bridge::RunExportModelCommand(*file, view));
    // The records add up over the whole test, so a count of one also shows that the cancelled and
    // the refused run asked nothing.
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_EQ(host.questions[0], bridge::kExportAsShownQuestion);
    EXPECT_NE(Named(Read(dir / "main.glb"), "box"), nullptr);
    EXPECT_NE(host.log.str().find("Wrote " + (dir / "main.glb")), std::string::npos);

    // A folder that is not there: the reason in a message box.
    dialogs.answer = dir / "missing/main.glb";
    EXPECT_FALSE(bridge::RunExportModelCommand(*file, view));
    // The second message of the test; the first came from the name ending in .txt.
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_NE(host.messages[1].find("Cannot write"), std::string::npos);
}

} // namespace
