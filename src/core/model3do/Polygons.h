#pragma once

#include "foundations/Format.h"

#include "model3do/Node.h"

#include <array>
#include <memory>
#include <vector>

class C3do;
class CMip;

// While one lives, a polygon of the given files describes its plane from the last time it
// computed it under this scope: a listing that describes each polygon twice (the node
// repository, then the tree) computes each plane once. Only for a listing that nothing edits
// meanwhile (the command line's); everywhere else each description computes the plane anew.
class PlaneMemoScope {
public:
    explicit PlaneMemoScope(std::vector<C3do*> files);
    ~PlaneMemoScope();
    PlaneMemoScope(const PlaneMemoScope&) = delete;
    PlaneMemoScope& operator=(const PlaneMemoScope&) = delete;

private:
    std::vector<C3do*> m_Files;
};

// What a polygon record holds beyond its vertex indices, in file order.
struct PolygonLayout {
    std::int32_t code; // written flavor code
    bool textured;     // texture word and (u, v) pairs
    bool valuesA;      // per-vertex colour numbers
    bool valuesB;      // per-vertex normal numbers
    bool values20;     // the 0x20 polygon's own per-vertex numbers
    const char* kind;  // "Flat" or "Textured"
    bool colored;      // "Colored Verticies" in the description
};

// Fields shared by every polygon. The per-vertex arrays live in one block.
class NodePolygon : public Node {
    // First, so that it takes a spare byte at the end of the node's fields.
    std::uint8_t m_Arrays = 0;

public:
    NodePolygon(std::int32_t base, Node* parent, std::int32_t flavor, TreeImage icon);

    std::string Describe() override;
    void AppendDescription(TextBuilder& out) override;
    int InitNew() override;
    int GetFixedChildCount() override { return 0; }
    std::int32_t OverlayWrite(ByteWriter& out) override { return Node::OverlayWrite(out); }
    void ComputePlane();
    // Sizes every array the layout needs for n vertices (zero-filled unless the caller fills
    // them all), and (u, v) arrays also for a flat layout when asked.
    void Allocate(std::int32_t n, bool zero = true, bool texCoords = false);
    virtual const PolygonLayout& Layout() const = 0;

    // The per-vertex arrays, each m_VertexCount long in the one block (vertices, the layout's
    // numbers, then u and v); null when the polygon has none.
    std::int32_t* Vertices() const { return m_Block.get(); }
    std::int32_t* VertexValuesA() const { return Array(kValuesA, 1); }
    std::int32_t* VertexValuesB() const { return Array(kValuesB, 1 + Has(kValuesA)); }
    std::int32_t* VertexValues20() const {
        return Array(kValues20, 1 + Has(kValuesA) + Has(kValuesB));
    }
    float* U() const { return reinterpret_cast<float*>(Array(kTexCoords, UAt())); }
    float* V() const { return reinterpret_cast<float*>(Array(kTexCoords, UAt() + 1)); }
    // Leaves the polygon without u and v (their place in the block stays).
    void DropTexCoords() { m_Arrays &= static_cast<std::uint8_t>(~kTexCoords); }

    std::int32_t m_TextureWord = 0;
    std::int32_t m_VertexCount = 0;
    std::int32_t m_Colour = 0;
    std::array<float, 4> m_Plane{};

protected:
    std::string ColourText() const;
    std::string PlaneText(const char* kind, bool colored);
    void AppendPlaneText(TextBuilder& out, const char* kind, bool colored);
    // The chunk layouts of the "flat" and "textured" records.
    void ReadStandard(NodeStream& in);
    std::int32_t WriteStandard(ByteWriter& out, std::int32_t base);

    std::unique_ptr<std::int32_t[], NodeMemoryDeleter> m_Block;

private:
    // Which arrays the block holds: a polygon keeps one byte for this, not a pointer per array.
    enum : std::uint8_t { kValuesA = 1, kValuesB = 2, kValues20 = 4, kTexCoords = 8 };
    int Has(std::uint8_t array) const { return (m_Arrays & array) ? 1 : 0; }
    int UAt() const { return 1 + Has(kValuesA) + Has(kValuesB) + Has(kValues20); }
    std::int32_t* Array(std::uint8_t array, int at) const {
        if (!Has(array) || !m_Block)
            return nullptr;
        return m_Block.get() +
               static_cast<std::size_t>(at) * static_cast<std::size_t>(m_VertexCount);
    }
};

class NodePolygonFlat81b : public NodePolygon {
public:
    NodePolygonFlat81b(std::int32_t base, Node* parent, std::int32_t flavor = 0x81B)
        : NodePolygon(base, parent, flavor, TreeImage::FlatPolygon) {}
    void ReadBody(NodeStream& in) override { ReadStandard(in); }
    std::int32_t Write(ByteWriter& out, std::int32_t base) override {
        return WriteStandard(out, base);
    }
    const PolygonLayout& Layout() const override;
};

#define STRADEL_FLAT_POLYGON(Name, Flavor)                                                         \
    class Name : public NodePolygonFlat81b {                                                       \
    public:                                                                                        \
        Name(std::int32_t base, Node* parent) : NodePolygonFlat81b(base, parent, Flavor) {}        \
        const PolygonLayout& Layout() const override;                                              \
    };
STRADEL_FLAT_POLYGON(NodePolygonFlat81c, 0x81C)
STRADEL_FLAT_POLYGON(NodePolygonFlat81d, 0x81D)
STRADEL_FLAT_POLYGON(NodePolygonFlat81e, 0x81E)
STRADEL_FLAT_POLYGON(NodePolygonFlat1c, 0x1C)
#undef STRADEL_FLAT_POLYGON

class NodePolygonTexture81f : public NodePolygon {
public:
    NodePolygonTexture81f(std::int32_t base, Node* parent, std::int32_t flavor = 0x81F)
        : NodePolygon(base, parent, flavor, TreeImage::TexturedPolygon) {}
    void ReadBody(NodeStream& in) override { ReadStandard(in); }
    std::int32_t Write(ByteWriter& out, std::int32_t base) override {
        return WriteStandard(out, base);
    }
    const PolygonLayout& Layout() const override;
};

#define STRADEL_TEXTURED_POLYGON(Name, Flavor)                                                     \
    class Name : public NodePolygonTexture81f {                                                    \
    public:                                                                                        \
        Name(std::int32_t base, Node* parent) : NodePolygonTexture81f(base, parent, Flavor) {}     \
        const PolygonLayout& Layout() const override;                                              \
    };
STRADEL_TEXTURED_POLYGON(NodePolygonTexture820, 0x820)
STRADEL_TEXTURED_POLYGON(NodePolygonTexture821, 0x821)
STRADEL_TEXTURED_POLYGON(NodePolygonTexture1f, 0x1F)
STRADEL_TEXTURED_POLYGON(NodePolygonTexture20, 0x20)
// Keeps the flavor value 0x821; only its record is written with the code 0x21.
STRADEL_TEXTURED_POLYGON(NodePolygonTexture21, 0x821)
#undef STRADEL_TEXTURED_POLYGON

// A line between points: two indices in variants 0 and 2, a list in variant 1.
class NodeLine815 : public Node {
public:
    NodeLine815(std::int32_t base, Node* parent) : Node(base, parent, 0x815) {
        m_Icon = TreeImage::Line;
    }
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
    std::string Describe() override;
    int GetFixedChildCount() override { return 0; }

    std::int32_t m_LineNumber = 0;
    std::int32_t m_LinePointCount = 0;
    std::vector<std::int32_t> m_LinePoints;
};

// An eight-point box with one child.
class NodeNineteen : public Node {
public:
    NodeNineteen(std::int32_t base, Node* parent) : Node(base, parent, 0x19) {}
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
    std::string Describe() override;
    int GetFixedChildCount() override { return 1; }

    std::array<std::int32_t, 8> m_BoxPoints{};
    std::int32_t m_ChildRef = -1;
};
