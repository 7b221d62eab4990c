#include "foundations/MemoryTreePanel.h"

#include <vector>

MemoryTreePanel::MemoryTreePanel() {
    m_Root = AddItem(kNoItem, "All Objects", TreeImage::Object3do);
}

const MemoryTreePanel::Item* MemoryTreePanel::Find(TreeItem item) const {
    auto it = m_Items.find(item);
    return it == m_Items.end() ? nullptr : &it->second;
}

MemoryTreePanel::Item* MemoryTreePanel::Find(TreeItem item) {
    auto it = m_Items.find(item);
    return it == m_Items.end() ? nullptr : &it->second;
}

TreeItem MemoryTreePanel::AddItem(TreeItem parent, const std::string& text, TreeImage image) {
    Item* p = parent ? Find(parent) : nullptr;
    if (parent && !p)
        return kNoItem;
    TreeItem id = m_NextId++;
    Item item;
    item.text = text;
    item.image = TreeImageIndex(image);
    item.parent = parent;
    TreeItem& last = p ? p->last : m_LastTop;
    item.prev = last;
    if (last)
        Find(last)->next = id;
    else if (p)
        p->first = id;
    last = id;
    m_Items.emplace(id, std::move(item));
    if (m_Root)
        Find(m_Root)->expanded = true;
    return id;
}

void MemoryTreePanel::SetItemObject(TreeItem item, Observer* object) {
    if (Item* i = Find(item))
        i->object = object;
}

Observer* MemoryTreePanel::GetItemObject(TreeItem item) const {
    const Item* i = Find(item);
    return i ? i->object : nullptr;
}

void MemoryTreePanel::DeleteItem(TreeItem item) {
    Item* i = Find(item);
    if (!i)
        return;
    // Unlink from the siblings, then erase the whole subtree without recursion.
    if (i->prev)
        Find(i->prev)->next = i->next;
    else if (Item* p = Find(i->parent))
        p->first = i->next;
    if (i->next)
        Find(i->next)->prev = i->prev;
    else if (Item* p = Find(i->parent))
        p->last = i->prev;
    else if (m_LastTop == item)
        m_LastTop = i->prev;
    if (item == m_Root)
        m_Root = kNoItem;
    std::vector<TreeItem> pending{item};
    while (!pending.empty()) {
        TreeItem cur = pending.back();
        pending.pop_back();
        for (TreeItem c = Find(cur)->first; c; c = Find(c)->next)
            pending.push_back(c);
        m_Items.erase(cur);
    }
}

void MemoryTreePanel::Expand(TreeItem item) {
    if (Item* i = Find(item))
        i->expanded = true;
}

void MemoryTreePanel::EnsureVisible(TreeItem item) {
    for (TreeItem p = GetParentItem(item); p; p = GetParentItem(p))
        Expand(p);
}

TreeItem MemoryTreePanel::GetParentItem(TreeItem item) const {
    const Item* i = Find(item);
    return i ? i->parent : kNoItem;
}

TreeItem MemoryTreePanel::GetChildItem(TreeItem item) const {
    const Item* i = Find(item);
    return i ? i->first : kNoItem;
}

TreeItem MemoryTreePanel::GetNextSiblingItem(TreeItem item) const {
    const Item* i = Find(item);
    return i ? i->next : kNoItem;
}

std::string MemoryTreePanel::GetItemText(TreeItem item) const {
    const Item* i = Find(item);
    return i ? i->text : std::string();
}

int MemoryTreePanel::GetItemImage(TreeItem item) const {
    const Item* i = Find(item);
    return i ? i->image : -1;
}

bool MemoryTreePanel::IsExpanded(TreeItem item) const {
    const Item* i = Find(item);
    return i && i->expanded;
}

void PrintTree(ITreePanel& panel, std::ostream& out, bool expand, bool images) {
    // Depth-first without recursion: node trees can be thousands of levels deep.
    struct Frame {
        TreeItem item;
        int depth;
    };
    std::vector<Frame> stack;
    for (TreeItem top = panel.GetRootItem(); top; top = panel.GetNextSiblingItem(top)) {
        stack.push_back({top, 0});
        while (!stack.empty()) {
            Frame f = stack.back();
            stack.pop_back();
            out << std::string(static_cast<std::size_t>(f.depth) * 2, ' ');
            if (images)
                out << panel.GetItemImage(f.item) << '|';
            out << panel.GetItemText(f.item) << '\n';
            if (expand && panel.GetChildItem(f.item)) {
                TreeItemExpanding(panel, f.item);
                panel.Expand(f.item);
            }
            // Children are pushed in reverse so that the first is printed first; a child's own
            // expansion only changes what lies below it, never its siblings.
            std::vector<TreeItem> children;
            for (TreeItem c = panel.GetChildItem(f.item); c; c = panel.GetNextSiblingItem(c))
                children.push_back(c);
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back({*it, f.depth + 1});
        }
    }
}
