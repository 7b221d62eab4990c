// A file whose table chunks repeat (as hostile or damaged files have them) reads and writes
// to a fixed point: the written file reads back to the same tables.
#include "Model3doTestUtil.h"

#include "support/Fixtures.h"
#include "support/Model3doBuilder.h"

#include <gtest/gtest.h>

TEST(RepeatedChunks, TablesAreWrittenOnceAndReadBackTheSame) {
    RecordingHost host;
    // Each table comes twice with different contents, so the reader has to append: 2 + 1 planes, 1
    // + 1 normals, and the strings a and b.
    std::vector<std::uint8_t> bytes = Make3do(0, {{"NALP", XyzsData({{0, 0, 1, -2}, {1, 0, 0, 0}})},
                                                  {"MRON", XyzsData({{0, 1, 0, 0}})},
                                                  {"NRTS", StrnData({"a"})},
                                                  {"NALP", XyzsData({{3, 3, 3, 3}})},
                                                  {"MRON", XyzsData({{0, 0, 1, 0}})},
                                                  {"NRTS", StrnData({"b"})}});
    auto file = Read3do(bytes);
    ASSERT_EQ(file->m_PlaneCount, 3);
    ASSERT_EQ(file->m_NormalCount, 2);
    // Only one copy of each merged table may be written. Were it put out at both chunk positions,
    // reading back would give 2 x 3 = 6 planes.
    std::vector<std::uint8_t> written = Write3do(*file);
    auto back = Read3do(written);
    EXPECT_EQ(back->m_PlaneCount, 3);
    EXPECT_EQ(back->m_NormalCount, 2);
    EXPECT_EQ(back->StringCount(), file->StringCount());
    // Index 2 is the plane from the second chunk, so the order of the chunks is kept as well.
    EXPECT_EQ(back->m_Planes[2]->m_Values[0].m_Value, 3.0);
    // Compared with the first save and not with the input, whose split tables are not reproduced.
    EXPECT_EQ(Write3do(*back), written);
}

TEST(RepeatedChunks, AHandleOutsideThePrimDataHasNoTreeAndStaysSo) {
    RecordingHost host;
    PrimBuilder prim(0);
    std::int32_t root = prim.Add(4, Bytes().i32(0));
    prim.SetRoot(root);
    std::vector<std::uint8_t> bytes = Make3do(0, {{"NRTS", StrnData({"hnd"})},
                                                  {"MIRP", prim.Data()},
                                                  {"DNAH", Bytes().i32(0).i32(-4).data()}});
    auto file = Read3do(bytes);
    // The handle keeps its entry with a null root, so code that walks m_HandleRoots has to allow
    // for null.
    ASSERT_EQ(file->m_HandleRoots.size(), 1u);
    EXPECT_EQ(file->m_HandleRoots[0], nullptr);
    EXPECT_NE(host.log.str().find("Handle hnd points outside the PRIM section\n"),
              std::string::npos);
    std::vector<std::uint8_t> written = Write3do(*file);
    EXPECT_EQ(Write3do(*Read3do(written)), written);
}

TEST(RepeatedChunks, OlderPolygonCodesAreUnknownInAFileWithAPointTable) {
    RecordingHost host;
    PrimBuilder prim(0);
    // The cast is needed because 0x80000001 does not fit a signed 32-bit integer.
    prim.SetRoot(
        prim.Add(static_cast<std::int32_t>(0x80000001), Bytes().i32(9).i32(2).i32(4).i32(24)));
    std::vector<std::uint8_t> bytes =
        Make3do(0, {{"PERP", PrepData({{1, 0, 0, 0}})}, {"MIRP", prim.Data()}});
    auto file = Read3do(bytes);
    EXPECT_EQ(file->m_Root, nullptr);
    EXPECT_EQ(file->m_PointCount, 1);
    // The records are kept as they were, and no save adds points.
    EXPECT_EQ(Write3do(*file), bytes);
}

TEST(RepeatedChunks, OtherOlderNodesReadInAFileWithAPointTable) {
    RecordingHost host;
    PrimBuilder prim(0);
    std::int32_t tri = prim.Add(0x81B, Ints({5, 3, 0, 1, 2}));
    // The child's offset is the third word of this layout. The triangle it names uses points 0, 1
    // and 2, which is why the point table has three.
    std::int32_t four = prim.Add(static_cast<std::int32_t>(0x80000004), Ints({0, 7, tri}));
    prim.SetRoot(prim.Add(4, Ints({1, four})));
    std::vector<std::uint8_t> bytes =
        Make3do(0, {{"PERP", PrepData({{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}})},
                    {"MIRP", prim.Data()}});
    auto file = Read3do(bytes);
    ASSERT_NE(file->m_Root, nullptr);
    Node* older = file->m_Root->m_Children[0];
    ASSERT_NE(older, nullptr);
    // The node's flavor has one zero fewer than the record's code 0x80000004, so the two are not
    // interchangeable in comparisons.
    EXPECT_EQ(older->m_Flavor, 0x8000004);
    ASSERT_NE(older->m_Children[0], nullptr);
    EXPECT_EQ(older->m_Children[0]->m_Flavor, 0x81B);
    EXPECT_TRUE(host.messages.empty());
    std::vector<std::uint8_t> written = Write3do(*file);
    // The table must not grow on a save: the triangle goes on using the three points it had.
    EXPECT_EQ(Read3do(written)->m_PointCount, 3);
    EXPECT_EQ(Write3do(*Read3do(written)), written);
}
