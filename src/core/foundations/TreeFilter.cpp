/*
 * Matches tree rows against a filter text and works out what stays in view. FilterMatches tests
 * one row, KeptWithParents adds the items above the matches, and TreeMatches steps through the
 * matches as a ring.
 */
#include "foundations/TreeFilter.h"

#include <algorithm>

namespace {
char Lower(char c) {
    // Only A to Z are folded; other bytes, those of accented letters among them, must match
    // exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}
} // namespace

bool FilterMatches(std::string_view text, std::string_view filter) {
    if (filter.empty() || filter.size() > text.size())
        return false;
    return std::search(text.begin(), text.end(), filter.begin(), filter.end(),
                       [](char a, char b) { return Lower(a) == Lower(b); }) != text.end();
}

std::unordered_set<TreeItem> KeptWithParents(const std::vector<TreeItem>& matches,
                                             const std::function<TreeItem(TreeItem)>& parentOf) {
    std::unordered_set<TreeItem> kept;
    kept.reserve(matches.size() * 2);
    for (TreeItem item : matches)
        // A parent already kept has its own parents kept: each chain is walked once.
        for (TreeItem i = item; i != kNoItem && kept.insert(i).second; i = parentOf(i)) {
        }
    return kept;
}

void TreeMatches::Reset(std::vector<TreeItem> matches) {
    m_Items = std::move(matches);
    m_At = kNone;
}

TreeItem TreeMatches::Next() {
    if (m_Items.empty())
        return kNoItem;
    // With three matches, the steps from kNone go to 0, 1, 2 and back to 0.
    m_At = m_At == kNone || m_At + 1 == m_Items.size() ? 0 : m_At + 1;
    return m_Items[m_At];
}

TreeItem TreeMatches::Previous() {
    if (m_Items.empty())
        return kNoItem;
    // From kNone the first step back lands on the last match.
    m_At = m_At == kNone || m_At == 0 ? m_Items.size() - 1 : m_At - 1;
    return m_Items[m_At];
}
