#pragma once

#include "foundations/TreeImage.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class Observer;
class TextBuilder;

// Handle of one item of the tree panel; 0 is no item.
using TreeItem = std::uint64_t;
constexpr TreeItem kNoItem = 0;

// An item's text as its object writes it: `make` writes the text of `source` (with `number`, its
// place in a table, or 0) into `out`, the same text each time while the source is unchanged.
// A panel may keep this in place of the text and write it whenever the text is asked for.
struct MadeText {
    using Maker = void (*)(Observer& source, std::uint32_t number, TextBuilder& out);
    Maker make = nullptr;
    Observer* source = nullptr;
    std::uint32_t number = 0;

    // Nothing without a maker and a source.
    void Write(TextBuilder& out) const {
        if (make && source)
            make(*source, number, out);
    }
};

// The tree panel as the model sees it: items with a text, an image index and an attached
// object. The editor implements it on its tree widget; MemoryTreePanel implements it for the
// command-line tool and tests.
class ITreePanel {
public:
    virtual ~ITreePanel() = default;

    // Appends an item after the parent's last child (kNoItem: at the top level) and expands
    // the first top-level item. Returns kNoItem when the panel cannot take items.
    virtual TreeItem AddItem(TreeItem parent, std::string_view text, TreeImage image) = 0;
    // Appends an item whose text `text` writes; `text.source` becomes its object when `attach`
    // (otherwise the item has none). The default writes the text now and adds the item with it.
    virtual TreeItem AddMadeItem(TreeItem parent, const MadeText& text, TreeImage image,
                                 bool attach = true);
    virtual void SetItemObject(TreeItem item, Observer* object) = 0;
    virtual Observer* GetItemObject(TreeItem item) const = 0;
    // Deletes the item and everything below it.
    virtual void DeleteItem(TreeItem item) = 0;
    virtual void SetRedraw(bool on) = 0;
    virtual void Expand(TreeItem item) = 0;
    virtual void EnsureVisible(TreeItem item) = 0;
    virtual TreeItem GetParentItem(TreeItem item) const = 0;
    virtual TreeItem GetChildItem(TreeItem item) const = 0;
    virtual TreeItem GetNextSiblingItem(TreeItem item) const = 0;
    // The first top-level item, "All Objects".
    virtual TreeItem GetRootItem() const = 0;
    virtual std::string GetItemText(TreeItem item) const = 0;
    // A new text for an item that shows a changed object; nothing for a handle of no item.
    virtual void SetItemText(TreeItem item, const std::string& text) = 0;
    // The image index, as a host prints it.
    virtual int GetItemImage(TreeItem item) const = 0;

    // What the user has made of the tree, so that items listed again can look the same: which
    // items are open, which is selected, how far the tree is scrolled (in rows). A panel that
    // does not keep them answers closed, none and 0.
    virtual bool IsExpanded(TreeItem item) const {
        (void)item;
        return false;
    }
    virtual TreeItem GetSelectedItem() const { return kNoItem; }
    virtual void SelectItem(TreeItem item) { (void)item; }
    // Opens the item's parents, scrolls to it and selects it.
    virtual void Reveal(TreeItem item) {
        EnsureVisible(item);
        SelectItem(item);
    }
    virtual int GetScrollPosition() const { return 0; }
    virtual void SetScrollPosition(int rows) { (void)rows; }

    // Adds the children of a new, childless item. A panel may put this off until the item's
    // children are first looked at or added to (a long list then need not be held whole); the
    // default adds them now. `fill` adds items under the item it is given only.
    using Fill = std::function<void(ITreePanel& panel, TreeItem item)>;
    virtual void AddChildrenLater(TreeItem item, Fill fill) { fill(*this, item); }
    // Adds further children after the item's present ones. A panel may put this off until the
    // sibling after its last child is asked for, or the item is added to (a list made in
    // batches then need not be held whole); the default adds them now. `more` may hold back
    // the next batch the same way.
    virtual void AddMoreChildrenLater(TreeItem item, Fill more) { more(*this, item); }
};

// The tree's notifications, turned into calls of the item's object; items without an object
// are ignored.
void TreeItemDoubleClicked(ITreePanel& panel, TreeItem selected);
void TreeSelectionChanged(ITreePanel& panel, TreeItem selected);
void TreeItemExpanding(ITreePanel& panel, TreeItem item);

// Adds the item "label<value>" (as "label%d" makes it) without making a string: a large
// listing has millions of these value lines.
TreeItem AddLabelledDecimal(ITreePanel& panel, TreeItem parent, std::string_view label,
                            long long value, TreeImage image = TreeImage::Value);

// Makes the parent's children one at a time from their index (false once there are none left),
// a batch at a time through AddMoreChildrenLater: a panel that holds back the rest lists
// millions of items without holding them all, and each batch is printed while it is still in
// the cache.
using AddNthChild = std::function<bool(ITreePanel& panel, TreeItem parent, std::size_t index)>;
void AddChildrenInBatches(ITreePanel& panel, TreeItem parent, AddNthChild add,
                          std::size_t from = 0);
