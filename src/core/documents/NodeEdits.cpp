/*
 * Applies and reverts changes to the child slots of a node tree, keeping slots, reference counts
 * and parent links in step. An apply writes the slot first, then moves the counts, and remembers
 * each parent link so that the revert can put it back. Edits are expected to be reverted in the
 * reverse of the order they were applied.
 */
#include "documents/NodeEdits.h"

#include "model3do/C3do.h"
#include "model3do/Node.h"

void AdoptNode(C3do& file, Node* node) {
    if (!node)
        return;
    node->SetFile(&file);
    file.m_Repository.Keep(node);
}

int SlotOf(const Node& holder, const Node* node) {
    for (int i = 0; i < holder.ChildCount(); ++i)
        if (holder.m_Children[static_cast<std::size_t>(i)] == node)
            return i;
    return -1;
}

namespace {

// A node put under a holder that its first parent no longer holds is now reached through
// the holder: texture and plane lookups climb from there.
Node* Attach(Node* node, Node& holder) {
    // Returns the former parent even when it stays, so Restore has a value to compare with. A node
    // still held by its first parent keeps that link and becomes shared.
    Node* before = node ? node->m_Parent : nullptr;
    if (node && (!before || SlotOf(*before, node) < 0))
        node->m_Parent = &holder;
    return before;
}

void Restore(Node* node, Node* parent) {
    if (node && node->m_Parent != parent)
        node->m_Parent = parent;
}

} // namespace

// The old occupant is read here, not in DoApply, and `slot` indexes unchecked, so a -1 from SlotOf
// must be stopped by the caller.
CSetChildSlotEdit::CSetChildSlotEdit(std::string text, C3do& file, Node& holder, int slot,
                                     Node* node)
    : CEdit(std::move(text), &file), m_Holder(holder), m_Slot(slot),
      m_Old(holder.m_Children[static_cast<std::size_t>(slot)]), m_New(node) {}

Change CSetChildSlotEdit::DoApply() {
    m_Holder.m_Children[static_cast<std::size_t>(m_Slot)] = m_New;
    if (m_Old) {
        --m_Old->m_RefCount;
        m_OldParentBefore = m_Old->m_Parent;
    }
    if (m_New)
        ++m_New->m_RefCount;
    m_NewParentBefore = Attach(m_New, m_Holder);
    return {ChangeTarget::Tree, ChangeKind::Replaced, File(), m_New, m_Slot};
}

Change CSetChildSlotEdit::DoRevert() {
    m_Holder.m_Children[static_cast<std::size_t>(m_Slot)] = m_Old;
    if (m_New)
        --m_New->m_RefCount;
    if (m_Old)
        ++m_Old->m_RefCount;
    Restore(m_New, m_NewParentBefore);
    Restore(m_Old, m_OldParentBefore);
    return {ChangeTarget::Tree, ChangeKind::Replaced, File(), m_Old, m_Slot};
}

CAddChildEdit::CAddChildEdit(std::string text, C3do& file, Node& holder, Node* node)
    : CEdit(std::move(text), &file), m_Holder(holder), m_Node(node) {}

Change CAddChildEdit::DoApply() {
    m_Holder.AddChild(m_Node);
    if (m_Node)
        ++m_Node->m_RefCount;
    m_ParentBefore = Attach(m_Node, m_Holder);
    return {ChangeTarget::Tree, ChangeKind::Inserted, File(), m_Node, m_Holder.ChildCount() - 1};
}

Change CAddChildEdit::DoRevert() {
    // Takes off the last slot: with three children before the apply, slot 3 was added and slot 3
    // goes.
    const int slot = m_Holder.ChildCount() - 1;
    m_Holder.m_Children.pop_back();
    if (m_Node)
        --m_Node->m_RefCount;
    Restore(m_Node, m_ParentBefore);
    return {ChangeTarget::Tree, ChangeKind::Removed, File(), m_Node, slot};
}
