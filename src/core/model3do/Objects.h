#pragma once

#include "model3do/Node.h"

#include <array>
#include <memory>
#include <vector>

class CSrb;

// A reference to another 3DO file by name.
class Node3doObject : public Node {
public:
    Node3doObject(std::int32_t base, Node* parent) : Node(base, parent, 0xE) {
        m_Icon = TreeImage::Object3do;
    }
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
    std::int32_t OverlayWrite(ByteWriter&) override { return -1; }
    std::string Describe() override;
    int GetFixedChildCount() override { return 0; }

    std::int32_t m_ObjectNumber = 0;
    C3do* m_SubObject = nullptr;
};

// Seven floats (position, three angles, scale) and one child: flavors 0x13 and 0x16.
class NodeTransform : public Node {
public:
    NodeTransform(std::int32_t base, Node* parent, std::int32_t flavor)
        : Node(base, parent, flavor) {}
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
    int GetFixedChildCount() override { return 1; }

    double m_X = 0, m_Y = 0, m_Z = 0, m_A = 0, m_B = 0, m_C = 0, m_Scale = 0;
    std::int32_t m_ChildRef = -1;

protected:
    bool FixedPoint(int variant) const { return m_Flavor == 0xD && variant == 1; }
};

class Node3doObjectPosition : public NodeTransform {
public:
    Node3doObjectPosition(std::int32_t base, Node* parent) : NodeTransform(base, parent, 0x13) {
        m_Icon = TreeImage::Object3do;
    }
    std::int32_t OverlayWrite(ByteWriter&) override { return -1; }
    std::string Describe() override;
};

// A transform; in variant 1 files its values are fixed point and angles.
class NodeD : public NodeTransform {
public:
    NodeD(std::int32_t base, Node* parent) : NodeTransform(base, parent, 0xD) {}
    std::string Describe() override;
};

class NodeSixteen : public NodeTransform {
public:
    NodeSixteen(std::int32_t base, Node* parent) : NodeTransform(base, parent, 0x16) {}
    std::string Describe() override;
};

// A sprite drawn at a point with an image of an SRB file.
class NodeSrb : public Node {
protected:
    // Whether the sprite is the file's own from its folder (the archive has none). The flags
    // come first, so that they take the spare bytes at the end of the node's fields.
    bool m_SpriteIsLocal = false;

public:
    bool m_SpriteTried = false;

    NodeSrb(std::int32_t base, Node* parent, std::int32_t flavor = 3);
    ~NodeSrb() override;
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
    std::string Describe() override;
    void AppendDescription(TextBuilder& out) override { AppendText(out, "(Srb)"); }
    TreeItem InsertIntoTree(TreeItem parent, ITreePanel& panel) override;
    int GetFixedChildCount() override { return 1; }
    int LoadSprite();

    std::int32_t m_PointIndex = 0;
    std::int32_t m_SpriteColour = 0;
    float m_SpriteScale = 1.0f;
    std::int32_t m_SpriteValue = 0;
    CSrb* m_Sprite = nullptr;

protected:
    void ReadFields(NodeStream& in);
    std::string Text(const char* tag);
    void AppendText(TextBuilder& out, const char* tag);
};

// As NodeSrb, without the sprite.
class NodeA03 : public NodeSrb {
public:
    NodeA03(std::int32_t base, Node* parent) : NodeSrb(base, parent, 3) {}
    void ReadBody(NodeStream& in) override { ReadFields(in); }
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
    std::int32_t OverlayWrite(ByteWriter&) override { return -1; }
    std::string Describe() override { return Text("(A03)"); }
    void AppendDescription(TextBuilder& out) override { AppendText(out, "(A03)"); }
    TreeItem InsertIntoTree(TreeItem parent, ITreePanel& panel) override {
        return Node::InsertIntoTree(parent, panel);
    }
};

// The track node: six fixed children and a list of items, each with a child.
class NodeFifteen : public Node {
public:
    NodeFifteen(std::int32_t base, Node* parent) : Node(base, parent, 0xF) {}
    void ReadBody(NodeStream& in) override;
    std::int32_t Write(ByteWriter& out, std::int32_t base) override;
    std::string Describe() override;
    int GetFixedChildCount() override { return 6; }

    struct Item {
        std::int32_t values[3];
        std::int32_t childRef;
    };
    std::array<std::int32_t, 4> m_Vp{};
    std::int32_t m_ChildRefA = -1, m_ChildRefB = -1, m_ChildRefC = -1, m_ChildRefD = -1,
                 m_ChildRefE = -1, m_ChildRefF = -1;
    std::array<std::int32_t, 4> m_Zeros{};
    std::int32_t m_ItemCount = 0;
    std::vector<Item> m_Items;
};
