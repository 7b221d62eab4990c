#pragma once

#include "model3do/Node.h"

// Marks a node as being below a walk of the tree, so that a tree that reaches a node again
// through its own descendants treats that slot as empty instead of recursing for ever.
class OnPath {
public:
    explicit OnPath(Node* node) : m_Node(node), m_Entered(!node->m_OnPath) {
        if (m_Entered)
            node->m_OnPath = true;
    }
    ~OnPath() {
        if (m_Entered)
            m_Node->m_OnPath = false;
    }
    OnPath(const OnPath&) = delete;
    OnPath& operator=(const OnPath&) = delete;
    bool Entered() const { return m_Entered; }

private:
    Node* m_Node;
    bool m_Entered;
};
