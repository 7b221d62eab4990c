#pragma once

#include "foundations/Format.h"

#include "foundations/Observer.h"
#include "model3do/ByteStreams.h"
#include "model3do/NodeArena.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

class C3do;

// Deepest nesting of records that reading, writing and dumping follow; a hostile file cannot
// take the stack further than this.
constexpr int kMaxTreeDepth = 2000;

class Node;

// Child slots in one word. Most nodes have at most one child, which the word holds itself
// (a null child too); a grown array carries its size and capacity in front of its slots and
// is marked by the word's low bit, which no node's address has; the word 1 is no slot.
class NodeChildren {
public:
    NodeChildren() = default;
    ~NodeChildren() {
        if (IsArray())
            FreeNodeMemory(Head());
    }
    NodeChildren(const NodeChildren&) = delete;
    NodeChildren& operator=(const NodeChildren&) = delete;

    std::size_t size() const { return IsArray() ? Head()->size : (m_Bits == kNone ? 0 : 1); }
    bool empty() const { return size() == 0; }
    Node* back() const { return Data()[size() - 1]; }
    Node*& operator[](std::size_t i) { return Data()[i]; }
    Node* operator[](std::size_t i) const { return Data()[i]; }
    Node** begin() { return Data(); }
    Node** end() { return Data() + size(); }
    Node* const* begin() const { return Data(); }
    Node* const* end() const { return Data() + size(); }
    // Grown arrays come from the arena given (the node's file's), or the heap.
    void push_back(Node* node, NodeArena* arena = nullptr) {
        if (m_Bits == kNone) {
            m_Single = node;
            return;
        }
        if (!IsArray())
            reserve(2, arena);
        else if (Head()->size == Head()->capacity)
            reserve(std::size_t{Head()->capacity} * 2, arena);
        Data()[Head()->size++] = node;
    }
    void reserve(std::size_t n, NodeArena* arena = nullptr);
    // Drops the last slot (an array keeps its size).
    void pop_back() {
        if (IsArray())
            --Head()->size;
        else
            m_Bits = kNone;
    }
    // Puts the node before `at` (a position of this array, or end()).
    void insert(Node** at, Node* node, NodeArena* arena) {
        const std::size_t i = static_cast<std::size_t>(at - Data());
        push_back(node, arena);
        Node** data = Data();
        for (std::size_t k = size() - 1; k > i; --k)
            data[k] = data[k - 1];
        data[i] = node;
    }

private:
    struct Header {
        std::uint32_t size;
        std::uint32_t capacity;
    };
    static constexpr std::uintptr_t kNone = 1;
    bool IsArray() const { return (m_Bits & 1) != 0 && m_Bits != kNone; }
    Header* Head() const { return reinterpret_cast<Header*>(m_Bits & ~std::uintptr_t{1}); }
    Node** Data() { return IsArray() ? reinterpret_cast<Node**>(Head() + 1) : &m_Single; }
    Node* const* Data() const {
        return IsArray() ? reinterpret_cast<Node* const*>(Head() + 1) : &m_Single;
    }

    union {
        std::uintptr_t m_Bits = kNone; // no slot, or a grown array's header with the low bit
        Node* m_Single;                // the one slot
    };
};

// One record of the primitive tree. Nodes are owned by their file's repository; child slots
// only point at them, so one node may sit under several parents.
class Node : public Observer {
public:
    // The base (where the record's child offsets count from) is the tree's, kept by the
    // stream while reading and by the writer while writing, not by each node.
    Node(std::int32_t base, Node* parent, std::int32_t flavor);
    ~Node() override = default;
    // Nodes read from a file live in its repository's arena (new (arena) T); nodes made in the
    // editor on the heap. Either way the file's repository owns and deletes them.
    static void* operator new(std::size_t bytes) { return AllocateNode(bytes, nullptr); }
    static void* operator new(std::size_t bytes, NodeArena* arena) {
        return AllocateNode(bytes, arena);
    }
    static void operator delete(void* p) { FreeNode(p); }
    static void operator delete(void* p, NodeArena*) { FreeNode(p); }

    void Explore() override;
    void ExpandSubTree(ITreePanel& panel, TreeItem parent) override;

    // Reads the rest of the record; the stream stands after the flavor code.
    virtual void ReadBody(NodeStream& in);
    // ReadBody, then false when the record counted more entries than the bytes left.
    bool ReadRecord(NodeStream& in) {
        ReadBody(in);
        return !m_BadCount;
    }
    // Writes the record (children first) and returns its position, or -1 when it refuses.
    virtual std::int32_t Write(ByteWriter& out, std::int32_t base) = 0;
    virtual std::int32_t OverlayWrite(ByteWriter& out);
    virtual std::string Describe();
    // Describe's text, appended: the commonest nodes make it there without a string of its own.
    // A class that overrides Describe below one that overrides this overrides this too.
    virtual void AppendDescription(TextBuilder& out) { out << Describe(); }
    // Adds the node's line under the parent, the node its object; a panel may write the line
    // again from the node whenever it shows it.
    TreeItem AddDescribedItem(ITreePanel& panel, TreeItem parent);
    virtual TreeItem InsertIntoTree(TreeItem parent, ITreePanel& panel);
    virtual std::int32_t GetOwnPlane() { return -1; }
    std::int32_t FindPlane();
    std::int32_t FindSelectionValue();
    // The selector whose string offset FindSelectionValue gives (the polygon's texture), or null.
    Node* FindSelectionNode();
    virtual int Edit();
    virtual int InitNew() { return 0; }
    virtual int GetFixedChildCount() = 0;
    // Whether the node carries a subtype (flavor-5 selectors).
    virtual std::int32_t GetSubtype() const { return -1; }

    void AddChild(Node* node);
    // Where this node's arrays grow: its file's arena, or the heap without a file.
    NodeArena* Arena();
    Node* GetParent() const { return m_Parent; }
    Node* GetTop();
    // The file of its arena, or the one it was given (SetFile), else its top's. Not kept on
    // each of a million nodes: the arena's block or a word before a node on the heap holds it.
    C3do* GetFile() {
        if (m_InArena)
            if (C3do* owner = NodeArena::OfSmallAllocation(this)->Owner())
                return owner;
        return FileFromElsewhere();
    }
    void SetFile(C3do* file) {
        // A node in an arena belongs to the arena's file.
        if (!m_InArena)
            NodeFileSlot(this) = file;
    }
    int GetDepth() const;
    std::int32_t ChildOffset(Node* child);
    std::int32_t WriteChildren(ByteWriter& out, std::int32_t base);
    void ClearWritten();
    int ReplaceChild(Node* oldNode, Node* newNode);
    // Opens the items from the top's item (that of GetTop()) down to this node's, through its
    // first parents, and returns this node's item; none when the walk finds no item for it.
    TreeItem ExpandToShow(ITreePanel& panel, TreeItem topItem);
    void DumpTree(std::ostream& out);
    int ChildCount() const { return static_cast<int>(m_Children.size()); }
    // Text wrapped with the record's position, as most descriptions are.
    std::string Wrap(const std::string& text) const;
    // Wrap's "[%x] ", for texts built in place.
    void AppendWrapHead(std::string& out) const;
    void AppendWrapHead(TextBuilder& out) const;
    // Wrap("Flavor=%d Children=%d"), the line of every group node.
    std::string FlavorText() const;
    void AppendFlavorText(TextBuilder& out) const;

    // Ordered so that a million nodes carry no padding: the base's last 4-byte field is
    // followed by one, the pointers come next, and the small fields last, whose spare bytes a
    // derived class fills.
    std::int32_t m_Flavor;
    NodeChildren m_Children;
    Node* m_Parent;
    // Where the last write put the record, from the base of its write; -1 for nowhere.
    std::int32_t m_WrittenPos = -1;
    std::int32_t m_StringOffset = 0;
    std::int32_t m_RefCount = 0;
    std::int32_t m_Offset = 0;
    TreeImage m_Icon = TreeImage::Value; // its image in the tree (icon id - 131)
    bool m_Written : 1 = false;
    // Set while a traversal is below this node, so that a record reached again through its
    // own descendants (a cycle) is treated as an empty slot.
    bool m_OnPath : 1 = false;
    // Set by a read that refused a count larger than the bytes left.
    bool m_BadCount : 1 = false;
    // A polygon's plane, computed under the PlaneMemoScope holding its file.
    bool m_PlaneKnown : 1 = false;
    // Whether it lies in an arena (whose owner is its file), else on the heap.
    const bool m_InArena : 1;

protected:
    C3do* FileFromElsewhere();
    // Whether `count` entries of `width` bytes fit in what is left; refuses the record if not.
    bool CheckCount(NodeStream& in, std::int64_t count, std::size_t width) {
        if (in.Fits(count, width))
            return true;
        m_BadCount = true;
        return false;
    }
    // Reads the child whose record lies at base + offset; the stream comes back here.
    Node* ReadChildAt(NodeStream& in, std::int32_t offset);
    // An empty slot, or the child at the offset.
    Node* ReadSlot(NodeStream& in, std::int32_t offset, bool zeroIsEmpty);
    void AddSlot(NodeStream& in, std::int32_t offset, bool zeroIsEmpty);
    // Child offset of slot i, -1 when the slot is missing or empty.
    std::int32_t SlotOffset(int i);
    // The body of a group whose first child is given before the count of the others: first,
    // count, then that many child offsets.
    void ReadFirstThenList(NodeStream& in);
    std::int32_t WriteFirstThenList(ByteWriter& out, std::int32_t base, std::int32_t code);
    // The file's variant, 0 when the node has no file.
    int Variant();
};

// Placeholder of an empty child slot.
class EmptyNode : public Node {
public:
    EmptyNode(std::int32_t base, Node* parent) : Node(base, parent, 0xFFFF) {}
    void ReadBody(NodeStream&) override {}
    std::int32_t Write(ByteWriter&, std::int32_t) override {
        m_WrittenPos = -1;
        return -1;
    }
    std::int32_t OverlayWrite(ByteWriter&) override { return -1; }
    std::string Describe() override { return "Empty Node -1"; }
    int GetFixedChildCount() override { return 0; }
};

// Reads the record at the stream's position (or returns the node already read there).
Node* ReadNode(std::int32_t base, Node* parent, NodeStream& in, C3do* file);

// Writes a child not yet written in this pass; its position, -1 when it refuses or lies too
// deep.
std::int32_t WriteNodeOnce(Node* node, ByteWriter& out, std::int32_t base);
// Where this pass wrote the node, against the base it was written with; -1 for nowhere.
inline std::int32_t WrittenAt(const Node& node, std::int32_t base) {
    return node.m_WrittenPos == -1 ? -1 : node.m_WrittenPos + base;
}

// Logs, once per traversal kind and file, that a record refers to one of its ancestors.
void ReportCycle(Node* node, const char* traversal);
