/*
 * Declares the node types for flavors 4, 6 to 0xC, 0x10, 0x11, 0x14 and 0x17, each of which hands
 * its flavor to Node and supplies its own reading, writing and description. The selectors of
 * flavors 6 to 0xB share one record layout in NodePlaneSelector and differ in the slot count and
 * zero handling their constructors pass. GetFixedChildCount returns -1 where no fixed number is
 * reported, and otherwise the number of children.
 */
#pragma once

#include "model3do/Node.h"
#include "model3do/Tables.h"

#include <array>
#include <vector>

// A group of any number of children.
class NodeFour : public Node {
public:
    NodeFour(std::int32_t base, Node* parent) : Node(base, parent, 4) {}
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
    std::string Describe() override;
    void AppendDescription(TextBuilder& out) override { AppendFlavorText(out); }
    int GetFixedChildCount() override { return -1; }
};

// A group whose first child offset precedes the count of the others.
class NodeC : public Node {
public:
    NodeC(std::int32_t base, Node* parent) : Node(base, parent, 0xC) {}
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
    std::string Describe() override;
    int GetFixedChildCount() override { return -1; }
};

// The nodes that carry a plane of the plane table for their children (flavors 6 to 0xB).
class NodePlaneSelector : public Node {
public:
    // The flavor does more than name the node: from 8 upward it also makes reading and writing
    // fill m_ChildRefs. The slot count may be at most 4, the size of the buffer in ReadBody.
    NodePlaneSelector(std::int32_t base, Node* parent, std::int32_t flavor, int slots,
                      bool zeroIsEmpty)
        : Node(base, parent, flavor), m_Slots(slots), m_ZeroIsEmpty(zeroIsEmpty) {}
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
    std::int32_t GetOwnPlane() override { return m_PlaneIndex; }

    std::int32_t m_PlaneIndex = 0;
    // Read and written in variant 1 only; elsewhere the values stay 0 and do not reach the file.
    std::array<std::int32_t, 4> m_PlaneExtra{};
    // Set by ReadBody once the extra numbers were read; Write does not consult it.
    bool m_HasExtra = false;
    // Child offsets by slot, first as read and after a Write as written. Empty for flavors 6 and
    // 7.
    std::vector<std::int32_t> m_ChildRefs;

private:
    // Number of child offsets in the record, which stores no count of its own.
    int m_Slots;
    // Passed to AddSlot with each offset; NodeSeven is the one selector that sets it.
    bool m_ZeroIsEmpty;
};

// One slot; the only selector whose description shows the extra plane numbers of variant 1.
class NodeSix : public NodePlaneSelector {
public:
    NodeSix(std::int32_t base, Node* parent) : NodePlaneSelector(base, parent, 6, 1, false) {}
    std::string Describe() override;
    int GetFixedChildCount() override { return 1; }
};

// Its record holds two offsets, yet it reports no fixed child count.
class NodeSeven : public NodePlaneSelector {
public:
    NodeSeven(std::int32_t base, Node* parent) : NodePlaneSelector(base, parent, 7, 2, true) {}
    std::string Describe() override;
    void AppendDescription(TextBuilder& out) override { AppendFlavorText(out); }
    int GetFixedChildCount() override { return -1; }
};

// Four slots, the most of the selectors, and the lowest flavor that keeps m_ChildRefs.
class NodeEight : public NodePlaneSelector {
public:
    NodeEight(std::int32_t base, Node* parent) : NodePlaneSelector(base, parent, 8, 4, false) {}
    std::string Describe() override;
    int GetFixedChildCount() override { return 4; }
};

class NodeNine : public NodePlaneSelector {
public:
    // The flavor is a parameter so that NodeA can reuse the three-slot record under its own code.
    NodeNine(std::int32_t base, Node* parent, std::int32_t flavor = 9)
        : NodePlaneSelector(base, parent, flavor, 3, false) {}
    std::string Describe() override;
    int GetFixedChildCount() override { return 3; }
};

// Shares the record and description of NodeNine, but its OverlayWrite puts out nothing and returns
// -1 in place of a position.
class NodeA : public NodeNine {
public:
    NodeA(std::int32_t base, Node* parent) : NodeNine(base, parent, 0xA) {}
    std::int32_t OverlayWrite(ByteWriter&) override { return -1; }
};

// Two slots like NodeSeven, but it reports them as a fixed count and passes no special handling of
// zero. Its OverlayWrite writes nothing, as in NodeA.
class NodeB : public NodePlaneSelector {
public:
    NodeB(std::int32_t base, Node* parent) : NodePlaneSelector(base, parent, 0xB, 2, false) {}
    std::string Describe() override;
    int GetFixedChildCount() override { return 2; }
    std::int32_t OverlayWrite(ByteWriter&) override { return -1; }
};

// A list of numbers, listed in the tree as its entries.
class NodeTen : public Node {
public:
    NodeTen(std::int32_t base, Node* parent) : Node(base, parent, 0x10) {}
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
    std::string Describe() override;
    TreeItem InsertIntoTree(TreeItem parent, ITreePanel& panel) override;
    int InitNew() override;
    int GetFixedChildCount() override { return 0; }
    void AddEntry(double value);

    // Must equal m_Entries.size(); change the list through AddEntry to keep the two in step.
    std::int32_t m_EntryCount = 0;
    std::vector<DataValue> m_Entries;
};

// The distance switch: one distance per child.
class NodeEleven : public Node {
public:
    NodeEleven(std::int32_t base, Node* parent) : Node(base, parent, 0x11) {}
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
    std::string Describe() override;
    int GetFixedChildCount() override { return -1; }

    std::int32_t m_Number1 = 0, m_Number2 = 0, m_Number3 = 0;
    // Matches the children by index. It may be shorter than the child list, since Write fills the
    // gap with 0.
    std::vector<double> m_Distances;
};

// Holds just two numbers; ReadBody adds no children.
class NodeFourteen : public Node {
public:
    NodeFourteen(std::int32_t base, Node* parent) : Node(base, parent, 0x14) {}
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
    std::string Describe() override;
    int GetFixedChildCount() override { return 0; }

    std::int32_t m_Number1 = 0, m_Number2 = 0;
};

// A counted list of integers. Unlike NodeTen it does not override InsertIntoTree to give each
// number an item, but puts them all into its description.
class NodeSeventeen : public Node {
public:
    NodeSeventeen(std::int32_t base, Node* parent) : Node(base, parent, 0x17) {}
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
    std::string Describe() override;
    int GetFixedChildCount() override { return 0; }

    // The count as read; Write and Describe use the size of m_Numbers instead.
    std::int32_t m_NumberCount = 0;
    std::vector<std::int32_t> m_Numbers;
};
