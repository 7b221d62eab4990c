#include "bridge/AxisMapping.h"
#include "bridge/ImportModel.h"
#include "foundations/BinaryReader.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/Objects.h"
#include "model3do/Polygons.h"
#include "model3do/Selectors.h"
#include "model3do/Tables.h"
#include "support/Fixtures.h"
#include "support/PngFiles.h"

#include <assimp/Exporter.hpp>
#include <assimp/scene.h>
#include <gtest/gtest.h>
#include <png.h>

#include <functional>
#include <regex>
#include <set>
#include <sstream>

namespace {
std::vector<NodePolygon*> Polygons(Node* node) {
    std::vector<NodePolygon*> out;
    std::set<Node*> seen;
    std::function<void(Node*)> walk = [&](Node* n) {
        if (!n || !seen.insert(n).second)
            return;
        if (auto* p = dynamic_cast<NodePolygon*>(n))
            out.push_back(p);
        for (Node* c : n->m_Children)
            walk(c);
    };
    walk(node);
    return out;
}

std::vector<int> VertexCounts(C3do& model) {
    std::vector<int> counts;
    for (NodePolygon* p : Polygons(model.m_Root))
        counts.push_back(p->m_VertexCount);
    return counts;
}

// The tree as "Output Tree" writes it, without the records' positions (a model made in
// memory has none yet).
std::string Dump(C3do& model) {
    std::ostringstream out;
    model.OutputTree(out);
    return std::regex_replace(out.str(), std::regex("\\[[0-9a-f]+\\] "), "");
}

// The model written by its writer and read back by its reader.
std::unique_ptr<C3do> WrittenAndRead(C3do& model) {
    std::string error;
    std::vector<std::uint8_t> bytes = WriteImportedModel(model, error);
    EXPECT_FALSE(bytes.empty()) << error;
    auto back = std::make_unique<C3do>();
    BinaryReader in = BinaryReader::FromBytes(bytes);
    EXPECT_EQ(back->ReadFromStream(in), 1);
    return back;
}

Node* HandleRoot(C3do& model, const std::string& name) {
    for (std::size_t i = 0; i < model.m_Handles.size(); ++i)
        if (model.GetStringAt(model.m_Handles[i]->StringOffset()) == name)
            return model.m_HandleRoots[i];
    return nullptr;
}

bool Below(Node* root, Node* node) {
    if (root == node)
        return true;
    if (!root)
        return false;
    for (Node* c : root->m_Children)
        if (c && Below(c, node))
            return true;
    return false;
}

struct ImportFixture : ::testing::Test {
    TempDir dir;
    ImportedModel Obj(const std::string& text, ImportModelOptions options = {},
                      const std::string& mtl = "") {
        WriteFile(dir / "m.obj", (mtl.empty() ? "" : "mtllib m.mtl\n") + text);
        if (!mtl.empty())
            WriteFile(dir / "m.mtl", mtl);
        return ImportModel(dir / "m.obj", options);
    }
};
} // namespace

TEST_F(ImportFixture, SharedPointsMergeWithinTheTolerance) {
    // Two triangles whose shared corners are written twice, 0.00005 apart.
    const std::string obj = "v 0 0 0\nv 1 0 0\nv 0 0 -1\n"
                            "v 1.00005 0 0\nv 0.00005 0 -1\nv 1 0 -1\n"
                            "f 1 2 3\nf 4 6 5\n";
    struct Case {
        double tolerance;
        std::size_t points;
    };
    for (const Case& c : {Case{1e-4, 4}, Case{1e-5, 6}, Case{0, 6}}) {
        SCOPED_TRACE(c.tolerance);
        ImportModelOptions options;
        options.mergeTolerance = c.tolerance;
        ImportedModel m = Obj(obj, options);
        ASSERT_TRUE(m.model) << m.error;
        EXPECT_EQ(m.model->m_Points.size(), c.points);
    }
    // Corners that become one point leave their polygon once; a face left without area goes.
    ImportedModel m = Obj("v 0 0 0\nv 1 0 0\nv 1.00001 0 0\nv 0 0 -1\nv 0 0.00001 0\n"
                          "f 1 2 3 4\nf 1 2 5\nf 1 2 4\n");
    ASSERT_TRUE(m.model);
    EXPECT_EQ(VertexCounts(*m.model), (std::vector<int>{3, 3}));
    EXPECT_EQ(m.report.Lines(), (std::vector<std::string>{"1 faces without area were left out"}));

    // Coordinates far beyond any cell of the merger still come in, each its own point.
    ImportedModel far = Obj("v 1e30 0 0\nv 1e30 1 0\nv -1e30 0 -1e30\nf 1 2 3\n");
    ASSERT_TRUE(far.model) << far.error;
    EXPECT_EQ(far.model->m_Points.size(), 3u);
}

TEST_F(ImportFixture, TrianglesAndQuadsStayLargerFacesSplitPointsAndLinesCounted) {
    ImportedModel m = Obj("v 0 0 0\nv 1 0 0\nv 1 0 -1\nv 0 0 -1\nv 0.5 0 -1.5\nv -0.5 0 -0.5\n"
                          "f 1 2 3 4\nf 1 2 3\nf 1 2 3 5 4\nf 1 2 3 5 4 6\n"
                          "l 1 2\nl 2 3\np 4\n");
    ASSERT_TRUE(m.model) << m.error;
    std::vector<int> counts = VertexCounts(*m.model);
    std::sort(counts.begin(), counts.end());
    // The quad and the triangle as they are, the pentagon as 3 and the hexagon as 4 triangles.
    EXPECT_EQ(counts, (std::vector<int>{3, 3, 3, 3, 3, 3, 3, 3, 4}));
    EXPECT_EQ(m.report.Lines(),
              (std::vector<std::string>{
                  "3 point and line primitives were left out (a 3DO polygon has 3 or 4 vertices)",
                  "2 faces with more than 4 vertices were split into triangles"}));
}

TEST_F(ImportFixture, TrianglePairsThatAreAQuadComeInAsTheQuad) {
    // As glTF holds quads: fanned from the first corner, one after the other. The second pair
    // is bent, the third concave, the last two triangles do not share the fan's edge.
    ImportedModel m = Obj("v 0 0 0\nv 1 0 0\nv 1 0 -1\nv 0 0 -1\nv 0 1 -1\nv 0.2 0 -0.2\n"
                          "f 1 2 3\nf 1 3 4\n"
                          "f 1 2 3\nf 1 3 5\n"
                          "f 1 2 3\nf 1 3 6\n"
                          "f 1 2 3\nf 2 3 4\n");
    ASSERT_TRUE(m.model) << m.error;
    EXPECT_EQ(VertexCounts(*m.model), (std::vector<int>{4, 3, 3, 3, 3, 3, 3}));
    std::vector<NodePolygon*> polygons = Polygons(m.model->m_Root);
    ASSERT_FALSE(polygons.empty());
    // Corner order and so winding as the two triangles had them.
    const auto& v = polygons[0]->Vertices();
    EXPECT_EQ((std::vector<std::int32_t>{v[0], v[1], v[2], v[3]}),
              (std::vector<std::int32_t>{0, 1, 2, 3}));
}

TEST_F(ImportFixture, PlanesAreComputedInTheGamesAxes) {
    // Counter-clockwise seen from above (+y in the file, +z in the game), 2 metres up.
    ImportedModel m = Obj("v 0 2 0\nv 1 2 0\nv 0 2 -1\nf 1 2 3\n");
    ASSERT_TRUE(m.model);
    std::vector<NodePolygon*> polygons = Polygons(m.model->m_Root);
    ASSERT_EQ(polygons.size(), 1u);
    const auto& plane = polygons[0]->m_Plane;
    EXPECT_NEAR(plane[0], 0, 1e-6);
    EXPECT_NEAR(plane[1], 0, 1e-6);
    EXPECT_NEAR(plane[2], 1, 1e-6);
    EXPECT_NEAR(plane[3], -2, 1e-6);
    const Point3D& p = *m.model->m_Points[static_cast<std::size_t>(polygons[0]->Vertices()[2])];
    EXPECT_EQ((bridge::Vec3{p.m_X, p.m_Y, p.m_Z}), bridge::GltfToGame({0, 2, -1}));
}

TEST_F(ImportFixture, ColoursTexturesAndTextureCoordinates) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 8 * 4; ++i)
        rgba.insert(rgba.end(), {255, 255, 255, 255});
    WritePng(dir / "Brick Wall.png", 8, 4, rgba);
    const std::string mtl = "newmtl red\nKd 1 0 0\n"
                            "newmtl dark\nKd 0 0 0.5\n"
                            "newmtl brick\nKd 1 1 1\nmap_Kd Brick Wall.png\n"
                            "newmtl lost\nKd 1 1 1\nmap_Kd missing.png\n";
    ImportedModel m = Obj("v 0 0 0\nv 1 0 0\nv 1 0 -1\nv 0 0 -1\n"
                          "vt 0 0\nvt 1 0\nvt 1 0.25\nvt 0 1\n"
                          "o a\nusemtl red\nf 1 2 3\n"
                          "o b\nusemtl dark\nf 1 2 4\n"
                          "o c\nusemtl brick\nf 1/1 2/2 3/3 4/4\n"
                          "o d\nusemtl lost\nf 1/1 2/2 3/3\n",
                          {}, mtl);
    ASSERT_TRUE(m.model) << m.error;
    ASSERT_EQ(m.textures.size(), 1u);
    EXPECT_EQ(m.textures[0].name, "brickwal");
    std::map<std::string, NodePolygon*> byObject;
    for (const char* name : {"a", "b", "c", "d"}) {
        std::vector<NodePolygon*> p = Polygons(HandleRoot(*m.model, name));
        ASSERT_EQ(p.size(), 1u) << name;
        byObject[name] = p[0];
    }
    EXPECT_EQ(byObject["a"]->m_Colour, 0xFF0000);
    // Linear 0.5 is the byte 188 on the screen; a colour that would read as a palette index
    // keeps its fourth byte set.
    EXPECT_EQ(static_cast<std::uint32_t>(byObject["b"]->m_Colour), 0xFF0000BCu);
    NodePolygon* brick = byObject["c"];
    ASSERT_TRUE(dynamic_cast<NodePolygonTexture81f*>(brick));
    EXPECT_EQ(m.model->GetStringAt(brick->FindSelectionValue()), "brickwal");
    // v counts from the picture's top row in the 3DO.
    EXPECT_FLOAT_EQ(brick->U()[2], 1.0f);
    EXPECT_FLOAT_EQ(brick->V()[2], 0.75f);
    EXPECT_FLOAT_EQ(brick->V()[3], 0.0f);
    EXPECT_FALSE(dynamic_cast<NodePolygonTexture81f*>(byObject["d"]));
    EXPECT_EQ(m.report.Lines(),
              (std::vector<std::string>{
                  "1 textures could not be read and their faces came in untextured"}));
}

TEST_F(ImportFixture, TexturedFacesWithoutCoordinatesComeInFlatAndAreCounted) {
    std::vector<std::uint8_t> rgba(4 * 4 * 4, 200);
    WritePng(dir / "t.png", 4, 4, rgba);
    ImportedModel m = Obj("v 0 0 0\nv 1 0 0\nv 1 0 -1\nv 0 0 -1\nusemtl t\nf 1 2 3\nf 1 3 4\n",
                          {}, "newmtl t\nKd 1 1 1\nmap_Kd t.png\n");
    ASSERT_TRUE(m.model) << m.error;
    for (NodePolygon* p : Polygons(m.model->m_Root))
        EXPECT_FALSE(dynamic_cast<NodePolygonTexture81f*>(p));
    EXPECT_EQ(m.report.CountOf(import_note::kNoTexCoords), 2);
    EXPECT_EQ(m.report.Lines().size(), 1u);
}

namespace {
// A scene in glTF's axes: "Parent" 1, 2, 3 along and turned a quarter about the up axis,
// "Child" one further along z below it, each with a triangle.
aiScene* HierarchyScene() {
    auto* scene = new aiScene();
    scene->mMaterials = new aiMaterial*[1]{new aiMaterial()};
    scene->mNumMaterials = 1;
    scene->mMeshes = new aiMesh*[2];
    scene->mNumMeshes = 2;
    for (unsigned i = 0; i < 2; ++i) {
        auto* mesh = new aiMesh();
        mesh->mName = i ? "ChildMesh" : "ParentMesh";
        mesh->mPrimitiveTypes = aiPrimitiveType_TRIANGLE;
        mesh->mNumVertices = 3;
        mesh->mVertices = new aiVector3D[3]{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        mesh->mNumFaces = 1;
        mesh->mFaces = new aiFace[1];
        mesh->mFaces[0].mNumIndices = 3;
        mesh->mFaces[0].mIndices = new unsigned[3]{0, 1, 2};
        scene->mMeshes[i] = mesh;
    }
    scene->mRootNode = new aiNode("Scene");
    auto* parent = new aiNode("Parent");
    aiMatrix4x4 turn, move;
    aiMatrix4x4::RotationY(static_cast<ai_real>(3.14159265358979 / 2), turn);
    aiMatrix4x4::Translation(aiVector3D(1, 2, 3), move);
    parent->mTransformation = move * turn;
    parent->mMeshes = new unsigned[1]{0};
    parent->mNumMeshes = 1;
    auto* child = new aiNode("Child");
    aiMatrix4x4::Translation(aiVector3D(0, 0, 1), child->mTransformation);
    child->mMeshes = new unsigned[1]{1};
    child->mNumMeshes = 1;
    parent->addChildren(1, &child);
    scene->mRootNode->addChildren(1, &parent);
    return scene;
}
} // namespace

TEST_F(ImportFixture, NodesBecomeNamedGroupsWithTheirTransforms) {
    std::unique_ptr<aiScene> scene(HierarchyScene());
    Assimp::Exporter exporter;
    ASSERT_EQ(exporter.Export(scene.get(), "glb2", dir / "h.glb"), AI_SUCCESS)
        << exporter.GetErrorString();
    ImportedModel m = ImportModel(dir / "h.glb");
    ASSERT_TRUE(m.model) << m.error;
    C3do& model = *m.model;
    auto* parent = dynamic_cast<NodeD*>(HandleRoot(model, "Parent"));
    auto* child = dynamic_cast<NodeD*>(HandleRoot(model, "Child"));
    ASSERT_TRUE(parent);
    ASSERT_TRUE(child);
    EXPECT_TRUE(Below(parent, child));
    // Moved to glTF (1, 2, 3) = game (1, -3, 2), turned a quarter about the up axis: game z.
    EXPECT_NEAR(parent->m_X, 1, 1e-6);
    EXPECT_NEAR(parent->m_Y, -3, 1e-6);
    EXPECT_NEAR(parent->m_Z, 2, 1e-6);
    EXPECT_NEAR(parent->m_A, 90, 1e-4);
    EXPECT_NEAR(parent->m_B, 0, 1e-4);
    EXPECT_NEAR(parent->m_C, 0, 1e-4);
    EXPECT_NEAR(child->m_Y, -1, 1e-6);
    EXPECT_NEAR(child->m_A, 0, 1e-4);
    ASSERT_TRUE(HandleRoot(model, "ChildMesh"));
    EXPECT_TRUE(Below(child, HandleRoot(model, "ChildMesh")));
    EXPECT_EQ(Polygons(child).size(), 1u);
    EXPECT_EQ(Polygons(parent).size(), 2u);

    // What the writer writes, the reader reads back to the same tree and handles.
    std::unique_ptr<C3do> back = WrittenAndRead(model);
    EXPECT_EQ(Dump(*back), Dump(model));
    ASSERT_EQ(back->m_Handles.size(), model.m_Handles.size());
    for (std::size_t i = 0; i < back->m_Handles.size(); ++i) {
        const std::string name = model.GetStringAt(model.m_Handles[i]->StringOffset());
        EXPECT_EQ(back->GetStringAt(back->m_Handles[i]->StringOffset()), name);
        ASSERT_TRUE(back->m_HandleRoots[i]) << name;
        EXPECT_EQ(back->m_HandleRoots[i]->Describe().substr(back->m_HandleRoots[i]->Describe().find(']')),
                  model.m_HandleRoots[i]->Describe().substr(model.m_HandleRoots[i]->Describe().find(']')));
    }
}

TEST_F(ImportFixture, ScaleStaysExactInThePoints) {
    std::unique_ptr<aiScene> scene(HierarchyScene());
    aiMatrix4x4 scale;
    aiMatrix4x4::Scaling(aiVector3D(2, 3, 4), scale);
    scene->mRootNode->mChildren[0]->mTransformation *= scale;
    Assimp::Exporter exporter;
    ASSERT_EQ(exporter.Export(scene.get(), "glb2", dir / "s.glb"), AI_SUCCESS);
    ImportedModel m = ImportModel(dir / "s.glb");
    ASSERT_TRUE(m.model) << m.error;
    auto* parent = dynamic_cast<NodeD*>(HandleRoot(*m.model, "Parent"));
    ASSERT_TRUE(parent);
    // The parent's triangle corner (1, 0, 0) scaled by 2 in x, then turned a quarter about the
    // up axis: in the game it lies along -y of the parent's frame... kept in the points, the
    // turn and the move in the transform node.
    std::vector<NodePolygon*> own = Polygons(HandleRoot(*m.model, "ParentMesh"));
    ASSERT_EQ(own.size(), 1u);
    const Point3D& p = *m.model->m_Points[static_cast<std::size_t>(own[0]->Vertices()[1])];
    EXPECT_EQ((bridge::Vec3{p.m_X, p.m_Y, p.m_Z}), bridge::GltfToGame({2, 0, 0}));
}

TEST_F(ImportFixture, BadInputsSayWhyAndGiveNothing) {
    ImportedModel missing = ImportModel(dir / "none.glb");
    EXPECT_FALSE(missing.model);
    EXPECT_EQ(missing.error, "cannot open " + (dir / "none.glb"));

    WriteFile(dir / "noise.xyz", std::string("\x01\x02 this is no mesh \x03", 21));
    ImportedModel unknown = ImportModel(dir / "noise.xyz");
    EXPECT_FALSE(unknown.model);
    EXPECT_EQ(unknown.error.rfind(dir / "noise.xyz" + ": ", 0), 0u) << unknown.error;

    ImportedModel empty = Obj("v 0 0 0\nv 1 0 0\n");
    EXPECT_FALSE(empty.model);
    EXPECT_EQ(empty.error, (dir / "m.obj") + " holds no triangle or quad to import");
    EXPECT_TRUE(empty.textures.empty());
}
