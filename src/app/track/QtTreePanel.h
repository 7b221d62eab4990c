#pragma once

#include "foundations/TextPool.h"
#include "foundations/TreePanel.h"

#include <QModelIndex>
#include <QObject>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QAbstractItemModel;
class QTreeView;

// The core's tree panel on the frame's QTreeView, through a model over the panel's own items:
// the view makes a row only when it shows one, so millions of items cost a few dozen bytes each.
// An item added with the way its object writes its text keeps that, not the text, and the text
// is written whenever it is asked for (a painted row, the filter, GetItemText).
// Handles are numbers that never name a later item; each item keeps its object and image.
// Children held back by AddChildrenLater are filled when the item is first expanded or looked
// at, so a long list costs nothing until the user opens it. An item's children are announced to
// the view only once the view asks for them: an expansion that replaces a placeholder by the
// real children then tells the view nothing but the result (a removed row would make the view's
// model walk every expanded item, once per expansion).
class QtTreePanel : public QObject, public ITreePanel {
    Q_OBJECT
public:
    explicit QtTreePanel(QTreeView& tree);
    ~QtTreePanel() override;

    TreeItem AddItem(TreeItem parent, std::string_view text, TreeImage image) override;
    TreeItem AddMadeItem(TreeItem parent, const MadeText& text, TreeImage image,
                         bool attach) override;
    void SetItemObject(TreeItem item, Observer* object) override;
    Observer* GetItemObject(TreeItem item) const override;
    void DeleteItem(TreeItem item) override;
    void SetRedraw(bool on) override;
    void Expand(TreeItem item) override;
    void EnsureVisible(TreeItem item) override;
    TreeItem GetParentItem(TreeItem item) const override;
    TreeItem GetChildItem(TreeItem item) const override;
    TreeItem GetNextSiblingItem(TreeItem item) const override;
    TreeItem GetRootItem() const override { return m_Root; }
    std::string GetItemText(TreeItem item) const override;
    void SetItemText(TreeItem item, const std::string& text) override;
    int GetItemImage(TreeItem item) const override;
    void AddChildrenLater(TreeItem item, Fill fill) override;
    bool IsExpanded(TreeItem item) const override;
    TreeItem GetSelectedItem() const override { return Selected(); }
    void SelectItem(TreeItem item) override;
    int GetScrollPosition() const override;
    void SetScrollPosition(int rows) override;

    QTreeView& View() const { return m_Tree; }
    QAbstractItemModel& Model() const;
    // The handle of a row (kNoItem for none), and the row of a handle (invalid for no item).
    TreeItem HandleOf(const QModelIndex& index) const;
    QModelIndex IndexOf(TreeItem handle) const;
    TreeItem Selected() const;
    // Items alive now (the root included).
    std::size_t ItemCount() const { return m_Live; }

    // The items whose text holds the filter, in tree order: every item of the panel's tables,
    // those the view has not been shown yet too. Children held back by AddChildrenLater are
    // not made for it.
    std::vector<TreeItem> FindItems(std::string_view filter) const;
    // Hides the rows the view knows that are not kept (a filter's matches and their parents);
    // nullptr shows every row again.
    void ShowOnly(const std::unordered_set<TreeItem>* kept);
    // Expands the item's parents, scrolls to it and makes it the current row; rows the
    // expansion shows follow the filter.
    void Reveal(TreeItem item) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class ItemModel;
    friend class ItemModel;
    // 28 bytes: the panel holds one per line of a whole expanded tree. Packed to 4 bytes: the
    // object pointer is only ever copied in and out, never referred to in place.
    struct __attribute__((packed, aligned(4))) Item {
        Observer* object = nullptr; // with a maker, its text's source too
        std::uint32_t parent = 0; // slot; 0 is the view's invisible root
        std::uint32_t row = 0;
        std::uint32_t children = 0; // index into m_Lists, 0 for none
        // With a maker, the number it writes the text with; else the text's index in m_Stored
        // (0: empty).
        std::uint32_t text = 0;
        // Goes up each time the slot is freed; a slot whose generation would wrap is not used
        // again, so a handle never names a later item. Sixteen bits: a slot re-listed at every
        // edit is retired only after tens of thousands of them, not after 255.
        std::uint16_t generation = 0;
        std::uint8_t image = 0;
        std::uint8_t maker : 4 = 0; // index into m_Makers; 0: the text is stored
        bool live : 1 = false;
        bool announced : 1 = false; // the view has been told this item's children
        bool pending : 1 = false;   // a fill is held in m_Pending
        bool textOnly : 1 = false;  // `object` writes the text but is not the item's object
    };
    static_assert(sizeof(Item) == 28);
    static constexpr std::size_t kMaxMaker = 15; // what Item::maker holds
    static_assert(kTreeImageCount <= 256);
    struct Stored {
        char* text = nullptr;
        std::uint32_t length = 0;
    };
    using Slot = std::uint32_t;

    Slot SlotOf(TreeItem item) const;
    TreeItem HandleOfSlot(Slot slot) const;
    const std::vector<Slot>* Children(Slot slot) const;
    std::vector<Slot>& ChildrenForAdding(Slot slot);
    QModelIndex IndexOfSlot(Slot slot) const;
    // Lets the view see the slot's children (running a held fill first), and its ancestors'.
    void Announce(Slot slot) const;
    // Puts the children waiting for a parent into the view, one insertion for all of them.
    void Flush() const;
    void FillNow(Slot slot) const;
    void SetText(Item& item, std::string_view text);
    void FreeText(Item& item);
    // The item's text; a written one is in `scratch`, valid until it is used again.
    std::string_view TextOf(const Item& item, TextBuilder& scratch) const;
    // A new item under the parent, its text set by `init` before the view may see it.
    template <typename Init> TreeItem Add(TreeItem parent, TreeImage image, Init init);
    void Free(Slot slot);
    void OnExpanded(const QModelIndex& index);
    void HasChildrenChanged(Slot slot);
    // What `*` does: the item and everything below it expanded, laid out once.
    void ExpandAll(const QModelIndex& top);

    QTreeView& m_Tree;
    std::unique_ptr<ItemModel> m_Model;
    // In fixed chunks: a fill run while an item is being added must not move it, and an
    // index is found by a shift and a mask (the view asks about rows millions of times).
    template <typename T> class Chunked {
    public:
        T& operator[](std::size_t i) const { return m_Chunks[i >> kShift][i & kMask]; }
        std::size_t size() const { return m_Size; }
        T& emplace_back() {
            if ((m_Size >> kShift) == m_Chunks.size())
                m_Chunks.push_back(std::make_unique<T[]>(kMask + 1));
            return (*this)[m_Size++];
        }

    private:
        static constexpr std::size_t kShift = 12, kMask = (std::size_t(1) << kShift) - 1;
        std::vector<std::unique_ptr<T[]>> m_Chunks;
        std::size_t m_Size = 0;
    };
    mutable Chunked<Item> m_Items;
    mutable Chunked<std::vector<Slot>> m_Lists;
    std::vector<Slot> m_FreeSlots;
    std::vector<std::uint32_t> m_FreeLists;
    mutable std::unordered_map<Slot, Fill> m_Pending;
    TextPool m_Texts;
    Chunked<Stored> m_Stored;
    std::vector<std::uint32_t> m_FreeStored;
    std::vector<MadeText::Maker> m_Makers{nullptr};
    // New children of an announced parent not yet in the view: appended in one insertion.
    static constexpr Slot kNoBatch = ~Slot(0);
    mutable Slot m_BatchParent = kNoBatch;
    mutable std::vector<Slot> m_Batch;
    bool m_Batching = false;
    bool m_InExpansion = false;
    Slot m_ExpandingSlot = kNoBatch;
    std::size_t m_Live = 0;
    TreeItem m_Root = kNoItem;
    bool m_Expanding = false;
    bool m_RootOpened = false;
    std::unordered_set<TreeItem> m_Kept;
    bool m_Filtering = false;
    std::vector<TreeItem> m_Hidden;
    void HideUnkept();
};
