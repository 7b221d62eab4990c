#pragma once

#include "foundations/TextPool.h"
#include "foundations/TreePanel.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

// A tree panel held in memory, for the command-line tool and tests. It starts with its one
// top-level item "All Objects" (image 0), as the editor's panel does.
class MemoryTreePanel final : public ITreePanel {
public:
    MemoryTreePanel();

    TreeItem AddItem(TreeItem parent, std::string_view text, TreeImage image) override;
    // The text written at once, as the default does, in one call: a listing adds millions.
    TreeItem AddMadeItem(TreeItem parent, const MadeText& text, TreeImage image,
                         bool attach) override;
    void SetItemObject(TreeItem item, Observer* object) override;
    Observer* GetItemObject(TreeItem item) const override;
    void DeleteItem(TreeItem item) override;
    void SetRedraw(bool on) override { m_Redraw = on; }
    void Expand(TreeItem item) override;
    void EnsureVisible(TreeItem item) override;
    TreeItem GetParentItem(TreeItem item) const override;
    TreeItem GetChildItem(TreeItem item) const override {
        const Item* i = Find(item);
        if (i && !i->first && i->fill)
            return FillAndGetChild(item);
        return i ? i->first : kNoItem;
    }
    TreeItem GetNextSiblingItem(TreeItem item) const override {
        const Item* i = Find(item);
        if (i && !i->next && i->parent)
            FillAfter(i->parent, item);
        return i ? i->next : kNoItem;
    }
    TreeItem GetRootItem() const override { return m_Root; }
    std::string GetItemText(TreeItem item) const override;
    void SetItemText(TreeItem item, const std::string& text) override;
    int GetItemImage(TreeItem item) const override;
    // Held until the item's children are looked at, added to, or it is deleted.
    void AddChildrenLater(TreeItem item, Fill fill) override;
    // Held until the sibling after the item's last child is asked for, the item is added to,
    // its children are looked at while it has none, or it is deleted.
    void AddMoreChildrenLater(TreeItem item, Fill more) override;

    // The text without a copy, valid until the item is changed or deleted.
    std::string_view ItemText(TreeItem item) const;
    // Whether AddChildrenLater's or AddMoreChildrenLater's fill is still held for the item.
    bool HasHeldChildren(TreeItem item) const;
    bool IsExpanded(TreeItem item) const override;
    TreeItem GetSelectedItem() const override { return Find(m_Selected) ? m_Selected : kNoItem; }
    void SelectItem(TreeItem item) override { m_Selected = item; }
    int GetScrollPosition() const override { return m_Scroll; }
    void SetScrollPosition(int rows) override { m_Scroll = rows; }
    // A listing's questions about one line, in one lookup: its text (valid until the item is
    // changed or deleted) and image, and whether held children wait under it or would be
    // added before its next sibling.
    struct LineView {
        std::string_view text;
        int image = -1;
        bool held = false;
    };
    LineView Line(TreeItem item) const {
        const Item* i = Find(item);
        if (!i)
            return {};
        const Item* parent = i->next ? nullptr : Find(i->parent);
        return {std::string_view(i->Text(), i->length), i->image,
                i->fill != nullptr || (parent && parent->fill)};
    }
    bool IsRedrawOn() const { return m_Redraw; }
    TreeItem m_Selected = kNoItem;
    int m_Scroll = 0;
    std::size_t ItemCount() const { return m_Live; }

private:
    struct Item {
        // Short texts (values, placeholders) in place, longer ones in the panel's pool (the
        // longest on their own): a large tree holds a million of these at once.
        static constexpr std::size_t kInline = 24;
        union {
            char inlineText[kInline];
            char* heapText;
        };
        std::uint32_t length = 0;
        int image = 0;
        Observer* object = nullptr;
        TreeItem parent = kNoItem, first = kNoItem, last = kNoItem, next = kNoItem, prev = kNoItem;
        // The children held back by AddChildrenLater (or, after `first`, AddMoreChildrenLater).
        Fill fill;
        bool expanded = false;
        bool live = false;
        // Counts the reuses of the slot: a handle names one item, never a later one.
        std::uint32_t generation = 0;

        Item() : heapText(nullptr) {}
        Item(const Item&) = delete;
        Item& operator=(const Item&) = delete;
        ~Item() {
            if (length > TextPool::kLargest)
                delete[] heapText;
        }
        const char* Text() const { return length > kInline ? heapText : inlineText; }
        void SetText(std::string_view text, TextPool& pool);
        void FreeText(TextPool& pool);
    };
    // Inline: a listing looks items up a dozen times per line.
    const Item* Find(TreeItem item) const {
        auto number = static_cast<std::uint32_t>(item);
        if (number == 0 || number > m_SlotCount)
            return nullptr;
        const Item& i = Slot(number);
        return i.live && i.generation == static_cast<std::uint32_t>(item >> 32) ? &i : nullptr;
    }
    Item* Find(TreeItem item) {
        return const_cast<Item*>(static_cast<const MemoryTreePanel*>(this)->Find(item));
    }
    // Runs the item's held fill, if any; reading children is const to callers.
    void FillNow(TreeItem item, bool all) const;
    TreeItem FillAndGetChild(TreeItem item) const;
    // Runs the parent's held fills until `last` has a next sibling or none are left.
    void FillAfter(TreeItem parent, TreeItem last) const;

    void Release(TreeItem item);

    // A handle is the generation above the slot's number + 1; freed slots are reused, so a tree
    // printed as it is walked takes the room of its widest part only.
    // In fixed chunks, so that items never move and a handle is found by two indexes.
    static constexpr std::uint32_t kChunk = 4096;
    Item& Slot(std::uint32_t number) const { return m_Chunks[(number - 1) / kChunk][(number - 1) % kChunk]; }
    std::vector<std::unique_ptr<Item[]>> m_Chunks;
    TextPool m_Texts;
    std::uint32_t m_SlotCount = 0;
    TreeItem m_FreeHead = 0; // the first freed slot's number; each links the next by `next`
    std::size_t m_Live = 0;
    TreeItem m_Root = kNoItem;
    TreeItem m_LastTop = kNoItem;
    bool m_Redraw = true;
};

// Prints the tree one item per line, two spaces of indentation per level. With `expand`, each
// item that has children is expanded (its object asked for its children) before they are
// printed, as a user clicking every expand button from top to bottom would. With `images`,
// each line is the indentation, the image index, '|' and the text. With `release`, every item
// below the top level is deleted once it and its subtree are printed, so a tree expanded in
// full is never held whole; the lines are the same.
// With `aside`, the line of aside.item and its subtree are not printed from the panel: in their
// place, aside.print writes them (as they were printed elsewhere, from another panel).
struct PrintAside {
    TreeItem item = kNoItem;
    std::function<void(std::ostream&)> print;
};
void PrintTree(ITreePanel& panel, std::ostream& out, bool expand, bool images,
               bool release = false, const PrintAside& aside = {});
// Prints `item` and its subtree as PrintTree prints them where the item stands `depth` levels
// below the top; the items below it are deleted once printed.
void PrintSubtree(MemoryTreePanel& panel, TreeItem item, std::size_t depth, std::ostream& out,
                  bool expand, bool images);
