#pragma once

#include "model3do/Node.h"

#include <vector>

// Flavor 5: a selector that sets a texture name, display class or other switching value for
// the one child below it. The factory reads the reference and the subtype.
class NodeSelectorBase : public Node {
public:
    // The reference (the child's offset) is not kept: ReadBody takes it from the stream
    // (NodeStream::m_SelectorChild), the writer from where the child went.
    NodeSelectorBase(std::int32_t base, Node* parent, std::int32_t subtype,
                     std::int32_t /*reference*/, std::int32_t flavor = 5)
        : Node(base, parent, flavor), m_Subtype(static_cast<std::uint8_t>(subtype)) {}
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
    int GetFixedChildCount() override { return 1; }
    std::int32_t GetSubtype() const override { return m_Subtype; }

    // One of the subtype constants of the classes below, all under 0x100; a byte, so that it
    // takes the spare bytes at the end of the node's fields.
    std::uint8_t m_Subtype;

protected:
    // Has to consume exactly what WriteValues puts out, in the same order; otherwise a written
    // record would not read back the same.
    virtual void ReadValues(NodeStream& in) = 0;
    virtual void WriteValues(ByteWriter& out) = 0;
    std::string Text(std::int32_t offset) const;
};

// Subtypes 1, 4 and 5.
class NodeSelection : public NodeSelectorBase {
public:
    using NodeSelectorBase::NodeSelectorBase;
};

class NodeSelection1 : public NodeSelection {
public:
    NodeSelection1(std::int32_t base, Node* parent, std::int32_t reference)
        : NodeSelection(base, parent, 1, reference) {}
    std::string Describe() override;

protected:
    void ReadValues(NodeStream& in) override { m_StringOffset = in.I32(); }
    void WriteValues(ByteWriter& out) override { out.I32(out.StringOffset(m_StringOffset)); }
};

// Carries a display class and no string offset.
class NodeSelection4 : public NodeSelection {
public:
    NodeSelection4(std::int32_t base, Node* parent, std::int32_t reference)
        : NodeSelection(base, parent, 4, reference) {}
    std::string Describe() override;

    std::int32_t m_DisplayClass = 0;

protected:
    void ReadValues(NodeStream& in) override { m_DisplayClass = in.I32(); }
    void WriteValues(ByteWriter& out) override { out.I32(m_DisplayClass); }
};

class NodeSelection5 : public NodeSelection {
public:
    NodeSelection5(std::int32_t base, Node* parent, std::int32_t reference)
        : NodeSelection(base, parent, 5, reference) {}
    std::string Describe() override;
    void AppendDescription(TextBuilder& out) override;

    std::int32_t m_DisplayClass = 0;

protected:
    void ReadValues(NodeStream& in) override {
        m_StringOffset = in.I32();
        m_DisplayClass = in.I32();
    }
    void WriteValues(ByteWriter& out) override {
        out.I32(out.StringOffset(m_StringOffset));
        out.I32(m_DisplayClass);
    }
};

// Subtypes 8, 0xC and 0x2C: up to three values and a float, ended by a terminator value.
class NodeChainSelection : public NodeSelectorBase {
public:
    using NodeSelectorBase::NodeSelectorBase;

    // ReadValues stops early at a terminator, so -1 remains in the values that a freshly read
    // record did not hold.
    std::int32_t m_ChainA = -1, m_ChainB = -1, m_ChainC = -1;
    float m_ChainFloat = -1.0f;
    // How many values the record held (1 to 3) and whether a float followed.
    int m_ChainLength = 0;
    // Set by reading only; WriteValues decides about the float from the values themselves.
    bool m_ChainHasFloat = false;

protected:
    void ReadValues(NodeStream& in) override;
    void WriteValues(ByteWriter& out) override;
    // Reading and writing both ask these two tests, so an override changes both layouts together.
    virtual bool EndsFirst(std::int32_t v) const { return v == 10; }
    virtual bool EndsSecond(std::int32_t v) const { return v == 10; }
};

// A first value of 30 also ends the chain, but only there: 30 and a float is a complete record,
// while 7, 30 goes on to a third value.
class NodeSelection8 : public NodeChainSelection {
public:
    NodeSelection8(std::int32_t base, Node* parent, std::int32_t reference)
        : NodeChainSelection(base, parent, 8, reference) {}
    std::string Describe() override;

protected:
    bool EndsFirst(std::int32_t v) const override { return v == 10 || v == 30; }
};

// A second value of 5 also ends the chain: 7, 5 is followed by the float, but a leading 5 goes on
// to the second value.
class NodeSelection0c : public NodeChainSelection {
public:
    NodeSelection0c(std::int32_t base, Node* parent, std::int32_t reference)
        : NodeChainSelection(base, parent, 0xC, reference) {}
    std::string Describe() override;

protected:
    bool EndsSecond(std::int32_t v) const override { return v == 10 || v == 5; }
};

// Keeps both default tests, so only 10 ends the chain.
class NodeSelection2c : public NodeChainSelection {
public:
    NodeSelection2c(std::int32_t base, Node* parent, std::int32_t reference)
        : NodeChainSelection(base, parent, 0x2C, reference) {}
    std::string Describe() override;
};

// Always four values, with no terminator test.
class NodeSelection0d : public NodeSelectorBase {
public:
    NodeSelection0d(std::int32_t base, Node* parent, std::int32_t reference)
        : NodeSelectorBase(base, parent, 0xD, reference) {}
    std::string Describe() override;

    std::int32_t m_ValueA = 0, m_ValueB = 0;
    float m_Float = 0;

protected:
    void ReadValues(NodeStream& in) override;
    void WriteValues(ByteWriter& out) override;
};

class NodeSelection20 : public NodeSelectorBase {
public:
    NodeSelection20(std::int32_t base, Node* parent, std::int32_t reference)
        : NodeSelectorBase(base, parent, 0x20, reference) {}
    std::string Describe() override;

protected:
    void ReadValues(NodeStream& in) override { m_StringOffset = in.I32(); }
    void WriteValues(ByteWriter& out) override { out.I32(out.StringOffset(m_StringOffset)); }
};

class NodeSelection24 : public NodeSelectorBase {
public:
    NodeSelection24(std::int32_t base, Node* parent, std::int32_t reference)
        : NodeSelectorBase(base, parent, 0x24, reference) {}
    std::string Describe() override;

    std::int32_t m_ValueA = 0;

protected:
    void ReadValues(NodeStream& in) override {
        m_StringOffset = in.I32();
        m_ValueA = in.I32();
    }
    void WriteValues(ByteWriter& out) override {
        out.I32(out.StringOffset(m_StringOffset));
        out.I32(m_ValueA);
    }
};

// Subtype 0x11: a 3DO file name and a list of numbers; no child, and no writer.
class NodeSelection17 : public NodeSelectorBase {
public:
    // The word that serves the other subtypes as a child reference is a string offset here, so it
    // is also kept as m_NameOffset.
    NodeSelection17(std::int32_t base, Node* parent, std::int32_t reference)
        : NodeSelectorBase(base, parent, 0x11, reference, 23), m_NameOffset(reference) {}
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
    std::string Describe() override;
    // ReadBody registers no slot in this class, so the count has to be zero.
    int GetFixedChildCount() override { return 0; }

    std::int32_t m_NameOffset;
    std::int32_t m_MipCount = 0;
    std::vector<std::int32_t> m_Mips;

protected:
    // ReadBody and Write are replaced here and never call these two; they exist because the base
    // declares them pure, which would leave the class abstract.
    void ReadValues(NodeStream&) override {}
    void WriteValues(ByteWriter&) override {}
};

// The name of a display class; logs an unknown one.
std::string DisplayClassName(std::int32_t displayClass);
