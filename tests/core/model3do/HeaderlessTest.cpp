/*
 * Checks variant 2 files, which carry older node types and take their points from the polygons'
 * vertices. The tests start from SampleHeaderless3do, read it, and compare the points, the dump or
 * the tree panel. Positions move when such a file is written, so dumps are compared without them.
 */
#include "Model3doTestUtil.h"

#include "foundations/MemoryTreePanel.h"
#include "foundations/Profile.h"
#include "model3do/OldNodes.h"

#include "support/Fixtures.h"
#include "support/Model3doBuilder.h"

#include <gtest/gtest.h>

namespace {

// Names "abc", "defghijk" (no terminator) and "x"; D = 44; points at 4 and 24 from D.

TEST(Headerless, ReadsNamesPointsAndOlderNodes) {
    RecordingHost host;
    auto file = Read3do(SampleHeaderless3do());
    EXPECT_EQ(file->m_Variant, 2);
    ASSERT_EQ(file->StringCount(), 3);
    // The name fills its eight characters with no zero after it; a reader that looked for one
    // would run on into "x".
    EXPECT_EQ(file->StringEntryName(1), "defghijk");
    // D is 44 and the first point lies 4 bytes after it.
    EXPECT_EQ(file->m_OldPointBase, 48);
    ASSERT_NE(file->m_Root, nullptr);
    // Every vertex makes its own point, even for a repeated offset.
    ASSERT_EQ(file->m_PointCount, 4);
    // Points are numbered in the order the vertices are met, so the first polygon's vertices are
    // [0] and [1] in its description below.
    EXPECT_EQ(file->m_Points[0]->m_X, 1.0);
    EXPECT_EQ(file->m_Points[0]->m_Z, -1.0);
    EXPECT_EQ(file->m_Points[1]->Describe(), file->m_Points[2]->Describe());
    EXPECT_EQ(file->m_Points[0]->m_ExtraA, -1);
    EXPECT_EQ(file->m_Points[2]->m_ExtraA, 0xAB); // kept by the second polygon class
    Node* root = file->m_Root;
    ASSERT_EQ(root->ChildCount(), 5);
    EXPECT_EQ(root->m_Children[3]->Describe(), "Empty Node -1"); // target starts with 0
    EXPECT_EQ(root->m_Children[0]->Describe(),
              "[30] Flat Polygon (8000001) Color=(0,0,3) Colored Verticies=2 "
              "(ABCD=0.000000,0.000000,0.000000,0.000000)[0][1]");
    Node* dnode = root->m_Children[2];
    // A record that names itself is cut to an empty node, or the tree would never end.
    EXPECT_EQ(dnode->m_Children[3]->Describe(), "Empty Node -1"); // the record named itself
    EXPECT_EQ(dnode->m_Children[0]->Describe(),
              "[5c] Flavor=800000f SubObject=2 String Name=x (19685,0,0)");
    EXPECT_EQ(file->m_Sections.GetCount(), 3);
}

TEST(Headerless, WrittenFileReadsBackToTheSameTreeAndPoints) {
    RecordingHost host;
    auto file = Read3do(SampleHeaderless3do());
    std::vector<std::uint8_t> written = Write3do(*file);
    auto again = Read3do(written);
    ASSERT_NE(again->m_Root, nullptr) << host.log.str();
    EXPECT_EQ(WithoutPositions(Dump(*again)), WithoutPositions(Dump(*file)));
    ASSERT_EQ(again->m_PointCount, file->m_PointCount);
    for (int i = 0; i < file->m_PointCount; ++i) {
        EXPECT_EQ(again->m_Points[i]->Describe(), file->m_Points[i]->Describe());
        EXPECT_EQ(again->m_Points[i]->m_W, file->m_Points[i]->m_W);
    }
    // A second write must repeat the first one exactly, so saving again changes nothing more.
    EXPECT_EQ(Write3do(*again), written);
}

TEST(Headerless, RepositoryByTypeGroupsOlderPolygons) {
    RecordingHost host;
    MemoryProfile profile;
    // The setting has to be in place before AddToTree builds the listing. The profile is declared
    // before the scope that points to it, so it also outlives it.
    profile.WriteProfileInt("3doPreferences", "sortRepositoryType", 1);
    ScopedHost scope({nullptr, nullptr, nullptr, &profile, nullptr});
    auto file = Read3do(SampleHeaderless3do());
    MemoryTreePanel panel;
    file->AddToTree(panel.GetRootItem(), panel);
    std::ostringstream out;
    PrintTree(panel, out, true, false);
    std::string text = out.str();
    // The line break and the deeper indent are part of the match, so the polygon has to stand
    // directly beneath its group heading.
    std::size_t group = text.find("Flavor 8000001 (Polygon)\n      [30] Flat Polygon (8000001)");
    EXPECT_NE(group, std::string::npos) << text;
    EXPECT_NE(text.find("Flavor 8000002 (Polygon)\n      [44] Textured Polygon (8000002)"),
              std::string::npos);
}

// Sets each byte in turn to three values and passes if reading, dumping and writing all finish,
// also for the file written from the damaged one.
TEST(Headerless, DamagedFilesAreReadAndWrittenSafely) {
    std::vector<std::uint8_t> sample = SampleHeaderless3do();
    for (std::size_t i = 0; i < sample.size(); ++i) {
        for (std::uint8_t v : {0x00, 0x7F, 0xFF}) {
            RecordingHost host;
            std::vector<std::uint8_t> bytes = sample;
            bytes[i] = v;
            auto file = Read3do(bytes);
            Dump(*file);
            auto again = Read3do(Write3do(*file));
            Dump(*again);
        }
    }
}

} // namespace
