// Saving what a session changed: the bytes of a save do not depend on how many saves came
// before it, and what the editor adds is written.
#include "Model3doTestUtil.h"

#include "model3do/ByteStreams.h"
#include "model3do/NodeFactory.h"
#include "model3do/Polygons.h"

#include "support/Fixtures.h"
#include "support/Model3doBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(Save, HandlesBeforeTheTreeGiveTheSameBytesOnEverySave) {
    RecordingHost host;
    PrimBuilder prim(0);
    std::int32_t tri = prim.Add(0x81B, Ints({5, 3, 0, 1, 2}));
    prim.SetRoot(prim.Add(4, Ints({1, tri})));
    std::vector<std::uint8_t> bytes =
        Make3do(0, {{"PERP", PrepData({{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}})},
                    {"NRTS", StrnData({"hnd"})},
                    {"DNAH", Ints({0, tri}).data()},
                    {"MIRP", prim.Data()}});
    auto file = Read3do(bytes);
    ASSERT_NE(file->m_Root, nullptr);
    ASSERT_EQ(file->m_HandleRoots, std::vector<Node*>{nullptr});
    std::vector<std::uint8_t> first = Write3do(*file);
    EXPECT_EQ(Write3do(*file), first);
    EXPECT_EQ(Write3do(*Read3do(first)), first);
    // The handle's old offset would name whatever record lands there now.
    EXPECT_EQ(Read3do(first)->m_Handles[0]->TreeOffset(), -1);
}

TEST(Save, TablesAddedToAFileWithoutTheirChunkAreWritten) {
    RecordingHost host;
    PrimBuilder prim(0);
    prim.SetRoot(prim.Add(4, Ints({0})));
    auto file = Read3do(Make3do(0, {{"MIRP", prim.Data()}}));
    ASSERT_NE(file->m_Root, nullptr);
    auto* point = new Point3D(file.get(), 0);
    point->m_X = 2;
    file->AddPoint(point);
    auto* plane = new CPlanes();
    plane->m_Values[3].m_Value = -7;
    file->AddPlane(plane);
    auto* normal = new CNormals();
    normal->m_Values[1].m_Value = 1;
    file->AddNormal(normal);
    file->AddString("tex", 0);
    file->m_Handles.emplace_back(new CHandles());
    file->m_HandleRoots.push_back(file->m_Root);
    ++file->m_HandleCount;

    std::vector<std::uint8_t> written = Write3do(*file);
    auto back = Read3do(written);
    ASSERT_EQ(back->m_PointCount, 1);
    EXPECT_EQ(back->m_Points[0]->m_X, 2);
    ASSERT_EQ(back->m_PlaneCount, 1);
    EXPECT_EQ(back->m_Planes[0]->m_Values[3].m_Value, -7);
    ASSERT_EQ(back->m_NormalCount, 1);
    EXPECT_EQ(back->m_Normals[0]->m_Values[1].m_Value, 1);
    ASSERT_EQ(back->StringCount(), 1);
    EXPECT_EQ(back->StringEntryName(0), "tex");
    // The handle chunk follows the tree, so the handle finds its node when read.
    ASSERT_EQ(back->m_HandleRoots.size(), 1u);
    EXPECT_EQ(back->m_HandleRoots[0], back->m_Root);
    EXPECT_EQ(Write3do(*file), written);
    EXPECT_EQ(Write3do(*back), written);
}

// The new-node command gives codes 0x81D to 0x821 texture coordinates (flat ones included).
TEST(Save, NewPolygonsTakeTextureCoordinates) {
    RecordingHost host;
    for (std::int32_t code : {0x81B, 0x81C, 0x81D, 0x81E, 0x81F, 0x820, 0x821, 0x1C, 0x1F, 0x20,
                              0x21, 2}) {
        SCOPED_TRACE(code);
        std::unique_ptr<Node> node(CreateNode(code, 0, nullptr, nullptr));
        auto* polygon = dynamic_cast<NodePolygon*>(node.get());
        ASSERT_NE(polygon, nullptr);
        ASSERT_EQ(polygon->InitNew(), 1);
        ASSERT_NE(polygon->U(), nullptr);
        ASSERT_NE(polygon->V(), nullptr);
        const float u[4] = {0, 0, 1, 1}, v[4] = {0, 1, 1, 0};
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(polygon->Vertices()[k], k);
            polygon->U()[k] = u[k];
            polygon->V()[k] = v[k];
        }
        ByteWriter out(0);
        polygon->Write(out, 0);
        std::vector<std::uint8_t> record(out.Data(), out.Data() + out.Written());
        // Written as a record of its code: texture coordinates only where the layout has them.
        const bool textured = code == 0x81F || code == 0x820 || code == 0x821 || code == 0x1F ||
                              code == 0x20 || code == 0x21;
        std::vector<std::uint8_t> bytes = SingleRecord3do(
            0, code, Bytes().raw(std::vector<std::uint8_t>(record.begin() + 4, record.end())), {"tex"});
        auto file = Read3do(bytes);
        ASSERT_NE(file->m_Root, nullptr);
        auto* back = dynamic_cast<NodePolygon*>(file->m_Root);
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->m_VertexCount, 4);
        EXPECT_EQ(back->Vertices()[3], 3);
        if (textured) {
            EXPECT_EQ(back->U()[2], 1);
            EXPECT_EQ(back->V()[1], 1);
        }
    }
}

// The writer's buffer is not cleared beforehand: patched fields keep what was around them, a
// byte skipped by a seek past the end reads 0, and the buffer grows past its first size.
TEST(ByteWriterTest, PatchesSkipsAndGrowsWithoutStaleBytes) {
    ByteWriter out(0);
    out.Reserve(3);
    out.I32(0x11223344);
    out.I32(-1);
    out.Seek(2);
    out.U8(0xAB);
    out.Seek(10);
    out.U16(0x0102);
    for (int i = 0; i < 1000; ++i)
        out.I32(i);
    ASSERT_EQ(out.Written(), 4012u);
    const std::vector<std::uint8_t> head(out.Data(), out.Data() + 12);
    EXPECT_EQ(head, (std::vector<std::uint8_t>{0x44, 0x33, 0xAB, 0x11, 0xFF, 0xFF, 0xFF, 0xFF, 0,
                                               0, 0x02, 0x01}));
    std::int32_t last = 0;
    std::memcpy(&last, out.Data() + out.Written() - 4, 4);
    EXPECT_EQ(last, 999);
}

} // namespace

namespace {
// Two handles, the first holding the second's root in its sub-tree, and a third sharing the
// first's root: each is written with the offset of its own record.
TEST(Save, HandlesInsideOtherHandlesNameTheirOwnRecords) {
    RecordingHost host;
    PrimBuilder prim(0);
    std::int32_t tri = prim.Add(0x81B, Ints({5, 3, 0, 1, 2}));
    std::int32_t inner = prim.Add(4, Ints({1, tri}));
    std::int32_t outer = prim.Add(4, Ints({1, inner}));
    prim.SetRoot(prim.Add(4, Ints({1, outer})));
    std::vector<std::uint8_t> bytes =
        Make3do(0, {{"PERP", PrepData({{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}})},
                    {"NRTS", StrnData({"outer", "inner", "again"})},
                    {"MIRP", prim.Data()},
                    {"DNAH", Ints({0, outer, 6, inner, 12, outer}).data()}});
    auto file = Read3do(bytes);
    ASSERT_EQ(file->m_HandleRoots.size(), 3u);
    Node* outerNode = file->m_HandleRoots[0];
    Node* innerNode = file->m_HandleRoots[1];
    ASSERT_NE(innerNode, nullptr);
    auto back = Read3do(Write3do(*file));
    ASSERT_EQ(back->m_HandleRoots.size(), 3u);
    ASSERT_NE(back->m_HandleRoots[1], nullptr);
    EXPECT_EQ(back->m_HandleRoots[1]->Describe().substr(back->m_HandleRoots[1]->Describe().find(']')),
              innerNode->Describe().substr(innerNode->Describe().find(']')));
    EXPECT_EQ(back->m_HandleRoots[0]->ChildCount(), outerNode->ChildCount());
    EXPECT_EQ(back->m_HandleRoots[0]->m_Children[0], back->m_HandleRoots[1]);
    EXPECT_EQ(back->m_HandleRoots[2], back->m_HandleRoots[0]);
    EXPECT_TRUE(host.messages.empty()) << host.messages[0];
}
} // namespace
