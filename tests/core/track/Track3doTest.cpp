/*
 * Creates the skeleton 3DO file of a track and loads it again with C3do to check its header, its
 * tables and the shape of its tree. The track itself can stay empty. A second test gives a path
 * whose folder does not exist and expects a result of 0 without a message to the user.
 */
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/Node.h"
#include "support/Fixtures.h"
#include "track/Trk.h"

#include <gtest/gtest.h>

TEST(Track3do, SkeletonReadsBackWithItsTree) {
    TempDir dir;
    RecordingHost host;
    CTrk trk; // its content is not used
    ASSERT_EQ(trk.CreateTrack3do(dir / "toval.3do"), 1);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(host.questions.empty());
    EXPECT_EQ(host.log.str(), "");

    auto bytes = ReadFileBytes(dir / "toval.3do");
    ASSERT_GE(bytes.size(), 12u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "4OD3");
    // The OR is 0 only if all four bytes are.
    EXPECT_EQ(bytes[4] | bytes[5] | bytes[6] | bytes[7], 0);

    C3do model;
    ASSERT_EQ(model.LoadFromPath(dir / "toval.3do"), 1);
    EXPECT_EQ(model.m_Sections.GetCount(), 2);
    EXPECT_EQ(model.m_PointCount, 1);
    Node* root = model.m_Root;
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->m_Flavor, 4);
    // One NodeTen and 25 groups. Each group has seven flavor 6 nodes, each with an empty group
    // below, and a NodeTen: 25 x 16 + 2 = 402 nodes with the root.
    ASSERT_EQ(root->ChildCount(), 26);
    EXPECT_EQ(root->m_Children[0]->m_Flavor, 0x10);
    EXPECT_EQ(dynamic_cast<NodeTen*>(root->m_Children[0])->m_Entries.size(), 0u);
    for (int i = 1; i <= 25; ++i) {
        Node* group = root->m_Children[static_cast<std::size_t>(i)];
        ASSERT_EQ(group->m_Flavor, 4) << i;
        ASSERT_EQ(group->ChildCount(), 8) << i;
        for (int k = 0; k < 7; ++k) {
            Node* six = group->m_Children[static_cast<std::size_t>(k)];
            EXPECT_EQ(six->m_Flavor, 6);
            ASSERT_EQ(six->ChildCount(), 1);
            EXPECT_EQ(six->m_Children[0]->m_Flavor, 4);
            EXPECT_EQ(six->m_Children[0]->ChildCount(), 0);
        }
        auto* ten = dynamic_cast<NodeTen*>(group->m_Children[7]);
        ASSERT_NE(ten, nullptr);
        EXPECT_EQ(ten->m_Entries.size(), 4u);
    }
    // front() is evaluated only when the check fails, thus never on an empty list.
    EXPECT_TRUE(host.messages.empty()) << host.messages.front();
}

TEST(Track3do, UnwritablePathReportsNothing) {
    TempDir dir;
    RecordingHost host;
    CTrk trk;
    EXPECT_EQ(trk.CreateTrack3do(dir / "no/such/folder/toval.3do"), 0);
    EXPECT_TRUE(host.messages.empty());
}
