#pragma once

#include "model3do/Node.h"

#include <unordered_set>
#include <vector>

// Calls `visit` once for every node of the sub-tree below `root` (root included): a node shared
// by several parents, or reached again through a cycle, is visited once. Stops as soon as
// `visit` returns true, and says whether it did.
template <class Visit> bool VisitSubTree(Node* root, Visit visit) {
    if (!root)
        return false;
    std::unordered_set<Node*> seen{root};
    std::vector<Node*> stack{root};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (visit(n))
            return true;
        for (Node* c : n->m_Children)
            if (c && seen.insert(c).second)
                stack.push_back(c);
    }
    return false;
}
