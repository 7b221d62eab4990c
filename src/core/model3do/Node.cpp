/*
 * Holds the work common to the nodes of a model tree: reading records into nodes, writing them
 * back, listing them in a tree panel and dumping them as text. Reading goes from AddSlot through
 * ReadSlot and ReadChildAt to ReadNode, which looks a record up by its position, so a record named
 * by several parents becomes one shared node. The walks must therefore cope with repeats and
 * cycles: m_OnPath marks nodes a walk is inside, m_Written keeps a node from being written twice,
 * and depth limits and budgets end the rest. Written marks have to be cleared before each save,
 * and a node's offset can be asked for only after WriteNodeOnce has set it.
 */
#include "model3do/Node.h"

#include "foundations/EditHost.h"

#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "model3do/C3do.h"
#include "model3do/NodeFactory.h"

#include <algorithm>
#include <charconv>

namespace {

// Loops that follow parent links stop here even if edits ever made them circular.
constexpr int kMaxParentWalk = 1 << 20;

// Two spaces for each level: depth 3 gives six, and 0 or less gives none.
std::string Indent(int depth) {
    return std::string(static_cast<std::size_t>(depth > 0 ? depth : 0) * 2, ' ');
}

// Shared records are repeated under every parent, so a hostile file whose records each name the
// next one twice would make the text grow exponentially; past this many records per record
// read the rest is shown as empty slots.
constexpr std::int64_t kMaxRepeatsPerRecord = 64;
// The floor that keeps small files from being cut short. For 100 records the budget is 65536 + 64
// * 100 = 71936 visits.
constexpr std::int64_t kMinVisitBudget = 1 << 16;

// Passed by reference through the whole dump, so all branches draw on one budget.
struct DumpState {
    std::int64_t budget;
};

void DumpAt(Node* node, std::ostream& out, int level, DumpState& state);

// What an empty slot below `holder` prints.
void DumpEmptySlot(Node* holder, std::ostream& out) {
    std::string pad = Indent(holder->GetDepth() + 1);
    out << pad << "Empty Node -1\n" << pad << "{\n" << pad << "}\n\n";
}

// The level counts the steps of this walk, while the indent comes from GetDepth and so from
// m_Parent. A shared node is thus indented alike under each of its parents.
void DumpAt(Node* node, std::ostream& out, int level, DumpState& state) {
    out << node->Describe() << '\n';
    std::string pad = Indent(node->GetDepth());
    out << pad << "{\n";
    node->m_OnPath = true;
    for (Node* child : node->m_Children) {
        if (!child)
            continue;
        // A child that is still open above would never end, so it is shown as an empty slot, as
        // are those past the depth limit or the budget.
        if (child->m_OnPath || level + 1 >= kMaxTreeDepth || state.budget <= 0) {
            ReportCycle(child, child->m_OnPath     ? "dump"
                               : state.budget <= 0 ? "dump (too many repeats)"
                                                   : "dump (too deep)");
            DumpEmptySlot(node, out);
            continue;
        }
        --state.budget;
        out << Indent(child->GetDepth());
        DumpAt(child, out, level + 1, state);
        out << '\n';
    }
    // Cleared on the way out, so that the same node can be shown in full again in a sibling
    // branch.
    node->m_OnPath = false;
    out << pad << "}\n";
}

} // namespace

// The list is either a lone child kept in m_Bits itself, with room for one, or a block with a
// header and an array of pointers. Asking for no more than the present room changes nothing;
// otherwise the new block holds exactly n.
void NodeChildren::reserve(std::size_t n, NodeArena* arena) {
    const bool array = IsArray();
    if (n <= (array ? Head()->capacity : 1))
        return;
    auto* head =
        static_cast<Header*>(AllocateNodeMemory(sizeof(Header) + n * sizeof(Node*), arena));
    const std::size_t count = size();
    head->size = static_cast<std::uint32_t>(count);
    head->capacity = static_cast<std::uint32_t>(n);
    // The pointers start right behind the header, which is why the allocation adds both sizes.
    Node** data = reinterpret_cast<Node**>(head + 1);
    Node** old = Data();
    for (std::size_t i = 0; i < count; ++i)
        data[i] = old[i];
    // The old block can go only now, after its pointers were copied. A lone child has no block to
    // free.
    if (array)
        FreeNodeMemory(Head());
    // The low bit marks m_Bits as the address of a block. An aligned address has that bit clear,
    // so nothing is lost.
    m_Bits = reinterpret_cast<std::uintptr_t>(head) | 1;
}

Node::Node(std::int32_t, Node* parent, std::int32_t flavor)
    : Observer(KIND_NODE), m_Flavor(flavor), m_Parent(parent), m_InArena(TakeNodeInArena()) {}

void Node::Explore() {
    Edit();
}

int Node::Edit() {
    // In the editor the document runs the node's editor, so that the change can be undone.
    C3do* file = GetFile();
    if (file && file->m_EditHost && file->m_EditHost->ExploreRecord(*this))
        return 1;
    ShowMessage(StrFormat("No Editor For this Node type %s", Describe().c_str()));
    return 0;
}

// The default body is a single child whose record follows at once, without an offset. The stream
// is not moved back, so it stays where reading the child left it.
void Node::ReadBody(NodeStream& in) {
    AddChild(ReadNode(in.m_NodeBase, this, in, nullptr));
}

std::int32_t Node::OverlayWrite(ByteWriter&) {
    LogErr() << StrFormat("No Overlay Writer for T-%x info please report", m_Flavor) << std::endl;
    return -1;
}

std::string Node::Describe() {
    return StrFormat("Flavor=%d Children=%d", m_Flavor, ChildCount());
}

void Node::AppendWrapHead(std::string& out) const {
    out += '[';
    // The cast shows a negative offset by its 32 bits, so -1 reads as ffffffff.
    AppendHex(out, static_cast<std::uint32_t>(m_Offset));
    out += "] ";
}

void Node::AppendWrapHead(TextBuilder& out) const {
    out << '[';
    out.Hex(static_cast<std::uint32_t>(m_Offset));
    out << "] ";
}

std::string Node::FlavorText() const {
    TextBuilder out;
    AppendFlavorText(out);
    return out.Take();
}

void Node::AppendFlavorText(TextBuilder& out) const {
    AppendWrapHead(out);
    out << "Flavor=";
    out.Decimal(m_Flavor);
    out << " Children=";
    out.Decimal(ChildCount());
}

// The item is given a function and the node instead of a finished text. The lambda captures
// nothing, since it must convert to a plain function; the node reaches it as an argument.
TreeItem Node::AddDescribedItem(ITreePanel& panel, TreeItem parent) {
    constexpr MadeText::Maker describe = [](Observer& node, std::uint32_t, TextBuilder& out) {
        static_cast<Node&>(node).AppendDescription(out);
    };
    return panel.AddMadeItem(parent, MadeText{describe, this, 0}, m_Icon);
}

std::string Node::Wrap(const std::string& text) const {
    // "[%x] %s", made directly: every node's line goes through here.
    std::string out;
    // As %s, the text ends at its first NUL.
    std::size_t length = std::char_traits<char>::length(text.c_str());
    // The head needs at most 11 characters: a bracket, eight hex digits, a bracket and a space.
    out.reserve(12 + length);
    AppendWrapHead(out);
    out.append(text.data(), length);
    return out;
}

// Children are not listed here; a placeholder stands for them until ExpandSubTree puts them in its
// place.
TreeItem Node::InsertIntoTree(TreeItem parent, ITreePanel& panel) {
    TreeItem item = AddDescribedItem(panel, parent);
    if (!m_Children.empty())
        panel.AddItem(item, "subTree", m_Icon); // found again under the item when expanded
    return item;
}

void Node::ExpandSubTree(ITreePanel& panel, TreeItem parent) {
    // The placeholder is looked up under the item being expanded, so that a node shared by
    // several parents can be expanded under each of them.
    TreeItem placeholder = panel.GetChildItem(parent);
    // The placeholder is known by its text and by having no object. Once it is gone this test
    // fails, so expanding an item again does not list the children twice.
    if (!placeholder || panel.GetItemObject(placeholder) ||
        panel.GetItemText(placeholder) != "subTree")
        return;
    panel.DeleteItem(placeholder);
    // Nodes already listed above this item form a cycle; they are shown as empty slots.
    // The path is held on the stack at the usual depths: a listing expands a million nodes.
    constexpr std::size_t kNear = 48;
    Observer* near[kNear];
    std::vector<Observer*> far;
    std::size_t depth = 0;
    for (TreeItem it = parent; it && depth < kMaxTreeDepth; it = panel.GetParentItem(it), ++depth) {
        Observer* object = panel.GetItemObject(it);
        if (depth < kNear)
            near[depth] = object;
        else
            far.push_back(object);
    }
    bool tooDeep = depth >= kMaxTreeDepth;
    // Only the first depth entries of the array were filled; the search must stop there, as the
    // rest is uninitialized.
    Observer* const* nearEnd = near + std::min(depth, kNear);
    auto listedAbove = [&](const Observer* child) {
        return std::find(static_cast<Observer* const*>(near), nearEnd, child) != nearEnd ||
               std::find(far.begin(), far.end(), child) != far.end();
    };
    C3do* file = GetFile();
    std::int64_t budget =
        file ? kMinVisitBudget +
                   kMaxRepeatsPerRecord * static_cast<std::int64_t>(file->m_Repository.Count())
             : kMinVisitBudget;
    for (Node* child : m_Children) {
        if (!child)
            continue;
        bool onPath = listedAbove(child);
        // The count lives on the file and not in this call, so successive expansions use up the
        // same budget. Without a file no budget applies.
        bool spent = file && ++file->m_ListedNodes > budget;
        if (onPath || tooDeep || spent) {
            ReportCycle(child, onPath    ? "listing"
                               : tooDeep ? "listing (too deep)"
                                         : "listing (too many repeats)");
            panel.AddItem(parent, "Empty Node -1", TreeImage::Value);
            continue;
        }
        child->InsertIntoTree(parent, panel);
    }
}

// Gives the plane of the nearest node on the way up, starting with this one. A node without a
// parent is not asked, so the top's own plane never counts, and -1 means that none was found.
std::int32_t Node::FindPlane() {
    Node* n = this;
    for (int guard = 0; n && n->m_Parent && guard < kMaxParentWalk; ++guard, n = n->m_Parent) {
        std::int32_t plane = n->GetOwnPlane();
        if (plane != -1)
            return plane;
    }
    return -1;
}

std::int32_t Node::FindSelectionValue() {
    Node* n = FindSelectionNode();
    return n ? n->m_StringOffset : -1;
}

// The search starts at the parent, so a node of flavor 5 does not find itself. In variant 1 the
// node must also have subtype 1 or 5; others are passed over and the walk goes on up.
Node* Node::FindSelectionNode() {
    C3do* file = GetFile();
    bool strict = file && file->m_Variant == 1;
    Node* n = m_Parent;
    for (int guard = 0; n && guard < kMaxParentWalk; ++guard, n = n->m_Parent) {
        if (n->m_Flavor != 5)
            continue;
        std::int32_t sub = n->GetSubtype();
        if (!strict || sub == 1 || sub == 5)
            return n;
    }
    return nullptr;
}

// Null is stored as a slot like another node, and the child's m_Parent is left as it is.
void Node::AddChild(Node* node) {
    m_Children.push_back(node, Arena());
}

NodeArena* Node::Arena() {
    // Its own block names the arena of a node read from a file.
    if (m_InArena)
        return NodeArena::OfSmallAllocation(this);
    C3do* file = GetFile();
    return file ? &file->m_Repository.m_Arena : nullptr;
}

Node* Node::GetTop() {
    // Walked each time: a node moved by an edit then needs no cache put right.
    Node* n = this;
    for (int guard = 0; n->m_Parent && guard < kMaxParentWalk; ++guard)
        n = n->m_Parent;
    return n;
}

// Finds the file through the top of the tree. A node that is its own top gets null, since asking
// itself again would lead nowhere. For a node outside an arena the reference stores the answer in
// its slot, so the next call needs no walk.
C3do* Node::FileFromElsewhere() {
    if (m_InArena) { // an arena that knows no file
        Node* top = GetTop();
        return top != this ? top->GetFile() : nullptr;
    }
    C3do*& file = NodeFileSlot(this);
    if (!file) {
        Node* top = GetTop();
        if (top != this)
            file = top->GetFile();
    }
    return file;
}


// The top has depth 1 and its children 2.
int Node::GetDepth() const {
    int depth = 1;
    for (const Node* n = m_Parent; n && depth < kMaxParentWalk; n = n->m_Parent)
        ++depth;
    return depth;
}

int Node::Variant() {
    C3do* file = GetFile();
    return file ? file->m_Variant : 0;
}

// Gives the offset stored by the last WriteNodeOnce, so the child must have been written before. A
// child still on the path has no position yet, and the link to it becomes -1.
std::int32_t Node::ChildOffset(Node* child) {
    if (!child || child->m_OnPath)
        return -1;
    return child->m_WrittenPos;
}

std::int32_t Node::SlotOffset(int i) {
    return i < ChildCount() ? ChildOffset(m_Children[i]) : -1;
}

void Node::ReadFirstThenList(NodeStream& in) {
    std::int32_t first = in.I32();
    std::int32_t n = in.I32();
    if (!CheckCount(in, n, 4))
        return;
    // Added only after the count has passed, so a refused record does not keep its first child
    // alone.
    AddSlot(in, first, true);
    for (std::int32_t i = 0; i < n; ++i)
        AddSlot(in, in.I32(), true);
}

// The stored count leaves out the first child. Three children give one offset, the count 2 and two
// more offsets; no children give -1 and 0.
std::int32_t Node::WriteFirstThenList(ByteWriter& out, std::int32_t base, std::int32_t code) {
    WriteChildren(out, base);
    auto at = static_cast<std::int32_t>(out.Tell());
    out.Code(code);
    out.I32(SlotOffset(0));
    int n = ChildCount() > 0 ? ChildCount() - 1 : 0;
    out.I32(n);
    for (int i = 1; i <= n; ++i)
        out.I32(SlotOffset(i));
    return at;
}

// Returns where the children begin. A caller that needs its own record's position must take it
// after this call.
std::int32_t Node::WriteChildren(ByteWriter& out, std::int32_t base) {
    auto pos = static_cast<std::int32_t>(out.Tell());
    for (Node* child : m_Children) {
        if (!child)
            continue;
        if (child->m_OnPath) {
            ReportCycle(child, "writing");
            continue;
        }
        // A shared child that is already written keeps its offset, and the later parents name that
        // same record.
        if (!child->m_Written)
            WriteNodeOnce(child, out, base);
    }
    return pos;
}

// Returns the position in the output, or -1, but stores the position relative to base in
// m_WrittenPos, which is the form that records hold. With base 112, a record at 400 is stored as
// 288.
std::int32_t WriteNodeOnce(Node* node, ByteWriter& out, std::int32_t base) {
    if (out.m_Depth >= kMaxTreeDepth) {
        ReportCycle(node, "writing (too deep)");
        node->m_WrittenPos = -1;
        return -1;
    }
    if (base == -1)
        ShowMessage("Section Offset not set");
    // Both marks are set before Write goes down into the children, so that a link back to this
    // node is noticed there.
    node->m_Written = true;
    node->m_OnPath = true;
    ++out.m_Depth;
    std::int32_t pos = node->Write(out, base);
    --out.m_Depth;
    node->m_OnPath = false;
    node->m_WrittenPos = pos < 0 ? -1 : pos - base;
    return pos;
}

// Leaves this node's own mark to the caller and goes down only through children that are marked.
// Clearing a mark before pushing the node ends the walk even in a cycle. The explicit stack keeps
// deep trees off the call stack.
void Node::ClearWritten() {
    std::vector<Node*> stack{this};
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        for (Node* c : n->m_Children) {
            if (c && c->m_Written) {
                c->m_Written = false;
                stack.push_back(c);
            }
        }
    }
}

// Works on the parent of oldNode, not on this node, and changes just the first slot that holds it.
// The m_Parent of newNode is not set, so the caller has to see to it.
int Node::ReplaceChild(Node* oldNode, Node* newNode) {
    Node* parent = oldNode ? oldNode->m_Parent : nullptr;
    if (parent) {
        for (Node*& slot : parent->m_Children) {
            if (slot == oldNode) {
                slot = newNode;
                return 1;
            }
        }
    }
    ShowMessage(StrFormat("Failed to replace node could not location (%s)",
                          oldNode ? oldNode->Describe().c_str() : ""));
    return 0;
}

TreeItem Node::ExpandToShow(ITreePanel& panel, TreeItem topItem) {
    std::vector<Node*> chain{this};
    for (Node* n = m_Parent; n && chain.size() < kMaxParentWalk; n = n->m_Parent)
        chain.push_back(n);
    // Walked down from the top's item rather than kept on each node (a million of them): each
    // ancestor lists its children as it opens, and the next one down is found among them.
    TreeItem item = topItem;
    if (!item || panel.GetItemObject(item) != chain.back())
        return kNoItem;
    // The chain runs from this node up to the top, so it is walked backwards, and the top is
    // skipped because topItem already stands for it.
    for (auto it = chain.rbegin() + 1; it != chain.rend(); ++it) {
        TreeItemExpanding(panel, item);
        panel.Expand(item);
        TreeItem child = panel.GetChildItem(item);
        while (child && panel.GetItemObject(child) != *it)
            child = panel.GetNextSiblingItem(child);
        // The node may be missing from the list, for instance when it was shown as an empty slot.
        // The items opened so far stay open.
        if (!child)
            return kNoItem;
        item = child;
    }
    TreeItemExpanding(panel, item);
    panel.Expand(item);
    return item;
}

void Node::DumpTree(std::ostream& out) {
    C3do* file = GetFile();
    std::int64_t records = file ? static_cast<std::int64_t>(file->m_Repository.Count()) : 0;
    DumpState state{kMinVisitBudget + kMaxRepeatsPerRecord * records};
    DumpAt(this, out, 0, state);
}

// The offset counts from the node base: base 0x100 and offset 0x20 lead to 0x120. The old position
// is restored, so the caller goes on with its next field. The sum is made in 64 bits so that it
// cannot overflow.
Node* Node::ReadChildAt(NodeStream& in, std::int32_t offset) {
    std::size_t back = in.Tell();
    in.Seek(static_cast<std::int64_t>(in.m_NodeBase) + offset);
    Node* child = ReadNode(in.m_NodeBase, this, in, nullptr);
    in.Seek(static_cast<std::int64_t>(back));
    return child;
}

Node* Node::ReadSlot(NodeStream& in, std::int32_t offset, bool zeroIsEmpty) {
    if (offset == -1 || (zeroIsEmpty && offset == 0)) {
        // An empty slot gets a node of its own, which holds its place among the children. It comes
        // from no record position, so it is handed to Keep instead of being added by position.
        auto* empty = new (Arena()) EmptyNode(in.m_NodeBase, this);
        if (C3do* file = in.File())
            file->m_Repository.Keep(empty);
        return empty;
    }
    return ReadChildAt(in, offset);
}

void Node::AddSlot(NodeStream& in, std::int32_t offset, bool zeroIsEmpty) {
    AddChild(ReadSlot(in, offset, zeroIsEmpty));
}

// Reads the record at the stream's position, or returns the node already made for it. Null stands
// for a record that could not be used, and a position outside the node range throws.
Node* ReadNode(std::int32_t base, Node* parent, NodeStream& in, C3do* file) {
    in.m_NodeBase = base;
    C3do* owner = in.File() ? in.File() : (parent ? parent->GetFile() : file);
    auto pos = static_cast<std::int32_t>(in.Tell());
    if (pos < in.m_NodesBegin || pos >= in.m_NodesEnd)
        throw C3doErrorException(StrFormat("A node at 0x%x lies outside the PRIM section", pos));
    NodeRepository& repo = in.m_Repository ? *in.m_Repository : owner->m_Repository;
    // A known record is shared and keeps the parent that first read it. If its count was refused,
    // later references get null as well. This lookup precedes the depth test, so known records are
    // still found at the limit.
    if (Node* known = repo.FindForAdd(pos)) {
        if (known->m_BadCount)
            return nullptr;
        ++known->m_RefCount;
        return known;
    }
    if (in.m_Depth >= kMaxTreeDepth) {
        if (!in.m_TooDeep)
            LogErr() << StrFormat("Tree deeper than %d records at %x: the rest is not read",
                                  kMaxTreeDepth, pos)
                     << std::endl;
        // The flag limits the message to one per stream, however many branches reach the limit.
        in.m_TooDeep = true;
        return nullptr;
    }
    std::int32_t code = in.I32();
    if (in.Variant() == 1)
        in.U8();
    Node* node = CreateNode(code, base, parent, &in);
    if (!node)
        return nullptr;
    node->SetFile(owner);
    node->m_Offset = pos - base;
    // Must come before ReadRecord: if a record further down names this one, the lookup above then
    // finds it, where it would otherwise be read again without end.
    repo.Add(node, pos);
    ++in.m_Depth;
    bool ok = node->ReadRecord(in);
    --in.m_Depth;
    // The node is not taken out of the repository here; the m_BadCount test above turns away later
    // references to it.
    if (!ok) {
        LogErr() << StrFormat("Record at %x (flavor %x) counts more entries than the bytes left: "
                              "not read",
                              pos, node->m_Flavor)
                 << std::endl;
        return nullptr;
    }
    return node;
}

// Logs once per file for each traversal text, so a dump and a listing are reported separately.
// With no file to remember it, each call logs.
void ReportCycle(Node* node, const char* traversal) {
    C3do* file = node ? node->GetFile() : nullptr;
    if (file && !file->m_CycleReports.insert(traversal).second)
        return;
    LogErr() << StrFormat("Node [%x] is reached again below itself or lies too deep: shown as an "
                          "empty slot (%s)",
                          node ? node->m_Offset : 0, traversal)
             << std::endl;
}
