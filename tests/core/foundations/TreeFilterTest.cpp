#include "foundations/TreeFilter.h"

#include <gtest/gtest.h>

#include <map>

TEST(TreeFilter, MatchesTextHoldingTheFilterInEitherCase) {
    struct Case {
        const char* text;
        const char* filter;
        bool matches;
    } cases[] = {
        {"stand.3do", "stand", true},   {"stand.3do", "3DO", true},
        {"STAND.3DO", "d.3d", true},    {"stand.3do", "", false},
        {"", "a", false},               {"st", "stand", false},
        {"Section 12", "section 1", true}, {"Section 12", "section 13", false},
        {"Zürich", "ürich", true},      {"tab\there", "\th", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FilterMatches(c.text, c.filter), c.matches) << c.text << " / " << c.filter;
}

TEST(TreeFilter, KeepsMatchesAndEveryParentAboveThem) {
    // 1 ─ 2 ─ 3
    //   └ 4 ─ 5
    // 6
    const std::map<TreeItem, TreeItem> parents{{1, 0}, {2, 1}, {3, 2}, {4, 1}, {5, 4}, {6, 0}};
    auto parentOf = [&](TreeItem i) { return parents.at(i); };
    EXPECT_EQ(KeptWithParents({3, 5}, parentOf), (std::unordered_set<TreeItem>{1, 2, 3, 4, 5}));
    EXPECT_EQ(KeptWithParents({6}, parentOf), (std::unordered_set<TreeItem>{6}));
    EXPECT_EQ(KeptWithParents({2, 3}, parentOf), (std::unordered_set<TreeItem>{1, 2, 3}));
    EXPECT_TRUE(KeptWithParents({}, parentOf).empty());
}

TEST(TreeFilter, StepsThroughMatchesBothWaysAndWrapsRound) {
    TreeMatches none;
    EXPECT_EQ(none.Next(), kNoItem);
    EXPECT_EQ(none.Previous(), kNoItem);
    EXPECT_EQ(none.Position(), 0u);

    TreeMatches m;
    m.Reset({10, 20, 30});
    EXPECT_EQ(m.Position(), 0u);
    EXPECT_EQ(m.Next(), 10u);
    EXPECT_EQ(m.Next(), 20u);
    EXPECT_EQ(m.Next(), 30u);
    EXPECT_EQ(m.Position(), 3u);
    EXPECT_EQ(m.Next(), 10u); // past the last
    EXPECT_EQ(m.Previous(), 30u); // before the first
    EXPECT_EQ(m.Previous(), 20u);
    // A new search starts again from the first; Shift+F3 from the last.
    m.Reset({7, 8});
    EXPECT_EQ(m.Previous(), 8u);
    m.Reset({7, 8});
    EXPECT_EQ(m.Next(), 7u);
}
