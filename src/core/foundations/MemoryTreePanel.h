#pragma once

#include "foundations/TreePanel.h"

#include <ostream>
#include <unordered_map>

// A tree panel held in memory, for the command-line tool and tests. It starts with its one
// top-level item "All Objects" (image 0), as the editor's panel does.
class MemoryTreePanel : public ITreePanel {
public:
    MemoryTreePanel();

    TreeItem AddItem(TreeItem parent, const std::string& text, TreeImage image) override;
    void SetItemObject(TreeItem item, Observer* object) override;
    Observer* GetItemObject(TreeItem item) const override;
    void DeleteItem(TreeItem item) override;
    void SetRedraw(bool on) override { m_Redraw = on; }
    void Expand(TreeItem item) override;
    void EnsureVisible(TreeItem item) override;
    TreeItem GetParentItem(TreeItem item) const override;
    TreeItem GetChildItem(TreeItem item) const override;
    TreeItem GetNextSiblingItem(TreeItem item) const override;
    TreeItem GetRootItem() const override { return m_Root; }
    std::string GetItemText(TreeItem item) const override;
    int GetItemImage(TreeItem item) const override;

    bool IsExpanded(TreeItem item) const;
    bool IsRedrawOn() const { return m_Redraw; }
    std::size_t ItemCount() const { return m_Items.size(); }

private:
    struct Item {
        std::string text;
        int image = 0;
        Observer* object = nullptr;
        TreeItem parent = kNoItem, first = kNoItem, last = kNoItem, next = kNoItem, prev = kNoItem;
        bool expanded = false;
    };
    const Item* Find(TreeItem item) const;
    Item* Find(TreeItem item);

    std::unordered_map<TreeItem, Item> m_Items;
    TreeItem m_NextId = 1;
    TreeItem m_Root = kNoItem;
    TreeItem m_LastTop = kNoItem;
    bool m_Redraw = true;
};

// Prints the tree one item per line, two spaces of indentation per level. With `expand`, each
// item that has children is expanded (its object asked for its children) before they are
// printed, as a user clicking every expand button from top to bottom would. With `images`,
// each line is the indentation, the image index, '|' and the text.
void PrintTree(ITreePanel& panel, std::ostream& out, bool expand, bool images);
