/*
 * Declares the nodes of the headerless format and the Tamber2 polygon. The inner nodes share
 * NodeHollo, whose constructor numbers drive one generic read and write: some leading values, then
 * child offsets. Classes with another record shape override those methods and keep their own
 * fields. The polygons build on NodePolygon instead, taking its vertex storage and plane text.
 */
#pragma once

#include "model3do/Polygons.h"

#include <array>
#include <vector>

// Polygons of the headerless format: their vertices are point records fetched by offset.
class NodePolygonOneHollo : public NodePolygon {
public:
    // The flavor kept in memory is 0x8000001, while the code written is 0x80000001; the two are
    // not interchangeable.
    NodePolygonOneHollo(std::int32_t base, Node* parent, std::int32_t flavor = 0x8000001)
        : NodePolygon(base, parent, flavor, TreeImage::FlatPolygon) {}
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
    std::string Describe() override;
    // Its own text (and its subclass's), not the polygon line it is built on.
    void AppendDescription(TextBuilder& out) override { out << Describe(); }
    // Needed by Allocate to size the arrays. The code it holds is not used by Write here, which
    // gives the code itself.
    const PolygonLayout& Layout() const override;

protected:
    // Both work on the part the two headerless polygons share, from the colour onwards. The stream
    // must already be past any texture word.
    void ReadVertices(NodeStream& in, bool keepFifthByte);
    void WriteVertices(ByteWriter& out);
};

// Adds a texture word before the shared part. The word is kept and written back unchanged, and
// there are no texture coordinates.
class NodePolygonTwoHollo : public NodePolygonOneHollo {
public:
    NodePolygonTwoHollo(std::int32_t base, Node* parent)
        : NodePolygonOneHollo(base, parent, 0x8000002) {}
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
    std::string Describe() override;
};

// The inner nodes of the headerless format: a few leading values and child offsets.
class NodeHollo : public Node {
public:
    // Here values and slots give the record's shape, while fixed is only what GetFixedChildCount
    // reports. Subclasses with their own ReadBody and Write may pass 0 for the first two.
    NodeHollo(std::int32_t base, Node* parent, std::int32_t flavor, int values, int slots,
              int fixed)
        : Node(base, parent, flavor), m_ValueCount(values), m_Slots(slots), m_Fixed(fixed) {}
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
    std::string Describe() override;
    int GetFixedChildCount() override { return m_Fixed; }

    // Filled by the generic ReadBody and written back word for word. It stays empty in classes
    // that read their own fields.
    std::vector<std::int32_t> m_HolloValues;

protected:
    int m_ValueCount;
    // Number of child offsets in the record, which can exceed m_Fixed: NodeNineHollo has four
    // slots but reports one fixed child.
    int m_Slots;
    int m_Fixed;
};

// Reads its two values into named fields, so m_HolloValues is not used although the constructor
// passes 2 and 1.
class NodeFourHollo : public NodeHollo {
public:
    NodeFourHollo(std::int32_t base, Node* parent) : NodeHollo(base, parent, 0x8000004, 2, 1, 1) {}
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
    std::string Describe() override;

    std::int32_t m_HolloNumber = 0;
};

// These classes differ only in flavor, slots and fixed children; each has five leading values.
// NodeEightHollo, with three slots, therefore has 5 + 3 = 8 words after its code.
#define STRADEL_HOLLO(Name, Flavor, Slots, Fixed)                                                  \
    class Name : public NodeHollo {                                                                \
    public:                                                                                        \
        Name(std::int32_t base, Node* parent)                                                      \
            : NodeHollo(base, parent, Flavor, 5, Slots, Fixed) {}                                  \
    };
STRADEL_HOLLO(NodeFiveHollo, 0x8000005, 1, 1)
STRADEL_HOLLO(NodeSixHollo, 0x8000006, 2, 1)
STRADEL_HOLLO(NodeSevenHollo, 0x8000007, 3, 3)
STRADEL_HOLLO(NodeEightHollo, 0x8000008, 3, 1)
STRADEL_HOLLO(NodeNineHollo, 0x8000009, 4, 1)
#undef STRADEL_HOLLO

class NodeAHollo : public NodeHollo {
public:
    NodeAHollo(std::int32_t base, Node* parent) : NodeHollo(base, parent, 0x800000A, 5, 2, 1) {}
    // Returns -1 without writing; a full Write still works through NodeHollo.
    std::int32_t OverlayWrite(ByteWriter&) override { return -1; }
};

// Any number of children; a target whose first value is 0 is an empty slot.
class NodeBHollo : public NodeHollo {
public:
    NodeBHollo(std::int32_t base, Node* parent) : NodeHollo(base, parent, 0x800000B, 0, 0, 1) {}
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
};

// Neither read nor written.
class NodeCHollo : public NodeHollo {
public:
    NodeCHollo(std::int32_t base, Node* parent) : NodeHollo(base, parent, 0x800000C, 0, 0, 1) {}
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
};

// One number followed by four pairs, each a value and a child offset. The offsets become slots 0
// to 3 in pair order.
class NodeDHollo : public NodeHollo {
public:
    NodeDHollo(std::int32_t base, Node* parent) : NodeHollo(base, parent, 0x800000D, 0, 0, 1) {}
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
    std::string Describe() override;

    std::int32_t m_Number1 = 0;
    std::array<std::int32_t, 4> m_PairValues{};
    // Offsets as last read or written, not live links; the children themselves are in m_Children.
    std::array<std::int32_t, 4> m_PairRefs{};
};

// Places a sub-object (a name of the string list) at a point.
class NodeFifteenHollo : public NodeHollo {
public:
    // Seven values and no slots, so this node is a leaf. ReadBody relies on the seventh value
    // being there.
    NodeFifteenHollo(std::int32_t base, Node* parent)
        : NodeHollo(base, parent, 0x800000F, 7, 0, 0) {}
    void ReadBody(NodeStream& in) override;
    std::string Describe() override;

    double m_PlaceX = 0, m_PlaceY = 0, m_PlaceZ = 0;
};

// Hands both directions to the first-then-list helpers, so the value and slot counts are 0.
class NodeTenHollo : public NodeHollo {
public:
    NodeTenHollo(std::int32_t base, Node* parent) : NodeHollo(base, parent, 0x8000010, 0, 0, 1) {}
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
};

// The Tamber2 polygon: point table indices and 16-bit texture coordinates by mode.
class NodePolygonTamber2_FL2 : public NodePolygonTexture81f {
public:
    NodePolygonTamber2_FL2(std::int32_t base, Node* parent)
        : NodePolygonTexture81f(base, parent, 2) {}
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
    std::string Describe() override;
    void AppendDescription(TextBuilder& out) override { out << Describe(); }

    // Decides which arrays follow the indices: modes 1 to 3 add coordinates, and mode 3 also adds
    // m_VertexValues3.
    std::int32_t m_Mode = 0;
    std::vector<std::uint16_t> m_VertexValues3;
};
