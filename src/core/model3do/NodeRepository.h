#pragma once

#include "foundations/Observer.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class Node;

// Every node read from a file, keyed by the file position of its record; owns them.
class NodeRepository : public Observer {
public:
    NodeRepository();
    ~NodeRepository() override;
    NodeRepository(const NodeRepository&) = delete;
    NodeRepository& operator=(const NodeRepository&) = delete;

    void Add(Node* node, std::int32_t position);
    Node* Find(std::int32_t position) const;
    // Takes ownership of a node that has no position (empty-slot placeholders).
    void Keep(Node* node);
    void ExpandSubTree(ITreePanel& panel, TreeItem parent) override;
    // Destroys every node.
    void Clear();

    // Nodes in the order they were read (null where a later entry replaced one).
    const std::vector<Node*>& InReadOrder() const { return m_Order; }
    std::size_t Count() const { return m_Order.size(); }

    TreeItem m_ListItem = kNoItem;
    std::unordered_map<std::int32_t, TreeItem> m_GroupItems;
    std::int32_t m_SortByType = 0;

private:
    void Grow();

    // Open addressing: position -> index into m_Order; empty slots hold -1.
    struct Slot {
        std::int32_t position;
        std::int32_t index;
    };
    std::vector<Slot> m_ByPosition;
    std::size_t m_Used = 0;
    std::vector<Node*> m_Order;
    std::vector<Node*> m_Kept;
};
