// The repository's position map: nodes the editor makes (consecutive positions), positions
// outside the read range, and a later entry replacing an earlier one, across the map's growth.
#include "model3do/Groups.h"
#include "model3do/NodeRepository.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(NodeRepository, FindsEveryPositionThroughGrowthInAndOutOfTheRange) {
    struct Case {
        const char* name;
        std::int32_t first, step;
        bool withRange;
    };
    const Case cases[] = {
        {"consecutive", 0, 1, false},
        {"negative and across zero", -50000, 1, false},
        {"record-sized steps", 16, 12, false},
        {"beside a read range", 1 << 20, 1, true},
        {"large spread", -0x7FFF0000, 0x5000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NodeRepository repo;
        if (c.withRange)
            repo.SetRange(0, 4096);
        const int count = 100000; // several growths of the map
        std::vector<Node*> nodes;
        for (int i = 0; i < count; ++i) {
            std::int32_t at = c.first + i * c.step;
            ASSERT_EQ(repo.FindForAdd(at), nullptr);
            nodes.push_back(new NodeFour(0, nullptr));
            repo.Add(nodes.back(), at);
        }
        for (int i = 0; i < count; i += 97)
            ASSERT_EQ(repo.Find(c.first + i * c.step), nodes[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(repo.Find(c.first - c.step), nullptr);
        EXPECT_EQ(repo.Find(c.first + count * c.step), nullptr);

        // A second entry at a position replaces the first in lookups and in the listing.
        auto* again = new NodeFour(0, nullptr);
        repo.Add(again, c.first + 5 * c.step);
        EXPECT_EQ(repo.Find(c.first + 5 * c.step), again);
        EXPECT_EQ(repo.InReadOrder()[5], nullptr);
        EXPECT_EQ(repo.Count(), static_cast<std::size_t>(count) + 1);
    }
}

TEST(NodeRepository, ClearedRepositoryStartsAgain) {
    NodeRepository repo;
    for (int i = 0; i < 40000; ++i)
        repo.Add(new NodeFour(0, nullptr), i);
    repo.Clear();
    EXPECT_EQ(repo.Find(7), nullptr);
    auto* n = new NodeFour(0, nullptr);
    repo.Add(n, 7);
    EXPECT_EQ(repo.Find(7), n);
    EXPECT_EQ(repo.Count(), 1u);
}

} // namespace
