#include "QtTreePanel.h"

#include "TreeImages.h"
#include "OutOfMemory.h"
#include "foundations/Format.h"
#include "foundations/TreeFilter.h"

#include <QAbstractItemModel>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTreeView>

#include <algorithm>
#include <cstring>

// The rows of the view. An index's internal id is its parent's slot, so a row stays the same
// index while its siblings come and go around it.
class QtTreePanel::ItemModel : public QAbstractItemModel {
public:
    explicit ItemModel(const QtTreePanel& panel) : m_Panel(panel) {}

    // The view hashes an index by its row plus its internal id: ids of consecutive slots,
    // spread over 64 bits, keep the rows of different parents apart (the expanded set of a
    // whole tree would otherwise pile up in a few hash buckets).
    static constexpr quint64 kSpread = 0x9E3779B97F4A7C15ull;
    static constexpr quint64 kUnspread = 0xF1DE83E19937733Dull; // kSpread * kUnspread == 1
    static quintptr IdOf(Slot parent) { return static_cast<quintptr>(parent * kSpread); }
    static Slot ParentOf(const QModelIndex& index) {
        return static_cast<Slot>(static_cast<quint64>(index.internalId()) * kUnspread);
    }

    Slot SlotOfIndex(const QModelIndex& index) const {
        if (!index.isValid())
            return 0;
        const std::vector<Slot>* list = m_Panel.Children(ParentOf(index));
        return list && index.row() < static_cast<int>(list->size()) ? (*list)[index.row()] : 0;
    }
    QModelIndex IndexOfSlot(Slot slot) const {
        if (!slot)
            return {};
        const Item& item = m_Panel.m_Items[slot];
        return createIndex(static_cast<int>(item.row), 0, IdOf(item.parent));
    }

    QModelIndex index(int row, int column, const QModelIndex& parent) const override {
        if (column != 0 || row < 0)
            return {};
        Slot p = SlotOfIndex(parent);
        if (parent.isValid() && !p)
            return {};
        m_Panel.Announce(p);
        const std::vector<Slot>* list = m_Panel.Children(p);
        if (!list || row >= static_cast<int>(list->size()))
            return {};
        return createIndex(row, 0, IdOf(p));
    }
    QModelIndex parent(const QModelIndex& child) const override {
        return child.isValid() ? IndexOfSlot(ParentOf(child)) : QModelIndex();
    }
    int rowCount(const QModelIndex& parent) const override {
        if (parent.column() > 0)
            return 0;
        Slot p = SlotOfIndex(parent);
        if (parent.isValid() && !p)
            return 0;
        m_Panel.Announce(p);
        const std::vector<Slot>* list = m_Panel.Children(p);
        return list ? static_cast<int>(list->size()) : 0;
    }
    int columnCount(const QModelIndex&) const override { return 1; }
    bool hasChildren(const QModelIndex& parent) const override {
        Slot p = SlotOfIndex(parent);
        if (parent.isValid() && !p)
            return false;
        return HasChildren(p);
    }
    bool HasChildren(Slot p) const {
        // An item keeps a list only while it has children: the view asks this of every row.
        const Item& item = m_Panel.m_Items[p];
        return item.pending || item.children ||
               (m_Panel.m_BatchParent == p && !m_Panel.m_Batch.empty());
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Slot s = SlotOfIndex(index);
        if (!s)
            return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // The view keeps no expanded state for a leaf: expanding everything stays linear.
        if (!HasChildren(s))
            f |= Qt::ItemNeverHasChildren;
        return f;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        Slot s = SlotOfIndex(index);
        if (!s)
            return {};
        const Item& item = m_Panel.m_Items[s];
        switch (role) {
        case Qt::DisplayRole: {
            const std::string_view text = m_Panel.TextOf(item, m_Scratch);
            return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
        }
        case Qt::DecorationRole:
            return TreeIconByIndex(item.image);
        default:
            return {};
        }
    }

    // The model's notifications, for the panel.
    using QAbstractItemModel::beginInsertRows;
    using QAbstractItemModel::beginRemoveRows;
    using QAbstractItemModel::dataChanged;
    using QAbstractItemModel::endInsertRows;
    using QAbstractItemModel::endRemoveRows;

private:
    const QtTreePanel& m_Panel;
    mutable TextBuilder m_Scratch;
};

QtTreePanel::QtTreePanel(QTreeView& tree) : m_Tree(tree) {
    m_Items.emplace_back(); // slot 0: the view's invisible root
    m_Items[0].live = true;
    m_Items[0].announced = true;
    m_Lists.emplace_back(); // list 0: none
    m_Stored.emplace_back(); // text 0: empty
    m_Model = std::make_unique<ItemModel>(*this);
    m_Tree.setModel(m_Model.get());
    m_Tree.setIconSize(QSize(16, 15));
    m_Tree.setUniformRowHeights(true); // long lists lay out without measuring every row
    m_Tree.setExpandsOnDoubleClick(false); // a double click explores
    m_Root = AddItem(kNoItem, "All Objects", TreeImage::Object3do);
    connect(&m_Tree, &QTreeView::expanded, this, &QtTreePanel::OnExpanded);
    m_Tree.installEventFilter(this);
}

bool QtTreePanel::eventFilter(QObject* watched, QEvent* event) {
    // `*` expands everything below the current item. The view would then also search every
    // item's text for one starting with "*", as if it had been typed: a second walk of the
    // whole tree, which finds nothing.
    if (watched == &m_Tree && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Asterisk &&
        !(static_cast<QKeyEvent*>(event)->modifiers() & ~Qt::KeypadModifier)) {
        ExpandAll(m_Tree.currentIndex());
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void QtTreePanel::ExpandAll(const QModelIndex& top) {
    if (!top.isValid())
        return;
    // Depth 0 expands the item and puts the view's layout off until the loop is done.
    m_Tree.expandRecursively(top, 0);
    // The view's own walk keeps an expanded mark for every leaf too: only items with children
    // are expanded here. Each expansion makes its children before they are walked.
    std::vector<QModelIndex> stack{top};
    while (!stack.empty()) {
        const QModelIndex parent = stack.back();
        stack.pop_back();
        const int rows = m_Model->rowCount(parent);
        for (int row = 0; row < rows; ++row) {
            const QModelIndex child = m_Model->index(row, 0, parent);
            if (!m_Model->HasChildren(m_Model->SlotOfIndex(child)))
                continue;
            stack.push_back(child);
            m_Tree.expand(child);
        }
    }
}

QtTreePanel::~QtTreePanel() {
    disconnect(&m_Tree, nullptr, this, nullptr);
    // The view may outlive the panel: it shows nothing once its rows' objects are gone.
    m_Tree.setModel(nullptr);
    for (std::size_t i = 0; i < m_Stored.size(); ++i)
        if (m_Stored[i].length > TextPool::kLargest)
            delete[] m_Stored[i].text;
}

QAbstractItemModel& QtTreePanel::Model() const {
    return *m_Model;
}

QtTreePanel::Slot QtTreePanel::SlotOf(TreeItem item) const {
    auto slot = static_cast<Slot>(item);
    if (slot == 0 || slot >= m_Items.size())
        return 0;
    const Item& i = m_Items[slot];
    return i.live && i.generation == static_cast<std::uint32_t>(item >> 32) ? slot : 0;
}

TreeItem QtTreePanel::HandleOfSlot(Slot slot) const {
    return slot ? (static_cast<TreeItem>(m_Items[slot].generation) << 32) | slot : kNoItem;
}

const std::vector<QtTreePanel::Slot>* QtTreePanel::Children(Slot slot) const {
    std::uint32_t list = m_Items[slot].children;
    return list ? &m_Lists[list] : nullptr;
}

std::vector<QtTreePanel::Slot>& QtTreePanel::ChildrenForAdding(Slot slot) {
    Item& item = m_Items[slot];
    if (!item.children) {
        if (!m_FreeLists.empty()) {
            item.children = m_FreeLists.back();
            m_FreeLists.pop_back();
        } else {
            item.children = static_cast<std::uint32_t>(m_Lists.size());
            m_Lists.emplace_back();
        }
    }
    return m_Lists[item.children];
}

TreeItem QtTreePanel::HandleOf(const QModelIndex& index) const {
    if (!index.isValid() || index.model() != m_Model.get())
        return kNoItem;
    return HandleOfSlot(m_Model->SlotOfIndex(index));
}

QModelIndex QtTreePanel::IndexOfSlot(Slot slot) const {
    if (!slot)
        return {};
    Flush();
    Announce(m_Items[slot].parent);
    return m_Model->IndexOfSlot(slot);
}

QModelIndex QtTreePanel::IndexOf(TreeItem handle) const {
    return IndexOfSlot(SlotOf(handle));
}

TreeItem QtTreePanel::Selected() const {
    Flush();
    return HandleOf(m_Tree.currentIndex());
}

void QtTreePanel::Announce(Slot slot) const {
    if (m_Items[slot].announced)
        return;
    // The ancestors first: the view reaches an item only through them.
    Announce(m_Items[slot].parent);
    FillNow(slot);
    if (m_BatchParent == slot)
        Flush();
    m_Items[slot].announced = true;
}

void QtTreePanel::Flush() const {
    if (m_BatchParent == kNoBatch)
        return;
    Slot parent = m_BatchParent;
    m_BatchParent = kNoBatch;
    std::vector<Slot> batch;
    batch.swap(m_Batch);
    auto& self = const_cast<QtTreePanel&>(*this);
    std::vector<Slot>& list = self.ChildrenForAdding(parent);
    const int first = static_cast<int>(list.size());
    m_Model->beginInsertRows(m_Model->IndexOfSlot(parent), first,
                             first + static_cast<int>(batch.size()) - 1);
    list.insert(list.end(), batch.begin(), batch.end());
    m_Model->endInsertRows();
    batch.clear();
    m_Batch.swap(batch); // keeps its room for the next batch
}

void QtTreePanel::FillNow(Slot slot) const {
    if (!slot || !m_Items[slot].pending)
        return;
    auto it = m_Pending.find(slot);
    Fill fill = std::move(it->second);
    m_Pending.erase(it);
    m_Items[slot].pending = false;
    fill(const_cast<QtTreePanel&>(*this), HandleOfSlot(slot));
}

void QtTreePanel::FreeText(Item& item) {
    if (item.maker) {
        item.maker = 0;
        if (item.textOnly)
            item.object = nullptr;
        item.textOnly = false;
    } else if (item.text) {
        Stored& stored = m_Stored[item.text];
        if (stored.length > TextPool::kLargest)
            delete[] stored.text;
        else
            m_Texts.Give(stored.text, stored.length);
        stored = Stored();
        m_FreeStored.push_back(item.text);
    }
    item.text = 0;
}

void QtTreePanel::SetText(Item& item, std::string_view text) {
    FreeText(item);
    if (text.empty())
        return;
    if (!m_FreeStored.empty()) {
        item.text = m_FreeStored.back();
        m_FreeStored.pop_back();
    } else {
        item.text = static_cast<std::uint32_t>(m_Stored.size());
        m_Stored.emplace_back();
    }
    Stored& stored = m_Stored[item.text];
    stored.length = static_cast<std::uint32_t>(text.size());
    stored.text = text.size() > TextPool::kLargest ? new char[text.size()] : m_Texts.Take(text.size());
    std::memcpy(stored.text, text.data(), text.size());
}

std::string_view QtTreePanel::TextOf(const Item& item, TextBuilder& scratch) const {
    if (!item.maker) {
        const Stored& stored = m_Stored[item.text];
        return {stored.text, stored.length};
    }
    scratch.Clear();
    m_Makers[item.maker](*item.object, item.text, scratch);
    return scratch.View();
}

TreeItem QtTreePanel::AddItem(TreeItem parent, std::string_view text, TreeImage image) {
    return Add(parent, image, [&](Item& item) { SetText(item, text); });
}

TreeItem QtTreePanel::AddMadeItem(TreeItem parent, const MadeText& text, TreeImage image,
                                  bool attach) {
    if (!text.make || !text.source)
        return ITreePanel::AddMadeItem(parent, text, image, attach);
    // The makers are few (one per kind of line); past 15 of them, texts are stored.
    auto maker = std::find(m_Makers.begin() + 1, m_Makers.end(), text.make);
    if (maker == m_Makers.end() && m_Makers.size() <= kMaxMaker)
        maker = m_Makers.insert(m_Makers.end(), text.make);
    if (maker == m_Makers.end())
        return ITreePanel::AddMadeItem(parent, text, image, attach);
    const auto id = static_cast<std::uint8_t>(maker - m_Makers.begin());
    return Add(parent, image, [&](Item& item) {
        item.object = text.source;
        item.maker = id;
        item.text = text.number;
        item.textOnly = !attach;
    });
}

template <typename Init>
TreeItem QtTreePanel::Add(TreeItem parent, TreeImage image, Init init) {
    // Before Qt allocates: a failure inside it cannot be survived.
    MemoryReserve::ThrowIfShort();
    Slot p = 0;
    if (parent) {
        p = SlotOf(parent);
        if (!p)
            return kNoItem;
        FillNow(p); // held children come first
    }
    Slot slot;
    if (!m_FreeSlots.empty()) {
        slot = m_FreeSlots.back();
        m_FreeSlots.pop_back();
    } else {
        slot = static_cast<Slot>(m_Items.size());
        m_Items.emplace_back();
    }
    Item& item = m_Items[slot];
    item.live = true;
    item.parent = p;
    item.image = static_cast<std::uint8_t>(TreeImageIndex(image));
    init(item);
    ++m_Live;
    if (!m_Items[p].announced) {
        std::vector<Slot>& list = ChildrenForAdding(p);
        item.row = static_cast<std::uint32_t>(list.size());
        list.push_back(slot);
        if (list.size() == 1 && !m_Items[p].pending)
            HasChildrenChanged(p);
    } else {
        if (m_BatchParent != p)
            Flush();
        const std::vector<Slot>* list = Children(p);
        item.row = static_cast<std::uint32_t>((list ? list->size() : 0) + m_Batch.size());
        m_BatchParent = p;
        m_Batch.push_back(slot);
        // Outside an expansion or a batch the core brackets with SetRedraw, the view sees
        // each item at once.
        if (!m_Batching)
            Flush();
    }
    TreeItem handle = HandleOfSlot(slot);
    // "All Objects" opens with its first child (a childless item cannot show open); later
    // the user decides.
    if (!m_RootOpened && m_Root && parent == m_Root) {
        m_RootOpened = true;
        Expand(m_Root);
    }
    return handle;
}

void QtTreePanel::SetItemObject(TreeItem item, Observer* object) {
    Slot s = SlotOf(item);
    if (!s)
        return;
    Item& i = m_Items[s];
    if (i.maker && (i.textOnly || i.object != object)) {
        // Its text came from the object it loses: kept as it is now.
        TextBuilder text;
        SetText(i, TextOf(i, text));
    }
    i.object = object;
}

Observer* QtTreePanel::GetItemObject(TreeItem item) const {
    Slot s = SlotOf(item);
    return s && !m_Items[s].textOnly ? m_Items[s].object : nullptr;
}

void QtTreePanel::Free(Slot slot) {
    // Without recursion: node trees can be thousands of levels deep.
    std::vector<Slot> stack{slot};
    while (!stack.empty()) {
        Slot cur = stack.back();
        stack.pop_back();
        Item& item = m_Items[cur];
        if (item.children) {
            std::vector<Slot>& list = m_Lists[item.children];
            stack.insert(stack.end(), list.begin(), list.end());
            std::vector<Slot>().swap(list);
            m_FreeLists.push_back(item.children);
        }
        if (item.pending)
            m_Pending.erase(cur);
        FreeText(item);
        const unsigned generation = item.generation + 1u;
        item = Item();
        --m_Live;
        if (generation > 0xFFFF)
            continue; // retired: its next handle would name an item an older handle named
        item.generation = static_cast<std::uint16_t>(generation);
        m_FreeSlots.push_back(cur);
    }
}

void QtTreePanel::DeleteItem(TreeItem item) {
    Flush();
    Slot s = SlotOf(item);
    if (!s)
        return;
    if (item == m_Root)
        m_Root = kNoItem;
    const Slot p = m_Items[s].parent;
    const bool shown = m_Items[p].announced;
    const int row = static_cast<int>(m_Items[s].row);
    if (shown)
        m_Model->beginRemoveRows(m_Model->IndexOfSlot(p), row, row);
    std::vector<Slot>& list = m_Lists[m_Items[p].children];
    list.erase(list.begin() + row);
    for (std::size_t r = row; r < list.size(); ++r)
        m_Items[list[r]].row = static_cast<std::uint32_t>(r);
    const bool emptied = list.empty();
    if (emptied) {
        std::vector<Slot>().swap(list);
        m_FreeLists.push_back(m_Items[p].children);
        m_Items[p].children = 0;
    }
    Free(s);
    if (shown)
        m_Model->endRemoveRows();
    else if (emptied && !m_Items[p].pending)
        HasChildrenChanged(p);
}

void QtTreePanel::HasChildrenChanged(Slot slot) {
    // The view may show the item's row without having asked for its children: its expand
    // button follows. The item being expanded is told once, when its expansion is done.
    if (slot == m_ExpandingSlot || !m_Items[m_Items[slot].parent].announced)
        return;
    Flush();
    const QModelIndex index = m_Model->IndexOfSlot(slot);
    emit m_Model->dataChanged(index, index);
}

void QtTreePanel::SetRedraw(bool on) {
    Flush();
    m_Batching = !on || m_InExpansion;
    m_Tree.setUpdatesEnabled(on);
}

void QtTreePanel::Expand(TreeItem item) {
    Slot s = SlotOf(item);
    if (!s)
        return;
    // Expanding from the model is no user's expansion: it asks no object for children.
    QModelIndex index = IndexOfSlot(s);
    m_Expanding = true;
    m_Tree.expand(index);
    m_Expanding = false;
}

void QtTreePanel::EnsureVisible(TreeItem item) {
    Slot s = SlotOf(item);
    if (!s)
        return;
    QModelIndex index = IndexOfSlot(s);
    m_Expanding = true;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        m_Tree.expand(p);
    m_Expanding = false;
    m_Tree.scrollTo(index);
}

TreeItem QtTreePanel::GetParentItem(TreeItem item) const {
    Slot s = SlotOf(item);
    return s ? HandleOfSlot(m_Items[s].parent) : kNoItem;
}

TreeItem QtTreePanel::GetChildItem(TreeItem item) const {
    Slot s = SlotOf(item);
    if (!s)
        return kNoItem;
    FillNow(s);
    Flush();
    const std::vector<Slot>* list = Children(s);
    return list && !list->empty() ? HandleOfSlot(list->front()) : kNoItem;
}

TreeItem QtTreePanel::GetNextSiblingItem(TreeItem item) const {
    Slot s = SlotOf(item);
    if (!s)
        return kNoItem;
    Flush();
    const Item& i = m_Items[s];
    const std::vector<Slot>& list = m_Lists[m_Items[i.parent].children];
    return i.row + 1 < list.size() ? HandleOfSlot(list[i.row + 1]) : kNoItem;
}

std::string QtTreePanel::GetItemText(TreeItem item) const {
    Slot s = SlotOf(item);
    if (!s)
        return {};
    TextBuilder scratch;
    return std::string(TextOf(m_Items[s], scratch));
}

void QtTreePanel::SetItemText(TreeItem item, const std::string& text) {
    Slot s = SlotOf(item);
    if (!s)
        return;
    Flush();
    // A text its object writes now stays written by it.
    TextBuilder scratch;
    if (!m_Items[s].maker || TextOf(m_Items[s], scratch) != text)
        SetText(m_Items[s], text);
    if (m_Items[m_Items[s].parent].announced) {
        QModelIndex index = m_Model->IndexOfSlot(s);
        emit m_Model->dataChanged(index, index);
    }
}

int QtTreePanel::GetItemImage(TreeItem item) const {
    Slot s = SlotOf(item);
    return s ? m_Items[s].image : -1;
}

void QtTreePanel::AddChildrenLater(TreeItem item, Fill fill) {
    Slot s = SlotOf(item);
    if (!s || !fill)
        return;
    m_Pending[s] = std::move(fill);
    if (!m_Items[s].pending) {
        m_Items[s].pending = true;
        if (m_Items[m_Items[s].parent].announced) {
            // Its expand button appears.
            Flush();
            QModelIndex index = m_Model->IndexOfSlot(s);
            emit m_Model->dataChanged(index, index);
        }
    }
}

void QtTreePanel::OnExpanded(const QModelIndex& index) {
    if (m_Expanding)
        return;
    Slot s = m_Model->SlotOfIndex(index);
    if (!s)
        return;
    FillNow(s);
    // The new children reach the view in one insertion, which repaints it once.
    const bool batching = m_Batching, had = m_Model->HasChildren(s);
    const Slot outer = m_ExpandingSlot;
    m_InExpansion = m_Batching = true;
    m_ExpandingSlot = s;
    TreeItemExpanding(*this, HandleOfSlot(s));
    m_ExpandingSlot = outer;
    m_InExpansion = false;
    m_Batching = batching;
    Flush();
    // Its children are all there: the list gives back the room it grew into.
    if (m_Items[s].live && m_Items[s].children)
        m_Lists[m_Items[s].children].shrink_to_fit();
    if (m_Items[s].live && m_Model->HasChildren(s) != had)
        HasChildrenChanged(s);
    // The rows it shows follow the filter.
    if (m_Filtering)
        HideUnkept();
}

bool QtTreePanel::IsExpanded(TreeItem item) const {
    Slot s = SlotOf(item);
    // A row the view was never shown cannot be open in it.
    if (!s || !m_Items[m_Items[s].parent].announced)
        return false;
    Flush();
    return m_Tree.isExpanded(m_Model->IndexOfSlot(s));
}

void QtTreePanel::SelectItem(TreeItem item) {
    if (Slot s = SlotOf(item))
        m_Tree.setCurrentIndex(IndexOfSlot(s));
}

int QtTreePanel::GetScrollPosition() const {
    return m_Tree.verticalScrollBar()->value();
}

void QtTreePanel::SetScrollPosition(int rows) {
    Flush();
    // The range follows the rows just listed once the widget has laid them out.
    m_Tree.updateGeometry();
    m_Tree.doItemsLayout();
    m_Tree.verticalScrollBar()->setValue(rows);
}

std::vector<TreeItem> QtTreePanel::FindItems(std::string_view filter) const {
    Flush();
    std::vector<TreeItem> found;
    if (filter.empty())
        return found;
    // Depth first without recursion, children in row order: node trees can be thousands of
    // levels deep.
    std::vector<Slot> stack;
    if (const std::vector<Slot>* top = Children(0))
        stack.assign(top->rbegin(), top->rend());
    TextBuilder scratch;
    while (!stack.empty()) {
        const Slot s = stack.back();
        stack.pop_back();
        const Item& item = m_Items[s];
        if (FilterMatches(TextOf(item, scratch), filter))
            found.push_back(HandleOfSlot(s));
        if (const std::vector<Slot>* list = Children(s))
            stack.insert(stack.end(), list->rbegin(), list->rend());
    }
    return found;
}

void QtTreePanel::ShowOnly(const std::unordered_set<TreeItem>* kept) {
    Flush();
    for (TreeItem h : m_Hidden)
        if (Slot s = SlotOf(h); s && m_Items[m_Items[s].parent].announced)
            m_Tree.setRowHidden(static_cast<int>(m_Items[s].row), m_Model->IndexOfSlot(m_Items[s].parent), false);
    m_Hidden.clear();
    m_Filtering = kept != nullptr;
    m_Kept = kept ? *kept : std::unordered_set<TreeItem>();
    if (m_Filtering)
        HideUnkept();
}

void QtTreePanel::HideUnkept() {
    // Only the rows the view knows: those below a parent it was never shown cost nothing.
    std::vector<Slot> stack{0};
    while (!stack.empty()) {
        const Slot p = stack.back();
        stack.pop_back();
        const std::vector<Slot>* list = Children(p);
        if (!list || !m_Items[p].announced)
            continue;
        const QModelIndex parent = m_Model->IndexOfSlot(p);
        for (Slot c : *list) {
            const TreeItem h = HandleOfSlot(c);
            if (m_Kept.count(h)) {
                stack.push_back(c);
                continue;
            }
            const int row = static_cast<int>(m_Items[c].row);
            if (!m_Tree.isRowHidden(row, parent)) {
                m_Tree.setRowHidden(row, parent, true);
                m_Hidden.push_back(h);
            }
        }
    }
}

void QtTreePanel::Reveal(TreeItem item) {
    if (!SlotOf(item))
        return;
    EnsureVisible(item);
    if (m_Filtering)
        HideUnkept();
    SelectItem(item);
    m_Tree.scrollTo(IndexOf(item));
}
