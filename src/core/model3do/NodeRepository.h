#pragma once

#include "foundations/Observer.h"
#include "model3do/NodeArena.h"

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
    // The node at the position, or null after reserving the position's place for Add.
    Node* FindForAdd(std::int32_t position);
    // Takes ownership of a node that has no position (empty-slot placeholders, nodes made or
    // copied in the editor). Such nodes are not listed.
    void Keep(Node* node);
    // Hands every node to `other` (as kept nodes) and forgets them.
    void ReleaseInto(NodeRepository& other);
    const std::vector<Node*>& Kept() const { return m_Kept; }
    void ExpandSubTree(ITreePanel& panel, TreeItem parent) override;
    // Lists the nodes in read order from index `from` on.
    void ListFrom(ITreePanel& panel, TreeItem parent, std::size_t from);
    // Destroys every node.
    void Clear();
    // Sizes the lists for about this many nodes.
    void Reserve(std::size_t nodes);
    // The file positions [begin, end) where most records lie; they are found through a table
    // indexed by position, the others through the map.
    void SetRange(std::int32_t begin, std::int32_t end);

    // Where the nodes of a tree being read are allocated.
    NodeArena m_Arena;

    // Nodes in the order they were read (null where a later entry replaced one).
    const std::vector<Node*>& InReadOrder() const { return m_Order; }
    std::size_t Count() const { return m_Order.size(); }

    TreeItem m_ListItem = kNoItem;
    std::unordered_map<std::int32_t, TreeItem> m_GroupItems;
    std::int32_t m_SortByType = 0;

private:
    void Grow();
    bool InRange(std::int32_t position) const { return position >= m_Begin && position < m_End; }
    std::uint32_t& Cell(std::int32_t position) {
        return m_Direct[static_cast<std::size_t>(position - m_Begin) >> kCellBits];
    }
    void AddToMap(std::int32_t position, std::int32_t index);

    // One cell per 16 bytes of the range: 1 + the index of the node whose record starts there,
    // or 0. A second record starting in the same 16 bytes goes to the map (few records are
    // shorter: a cell per 8 bytes cost as much memory as half the file).
    static constexpr unsigned kCellBits = 4;
    std::vector<std::uint32_t> m_Direct;
    std::int32_t m_Begin = 0;
    std::int32_t m_End = 0;
    std::vector<std::int32_t> m_Positions;
    bool m_PendingCell = false;
    std::int32_t m_PendingPosition = 0;

    // Open addressing: position -> index into m_Order; empty slots hold -1.
    struct Slot {
        std::int32_t position;
        std::int32_t index;
    };
    std::vector<Slot> m_ByPosition;
    // m_ByPosition has 2^(32 - m_Shift) slots.
    unsigned m_Shift = 32;
    std::size_t m_Used = 0;
    std::vector<Node*> m_Order;
    std::vector<Node*> m_Kept;
    // Slot found empty by the last FindForAdd, and its position.
    std::size_t m_FreeSlot = 0;
    std::int32_t m_FreePosition = 0;
    bool m_HaveFreeSlot = false;
};
