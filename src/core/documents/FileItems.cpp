/*
 * Lists a 3DO file afresh in the tree and can then open the tree down to one node. The old item is
 * deleted and replaced, the file adds its children, and Reveal expands level by level, because
 * children exist only once their parent has been expanded.
 */
#include "documents/FileItems.h"

#include "foundations/Format.h"
#include "foundations/Host.h"
#include "model3do/C3do.h"
#include "model3do/Node.h"
#include "model3do/NodeFactory.h"
#include "model3do/Section.h"

namespace {

// Expanding as a user would: the item's object lists its children first.
void ExpandItem(ITreePanel& panel, TreeItem item) {
    TreeItemExpanding(panel, item);
    panel.Expand(item);
}

void Reveal(C3do& file, ITreePanel& panel, Node& node) {
    ExpandItem(panel, file.m_TreeItem);
    // The node's topmost ancestor identifies which root item holds it.
    Node* top = node.GetTop();
    for (TreeItem s = panel.GetChildItem(file.m_TreeItem); s; s = panel.GetNextSiblingItem(s)) {
        auto* section = dynamic_cast<Section*>(panel.GetItemObject(s));
        // Items whose object is no Section give null from the cast and are skipped like sections
        // of another type.
        if (!section || !section->Is("MIRP"))
            continue;
        ExpandItem(panel, s);
        TreeItem root = panel.GetChildItem(s);
        // Looks at no more than m_HandleCount + 1 root items, so a count of 2 allows three. Each
        // is expanded before its first child can be compared with top, and those that do not match
        // stay open.
        for (int i = 0; root && i < file.m_HandleCount + 1; ++i) {
            ExpandItem(panel, root);
            TreeItem first = panel.GetChildItem(root);
            if (first && panel.GetItemObject(first) == top) {
                panel.SetRedraw(false);
                node.ExpandToShow(panel);
                // The node may still have no item after this, and then there is nothing to scroll
                // to.
                if (node.m_TreeItem)
                    panel.EnsureVisible(node.m_TreeItem);
                panel.SetRedraw(true);
                return;
            }
            root = panel.GetNextSiblingItem(root);
        }
    }
}

} // namespace

void RebuildFileItems(C3do& file, ITreePanel& panel, Node* reveal) {
    // The parent must be read before the item is deleted; a file not yet listed goes under the
    // root.
    TreeItem parent = file.m_TreeItem ? panel.GetParentItem(file.m_TreeItem) : panel.GetRootItem();
    if (file.m_TreeItem)
        panel.DeleteItem(file.m_TreeItem);
    file.m_TreeItem =
        panel.AddItem(parent, StrFormat("3DO File %s", file.m_Name.c_str()), TreeImage::Object3do);
    // The object is attached before any expanding, which works through the item's object.
    panel.SetItemObject(file.m_TreeItem, &file);
    try {
        file.AddToTree(file.m_TreeItem, panel);
        if (reveal)
            Reveal(file, panel, *reveal);
    } catch (const C3doErrorException& e) {
        ShowMessage(e.Text());
    }
}
