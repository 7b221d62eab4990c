#pragma once

#include "foundations/TreePanel.h"

#include <cstddef>
#include <functional>
#include <string_view>
#include <unordered_set>
#include <vector>

// Whether a row's text holds the filter box's text, letters in either case. An empty filter
// holds no row: it means no filter.
bool FilterMatches(std::string_view text, std::string_view filter);

// The items a filter keeps in view: its matches and every item above them.
std::unordered_set<TreeItem> KeptWithParents(const std::vector<TreeItem>& matches,
                                             const std::function<TreeItem(TreeItem)>& parentOf);

// The matches of a filter in tree order, stepped through with Enter/F3 and Shift+F3; a step
// past either end wraps round.
class TreeMatches {
public:
    void Reset(std::vector<TreeItem> matches);
    const std::vector<TreeItem>& All() const { return m_Items; }
    bool Empty() const { return m_Items.empty(); }
    // kNoItem when there is no match.
    TreeItem Next();
    TreeItem Previous();
    // The current match counted from 1, 0 before the first step.
    std::size_t Position() const { return m_At == kNone ? 0 : m_At + 1; }

private:
    static constexpr std::size_t kNone = ~std::size_t(0);
    std::vector<TreeItem> m_Items;
    std::size_t m_At = kNone;
};
