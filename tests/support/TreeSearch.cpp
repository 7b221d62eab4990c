/*
 * Searches the tree depth first, expanding each item before looking below it, and gives up at
 * depth 40.
 */
#include "support/TreeSearch.h"

TreeItem FindObject(ITreePanel& panel, TreeItem from, const Observer* object, int depth) {
    for (TreeItem i = panel.GetChildItem(from); i && depth < 40; i = panel.GetNextSiblingItem(i)) {
        if (panel.GetItemObject(i) == object)
            return i;
        // The item itself can match, but its children are not searched.
        if (panel.GetItemText(i) == "Node Repository")
            continue;
        TreeItemExpanding(panel, i);
        if (TreeItem found = FindObject(panel, i, object, depth + 1))
            return found;
    }
    return kNoItem;
}
