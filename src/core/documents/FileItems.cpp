#include "documents/FileItems.h"

#include "foundations/Format.h"
#include "foundations/RavolaFile.h"
#include "foundations/Host.h"
#include "model3do/C3do.h"
#include "model3do/Node.h"
#include "model3do/NodeFactory.h"
#include "model3do/Section.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

// Expanding as a user would: the item's object lists its children first.
void ExpandItem(ITreePanel& panel, TreeItem item) {
    TreeItemExpanding(panel, item);
    panel.Expand(item);
}

// An item of the node among those listed under `from` so far, or none.
TreeItem ListedItemOf(ITreePanel& panel, TreeItem from, const Node& node) {
    std::vector<TreeItem> stack{from};
    while (!stack.empty()) {
        const TreeItem item = stack.back();
        stack.pop_back();
        for (TreeItem c = panel.GetChildItem(item); c; c = panel.GetNextSiblingItem(c)) {
            if (panel.GetItemObject(c) == &node)
                return c;
            stack.push_back(c);
        }
    }
    return kNoItem;
}

// Opens the file's items down to the node's and scrolls to it; its item, none when no tree root
// of the file holds the node's top.
TreeItem Reveal(C3do& file, ITreePanel& panel, Node& node) {
    ExpandItem(panel, file.m_TreeItem);
    Node* top = node.GetTop();
    for (TreeItem s = panel.GetChildItem(file.m_TreeItem); s; s = panel.GetNextSiblingItem(s)) {
        auto* section = dynamic_cast<Section*>(panel.GetItemObject(s));
        if (!section || !section->Is("MIRP"))
            continue;
        ExpandItem(panel, s);
        TreeItem root = panel.GetChildItem(s);
        for (int i = 0; root && i < file.m_HandleCount + 1; ++i) {
            ExpandItem(panel, root);
            TreeItem first = panel.GetChildItem(root);
            if (first && panel.GetItemObject(first) == top) {
                panel.SetRedraw(false);
                TreeItem item = node.ExpandToShow(panel, first);
                // Its first parent may show it as an empty slot (a listing cut short by
                // repeats or depth) while another parent lists it.
                if (!item)
                    item = ListedItemOf(panel, s, node);
                if (item)
                    panel.EnsureVisible(item);
                panel.SetRedraw(true);
                return item;
            }
            root = panel.GetNextSiblingItem(root);
        }
    }
    return kNoItem;
}

} // namespace

TreeItem PointItem(C3do& file, ITreePanel& panel, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= file.m_Points.size())
        return kNoItem;
    const Observer* point = file.m_Points[static_cast<std::size_t>(index)].get();
    // The file's item must still show this file: the panel may have been listed again.
    if (!file.m_TreeItem || panel.GetItemObject(file.m_TreeItem) != &file)
        return kNoItem;
    TreeItemExpanding(panel, file.m_TreeItem);
    for (TreeItem s = panel.GetChildItem(file.m_TreeItem); s; s = panel.GetNextSiblingItem(s)) {
        auto* section = dynamic_cast<Section*>(panel.GetItemObject(s));
        if (!section || !(section->Is("SZYX") || section->Is("PERP")))
            continue;
        TreeItemExpanding(panel, s);
        // The rows are in point order; walking there lists any batch still held back.
        TreeItem row = panel.GetChildItem(s);
        for (int i = 0; row && i < index; ++i)
            row = panel.GetNextSiblingItem(row);
        if (row && panel.GetItemObject(row) == point)
            return row;
        for (row = panel.GetChildItem(s); row; row = panel.GetNextSiblingItem(row))
            if (panel.GetItemObject(row) == point)
                return row;
    }
    return kNoItem;
}

TreeItem NodeItem(C3do& file, ITreePanel& panel, Node& node) {
    if (node.GetFile() != &file || !file.m_TreeItem || panel.GetItemObject(file.m_TreeItem) != &file)
        return kNoItem;
    return Reveal(file, panel, node);
}

namespace {

// An item named by the objects (or, without one, the texts) on its path below the file's
// item: the same name after the items are listed again, whatever their handles.
std::string KeyOf(ITreePanel& panel, TreeItem item) {
    if (Observer* object = panel.GetItemObject(item))
        return "@" + std::to_string(reinterpret_cast<std::uintptr_t>(object));
    return "=" + panel.GetItemText(item);
}

// What the user has made of a file's items.
struct KeptState {
    std::set<std::string> open;
    std::string selected;
    bool hasSelected = false;
    int scroll = 0;
};

// Only open items are walked: their children are listed already.
void KeepOpen(ITreePanel& panel, TreeItem item, const std::string& path, KeptState& kept,
              TreeItem selected) {
    if (item == selected) {
        kept.selected = path;
        kept.hasSelected = true;
    }
    if (!panel.IsExpanded(item))
        return;
    kept.open.insert(path);
    for (TreeItem c = panel.GetChildItem(item); c; c = panel.GetNextSiblingItem(c))
        KeepOpen(panel, c, path + "/" + KeyOf(panel, c), kept, selected);
}

KeptState Keep(ITreePanel& panel, TreeItem fileItem) {
    KeptState kept;
    kept.scroll = panel.GetScrollPosition();
    const TreeItem selected = panel.GetSelectedItem();
    if (fileItem)
        KeepOpen(panel, fileItem, "", kept, selected);
    return kept;
}

void Restore(ITreePanel& panel, TreeItem item, const std::string& path, const KeptState& kept) {
    if (kept.hasSelected && path == kept.selected)
        panel.SelectItem(item);
    if (!kept.open.count(path))
        return;
    ExpandItem(panel, item);
    for (TreeItem c = panel.GetChildItem(item); c; c = panel.GetNextSiblingItem(c))
        Restore(panel, c, path + "/" + KeyOf(panel, c), kept);
}

void Restore(ITreePanel& panel, TreeItem fileItem, const KeptState& kept) {
    if (kept.open.empty() && !kept.hasSelected)
        return;
    panel.SetRedraw(false);
    Restore(panel, fileItem, "", kept);
    panel.SetScrollPosition(kept.scroll);
    panel.SetRedraw(true);
}

} // namespace

void RebuildFileItems(C3do& file, ITreePanel& panel, Node* reveal) {
    const KeptState kept = Keep(panel, file.m_TreeItem);
    TreeItem parent = file.m_TreeItem ? panel.GetParentItem(file.m_TreeItem) : panel.GetRootItem();
    if (file.m_TreeItem)
        panel.DeleteItem(file.m_TreeItem);
    file.m_TreeItem =
        panel.AddItem(parent, StrFormat("3DO File %s", file.m_Name.c_str()), TreeImage::Object3do);
    panel.SetItemObject(file.m_TreeItem, &file);
    try {
        file.AddToTree(file.m_TreeItem, panel);
        Restore(panel, file.m_TreeItem, kept);
        if (reveal)
            Reveal(file, panel, *reveal);
    } catch (const C3doErrorException& e) {
        ShowMessage(e.Text());
    }
}

void RefreshFileItems(CRavolaFile& file, ITreePanel& panel) {
    if (auto* model = dynamic_cast<C3do*>(&file)) {
        RebuildFileItems(*model, panel);
        return;
    }
    if (!file.m_TreeItem || panel.GetItemObject(file.m_TreeItem) != &file)
        return;
    const KeptState kept = Keep(panel, file.m_TreeItem);
    panel.SetRedraw(false);
    while (TreeItem child = panel.GetChildItem(file.m_TreeItem))
        panel.DeleteItem(child);
    file.m_SubTreeItem = kNoItem;
    file.AddToTree(file.m_TreeItem, panel);
    panel.SetRedraw(true);
    Restore(panel, file.m_TreeItem, kept);
}
