/*
 * Keeps the nodes read from a file and finds them again by file position. Node pointers sit in
 * m_Order in read order, with their positions in m_Positions under the same index; both lookup
 * tables hold indexes into these lists, not pointers. A position inside the range given to
 * SetRange is tried in m_Direct first, and the hash table m_ByPosition serves the others.
 * FindForAdd remembers the empty place it found, so that an Add for the same position right after
 * it need not search again. A node replaced at its position moves to m_Kept and is still deleted
 * with the rest.
 */
#include "model3do/NodeRepository.h"

#include "foundations/Format.h"
#include "foundations/Log.h"
#include "model3do/Node.h"

#include <algorithm>

namespace {

// Fibonacci hashing of the position's group of eight: the top bits of the product by
// 2^32 / phi pick the group's eight slots (one cache line), its low three bits the slot in it.
// Groups of consecutive positions (the editor numbers the nodes it makes one after another)
// land far apart, so linear probing finds short runs however the positions are spaced, and a
// run of new nodes fills a cache line before it moves on.
std::size_t HashPosition(std::int32_t position, unsigned shift) {
    // Unsigned, so that a negative position shifts and multiplies with defined results. With 2^14
    // slots the shift is 18: moving the product right by 21 leaves 11 bits, a group number from 0
    // to 2047, and eight slots per group give 0 to 16383.
    auto p = static_cast<std::uint32_t>(position);
    return (((p >> 3) * 0x9E3779B9u) >> (shift + 3) << 3) | (p & 7);
}

constexpr unsigned kFirstBits = 14;

struct Group {
    const char* label;
    std::vector<std::int32_t> flavors;
};

// Built on first use and shared by all repositories. The order of the entries is the order of the
// headings in the panel.
const std::vector<Group>& Groups() {
    static const std::vector<Group> groups = [] {
        std::vector<Group> g = {
            {"Flavor 2 (Polygon)", {2}},
            {"Flavor 3 (Srb)", {3}},
            {"Flavor A03 (Srb)", {0xA03}},
            {"Flavor 4 (Multi Node Parent)", {4}},
        };
        static const char* plain[] = {
            "Flavor 5",  "Flavor 6",  "Flavor 7",  "Flavor 8",  "Flavor 9",  "Flavor A",
            "Flavor B",  "Flavor C",  "Flavor D",  "Flavor E",  "Flavor F",  "Flavor 10",
            "Flavor 11", "Flavor 12", "Flavor 13", "Flavor 14", "Flavor 15", "Flavor 16",
            "Flavor 17", "Flavor 18", "Flavor 19"};
        // The labels are hexadecimal: i = 11 gives 16, labelled "Flavor 10", and the last, i = 20,
        // gives 25, labelled "Flavor 19". Labels and loop bound must change together.
        for (int i = 0; i < 21; ++i)
            g.push_back({plain[i], {5 + i}});
        g.push_back({"Flavor 1C (Polygon)", {0x1C}});
        g.push_back({"Flavor 1F (Polygon)", {0x1F}});
        g.push_back({"Flavor 20 (Polygon)", {0x20}});
        g.push_back({"Flavor 21 (Polygon)", {}});
        g.push_back({"Flavor 815 (Line)", {0x815}});
        static const char* polys[] = {"Flavor 81B (Polygon)", "Flavor 81C (Polygon)",
                                      "Flavor 81D (Polygon)", "Flavor 81E (Polygon)",
                                      "Flavor 81F (Polygon)", "Flavor 820 (Polygon)",
                                      "Flavor 821 (Polygon)"};
        for (int i = 0; i < 7; ++i)
            g.push_back({polys[i], {0x81B + i}});
        static const char* old[] = {
            "Flavor 8000001 (Polygon)", "Flavor 8000002 (Polygon)", "Flavor 8000003 (pmp (srb?))",
            "Flavor 8000004 (Unk)",     "Flavor 8000005 (Unk)",     "Flavor 8000006 (Unk)",
            "Flavor 8000007 (Unk)",     "Flavor 8000008 (Unk)",     "Flavor 8000009 (Unk)",
            "Flavor 800000a (Unk)",     "Flavor 800000b(Unk)",      "Flavor 800000c (Unk)",
            "Flavor 800000d (Unk)",     "Flavor 800000e (Unk)",     "Flavor 800000f (Unk)",
            "Flavor 8000010 (Unk)"};
        for (int i = 0; i < 16; ++i)
            g.push_back({old[i], {0x8000001 + i}});
        return g;
    }();
    return groups;
}

} // namespace

NodeRepository::NodeRepository() : Observer(KIND_NODE_REPOSITORY) {}

NodeRepository::~NodeRepository() {
    Clear();
}

// A replaced node is nulled in m_Order when it moves to m_Kept, so going through both lists does
// not delete it twice.
void NodeRepository::Clear() {
    for (Node* n : m_Order)
        delete n; // null for replaced entries
    for (Node* n : m_Kept)
        delete n;
    m_Order.clear();
    m_Kept.clear();
    m_Positions.clear();
    m_ByPosition.clear();
    m_Direct.clear();
    m_Begin = m_End = 0;
    m_Used = 0;
    // Goes with the emptied table: the next Grow starts again at kFirstBits and sets a new shift.
    m_Shift = 32;
    m_HaveFreeSlot = m_PendingCell = false;
    // Comes after the deletes, since the nodes being destroyed may lie in this arena.
    m_Arena.Release();
}

void NodeRepository::Reserve(std::size_t nodes) {
    m_Order.reserve(nodes);
    m_Positions.reserve(nodes);
    AdviseHugePages(m_Order.data(), m_Order.capacity() * sizeof(Node*));
    AdviseHugePages(m_Positions.data(), m_Positions.capacity() * sizeof(std::int32_t));
}

void NodeRepository::SetRange(std::int32_t begin, std::int32_t end) {
    // Entries made so far move to the map, so that one table serves the whole file.
    std::vector<std::uint32_t> old;
    old.swap(m_Direct);
    for (std::uint32_t cell : old)
        if (cell != 0)
            AddToMap(m_Positions[cell - 1], static_cast<std::int32_t>(cell - 1));
    // A place saved by FindForAdd refers to the old tables, so it is dropped and the next Add
    // searches for itself.
    m_PendingCell = m_HaveFreeSlot = false;
    m_Begin = begin;
    m_End = end > begin ? end : begin;
    // The extra cell covers a length that is no multiple of 16: 100 bytes give 6 + 1 cells, and
    // the last position, offset 99, falls in cell 6. An empty range still gets one cell, which
    // InRange keeps unused.
    const std::size_t cells = (static_cast<std::size_t>(m_End - m_Begin) >> kCellBits) + 1;
    // Reserving first fixes the allocation, so the advice is given before assign writes to the
    // memory.
    m_Direct.reserve(cells);
    AdviseHugePages(m_Direct.data(), cells * sizeof(std::uint32_t));
    m_Direct.assign(cells, 0);
}

// Makes the first table or doubles the present one: a shift of 18 means 14 bits, and 33 - 18 = 15
// bits is the next size. Entries are placed anew because their slots depend on the shift; m_Used
// stays as it was.
void NodeRepository::Grow() {
    m_HaveFreeSlot = false;
    unsigned bits = m_ByPosition.empty() ? kFirstBits : 33 - m_Shift;
    std::size_t size = std::size_t{1} << bits;
    m_Shift = 32 - bits;
    std::vector<Slot> old;
    old.swap(m_ByPosition);
    m_ByPosition.assign(size, Slot{0, -1});
    std::size_t mask = size - 1;
    for (const Slot& s : old) {
        if (s.index < 0)
            continue;
        std::size_t i = HashPosition(s.position, m_Shift);
        while (m_ByPosition[i].index >= 0)
            i = (i + 1) & mask;
        m_ByPosition[i] = s;
    }
}

// Only one place is remembered at a time. Another FindForAdd or an Add in between discards it,
// which costs Add a search but does no harm to the result.
Node* NodeRepository::FindForAdd(std::int32_t position) {
    m_HaveFreeSlot = m_PendingCell = false;
    if (InRange(position)) {
        std::uint32_t cell = Cell(position);
        if (cell == 0) {
            m_PendingCell = true;
            m_PendingPosition = position;
            return nullptr;
        }
        // The cell may belong to another record starting in the same 16 bytes; then the search
        // goes on in the map.
        if (m_Positions[cell - 1] == position)
            return m_Order[cell - 1];
    }
    // Grown before the probe, so that the free slot found below stays valid for Add. Keeping the
    // table at most half full also guarantees an empty slot, without which the probe loops would
    // not end: 16384 slots take 8192 entries, and the next one doubles the table.
    if ((m_Used + 1) * 2 > m_ByPosition.size())
        Grow();
    std::size_t mask = m_ByPosition.size() - 1;
    std::size_t i = HashPosition(position, m_Shift);
    for (; m_ByPosition[i].index >= 0; i = (i + 1) & mask)
        if (m_ByPosition[i].position == position)
            return m_Order[static_cast<std::size_t>(m_ByPosition[i].index)];
    m_FreeSlot = i;
    m_FreePosition = position;
    m_HaveFreeSlot = true;
    return nullptr;
}

void NodeRepository::AddToMap(std::int32_t position, std::int32_t index) {
    if ((m_Used + 1) * 2 > m_ByPosition.size())
        Grow();
    std::size_t mask = m_ByPosition.size() - 1;
    std::size_t i = HashPosition(position, m_Shift);
    while (m_ByPosition[i].index >= 0) {
        if (m_ByPosition[i].position == position) {
            // A later entry replaces the earlier one, which is still owned here.
            auto& old = m_Order[static_cast<std::size_t>(m_ByPosition[i].index)];
            if (old)
                m_Kept.push_back(old);
            old = nullptr;
            m_ByPosition[i].index = index;
            return;
        }
        i = (i + 1) & mask;
    }
    m_ByPosition[i] = Slot{position, index};
    ++m_Used;
}

// Appends to both lists, then enters the index in the cell or the map. The two lists must grow
// together, as a cell's index is used for both.
void NodeRepository::Add(Node* node, std::int32_t position) {
    ++node->m_RefCount;
    auto index = static_cast<std::int32_t>(m_Order.size());
    m_Order.push_back(node);
    m_Positions.push_back(position);
    bool pending = m_PendingCell && m_PendingPosition == position;
    bool freeSlot = m_HaveFreeSlot && m_FreePosition == position;
    m_PendingCell = m_HaveFreeSlot = false;
    if (InRange(position)) {
        std::uint32_t& cell = Cell(position);
        // With a range beginning at 0, records at 0x100 and 0x108 share cell 0x10: the first takes
        // it, the second fails both tests here and goes to the map.
        if (pending || cell == 0) {
            cell = static_cast<std::uint32_t>(index) + 1;
            return;
        }
        if (m_Positions[cell - 1] == position) {
            Node*& old = m_Order[cell - 1];
            if (old)
                m_Kept.push_back(old);
            old = nullptr;
            cell = static_cast<std::uint32_t>(index) + 1;
            return;
        }
    }
    if (freeSlot) {
        // Nothing was entered since the slot was found, so it is still free.
        m_ByPosition[m_FreeSlot] = Slot{position, index};
        ++m_Used;
        return;
    }
    AddToMap(position, index);
}

Node* NodeRepository::Find(std::int32_t position) const {
    if (InRange(position)) {
        std::uint32_t cell = m_Direct[static_cast<std::size_t>(position - m_Begin) >> kCellBits];
        if (cell != 0 && m_Positions[cell - 1] == position)
            return m_Order[cell - 1];
    }
    // Without a table the mask would wrap around and the probe would read a slot that does not
    // exist.
    if (m_ByPosition.empty())
        return nullptr;
    std::size_t mask = m_ByPosition.size() - 1;
    for (std::size_t i = HashPosition(position, m_Shift); m_ByPosition[i].index >= 0;
         i = (i + 1) & mask)
        if (m_ByPosition[i].position == position)
            return m_Order[static_cast<std::size_t>(m_ByPosition[i].index)];
    return nullptr;
}

// Unlike Add, leaves m_RefCount alone and records no position, so Find cannot return the node.
void NodeRepository::Keep(Node* node) {
    m_Kept.push_back(node);
}

void NodeRepository::ReleaseInto(NodeRepository& other) {
    for (Node* n : m_Order)
        if (n)
            other.m_Kept.push_back(n);
    for (Node* n : m_Kept)
        other.m_Kept.push_back(n);
    // Both lists are emptied before Clear, which would otherwise delete the nodes just handed
    // over.
    m_Order.clear();
    m_Kept.clear();
    Clear();
}

void NodeRepository::ExpandSubTree(ITreePanel& panel, TreeItem parent) {
    // The placeholder is the one under the item being expanded: a file listed again after
    // loading has a second repository item, and each lists the nodes when expanded.
    TreeItem placeholder = panel.GetChildItem(parent);
    // A first child that has an object or another text means the item was expanded before, so
    // nothing is listed twice.
    if (!placeholder || panel.GetItemObject(placeholder) ||
        panel.GetItemText(placeholder) != "subTree")
        return;
    panel.DeleteItem(placeholder);
    if (m_ListItem == placeholder)
        m_ListItem = kNoItem;
    // The map holds the headings of the latest expansion only; those under another repository item
    // are different items.
    m_GroupItems.clear();
    bool grouping = m_SortByType == 1;
    if (grouping) {
        for (const Group& g : Groups()) {
            TreeItem item = panel.AddItem(parent, g.label, TreeImage::NodeGroup);
            for (std::int32_t f : g.flavors)
                m_GroupItems[f] = item;
        }
    }
    if (!grouping) {
        ListFrom(panel, parent, 0);
        return;
    }
    // Listed in read order; an entry replaced under its position is listed no more.
    for (Node* node : m_Order) {
        if (!node)
            continue;
        auto it = m_GroupItems.find(node->m_Flavor);
        if (it == m_GroupItems.end()) {
            LogErr() << StrFormat("Node %x could not be place in the tree", node->m_Flavor)
                     << std::endl;
            continue;
        }
        node->AddDescribedItem(panel, it->second);
    }
}

void NodeRepository::ListFrom(ITreePanel& panel, TreeItem parent, std::size_t from) {
    AddChildrenInBatches(
        panel, parent,
        [this](ITreePanel& p, TreeItem at, std::size_t i) {
            // Compared with the current size at each step. The index counts replaced entries too,
            // so `from` is a place in m_Order, not a number of listed nodes.
            if (i >= m_Order.size())
                return false;
            if (Node* node = m_Order[i])
                node->AddDescribedItem(p, at);
            // A replaced entry adds no item but must still return true, as false marks the end of
            // the list.
            return true;
        },
        from);
}
