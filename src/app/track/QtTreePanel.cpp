#include "QtTreePanel.h"

#include "TreeImages.h"
#include "OutOfMemory.h"

#include <QScrollBar>
#include <QTreeWidget>

class QtTreePanel::PanelItem : public QTreeWidgetItem {
public:
    PanelItem(TreeItem handle, TreeItem parent, std::string_view text, int image)
        : QTreeWidgetItem(QTreeWidgetItem::UserType), m_Handle(handle), m_Parent(parent),
          m_Image(image) {
        setText(0, QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
        setIcon(0, TreeIconByIndex(image));
    }
    TreeItem m_Handle;
    TreeItem m_Parent;
    int m_Image;
    Observer* m_Object = nullptr;
};

QtTreePanel::QtTreePanel(QTreeWidget& tree) : m_Tree(tree) {
    m_Tree.setIconSize(QSize(16, 15));
    m_Tree.setUniformRowHeights(true); // long lists lay out without measuring every row
    m_Tree.setExpandsOnDoubleClick(false); // a double click explores
    m_Root = AddItem(kNoItem, "All Objects", TreeImage::Object3do);
    connect(&m_Tree, &QTreeWidget::itemExpanded, this, &QtTreePanel::OnExpanded);
}

QtTreePanel::~QtTreePanel() {
    disconnect(&m_Tree, nullptr, this, nullptr);
    Flush();
    // The widget may outlive the panel: the items it shows name objects no more.
    if (PanelItem* root = Find(m_Root)) {
        Forget(root);
        delete root;
    }
    qDeleteAll(m_Batch);
}

QtTreePanel::PanelItem* QtTreePanel::Find(TreeItem item) const {
    auto it = m_Items.find(item);
    return it == m_Items.end() ? nullptr : it->second;
}

TreeItem QtTreePanel::HandleOf(const QTreeWidgetItem* item) const {
    if (!item || item->type() != QTreeWidgetItem::UserType)
        return kNoItem;
    TreeItem handle = static_cast<const PanelItem*>(item)->m_Handle;
    return Find(handle) == item ? handle : kNoItem;
}

QTreeWidgetItem* QtTreePanel::ItemOf(TreeItem handle) const {
    Flush();
    return Find(handle);
}

TreeItem QtTreePanel::Selected() const {
    Flush();
    return HandleOf(m_Tree.currentItem());
}

void QtTreePanel::Flush() const {
    if (!m_BatchParent)
        return;
    QTreeWidgetItem* parent = m_BatchParent;
    m_BatchParent = nullptr;
    parent->addChildren(m_Batch);
    m_Batch.clear();
}

void QtTreePanel::FillNow(TreeItem item) const {
    if (m_Pending.empty())
        return;
    auto it = m_Pending.find(item);
    if (it == m_Pending.end())
        return;
    Fill fill = std::move(it->second);
    m_Pending.erase(it);
    if (PanelItem* i = Find(item))
        i->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    fill(const_cast<QtTreePanel&>(*this), item);
}

TreeItem QtTreePanel::AddItem(TreeItem parent, std::string_view text, TreeImage image) {
    // Before Qt allocates: a failure inside it cannot be survived.
    MemoryReserve::ThrowIfShort();
    PanelItem* p = nullptr;
    if (parent) {
        FillNow(parent); // held children come first
        p = Find(parent);
        if (!p)
            return kNoItem;
    }
    TreeItem handle = m_Next++;
    auto* item = new PanelItem(handle, parent, text, TreeImageIndex(image));
    m_Items.emplace(handle, item);
    if (!p) {
        Flush();
        m_Tree.addTopLevelItem(item);
    } else {
        if (m_BatchParent != p)
            Flush();
        m_BatchParent = p;
        m_Batch.append(item);
    }
    // "All Objects" opens with its first child (a childless item cannot show open); later
    // the user decides.
    if (!m_RootOpened && m_Root && parent == m_Root) {
        m_RootOpened = true;
        Flush();
        m_Expanding = true;
        Find(m_Root)->setExpanded(true);
        m_Expanding = false;
    }
    return handle;
}

void QtTreePanel::SetItemObject(TreeItem item, Observer* object) {
    if (PanelItem* i = Find(item))
        i->m_Object = object;
}

Observer* QtTreePanel::GetItemObject(TreeItem item) const {
    PanelItem* i = Find(item);
    return i ? i->m_Object : nullptr;
}

void QtTreePanel::Forget(QTreeWidgetItem* item) {
    // Without recursion: node trees can be thousands of levels deep.
    std::vector<QTreeWidgetItem*> stack{item};
    while (!stack.empty()) {
        QTreeWidgetItem* cur = stack.back();
        stack.pop_back();
        for (int i = 0; i < cur->childCount(); ++i)
            stack.push_back(cur->child(i));
        TreeItem handle = HandleOf(cur);
        m_Items.erase(handle);
        if (!m_Pending.empty())
            m_Pending.erase(handle);
    }
}

void QtTreePanel::DeleteItem(TreeItem item) {
    Flush();
    PanelItem* i = Find(item);
    if (!i)
        return;
    if (item == m_Root)
        m_Root = kNoItem;
    Forget(i);
    // Deleting a deep subtree item by item would let the widget walk it once per level.
    QList<QTreeWidgetItem*> children = i->takeChildren();
    delete i;
    while (!children.isEmpty()) {
        QTreeWidgetItem* c = children.takeLast();
        children.append(c->takeChildren());
        delete c;
    }
}

void QtTreePanel::SetRedraw(bool on) {
    Flush();
    m_Tree.setUpdatesEnabled(on);
}

void QtTreePanel::Expand(TreeItem item) {
    Flush();
    if (PanelItem* i = Find(item)) {
        // Expanding from the model is no user's expansion: it asks no object for children.
        m_Expanding = true;
        i->setExpanded(true);
        m_Expanding = false;
    }
}

void QtTreePanel::EnsureVisible(TreeItem item) {
    Flush();
    if (PanelItem* i = Find(item)) {
        m_Expanding = true;
        for (QTreeWidgetItem* p = i->parent(); p; p = p->parent())
            p->setExpanded(true);
        m_Expanding = false;
        m_Tree.scrollToItem(i);
    }
}

TreeItem QtTreePanel::GetParentItem(TreeItem item) const {
    PanelItem* i = Find(item);
    return i ? i->m_Parent : kNoItem;
}

TreeItem QtTreePanel::GetChildItem(TreeItem item) const {
    FillNow(item);
    Flush();
    PanelItem* i = Find(item);
    return i && i->childCount() ? HandleOf(i->child(0)) : kNoItem;
}

TreeItem QtTreePanel::GetNextSiblingItem(TreeItem item) const {
    Flush();
    PanelItem* i = Find(item);
    if (!i)
        return kNoItem;
    QTreeWidgetItem* parent = i->parent();
    if (!parent) {
        int index = m_Tree.indexOfTopLevelItem(i);
        return index >= 0 ? HandleOf(m_Tree.topLevelItem(index + 1)) : kNoItem;
    }
    return HandleOf(parent->child(parent->indexOfChild(i) + 1));
}

std::string QtTreePanel::GetItemText(TreeItem item) const {
    PanelItem* i = Find(item);
    return i ? i->text(0).toStdString() : std::string();
}

void QtTreePanel::SetItemText(TreeItem item, const std::string& text) {
    if (PanelItem* i = Find(item))
        i->setText(0, QString::fromStdString(text));
}

int QtTreePanel::GetItemImage(TreeItem item) const {
    PanelItem* i = Find(item);
    return i ? i->m_Image : -1;
}

void QtTreePanel::AddChildrenLater(TreeItem item, Fill fill) {
    PanelItem* i = Find(item);
    if (!i || !fill)
        return;
    m_Pending[item] = std::move(fill);
    i->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
}

void QtTreePanel::OnExpanded(QTreeWidgetItem* item) {
    if (m_Expanding)
        return;
    TreeItem handle = HandleOf(item);
    if (!handle)
        return;
    FillNow(handle);
    m_Tree.setUpdatesEnabled(false);
    TreeItemExpanding(*this, handle);
    Flush();
    m_Tree.setUpdatesEnabled(true);
}

bool QtTreePanel::IsExpanded(TreeItem item) const {
    PanelItem* i = Find(item);
    return i && i->isExpanded();
}

void QtTreePanel::SelectItem(TreeItem item) {
    Flush();
    if (PanelItem* i = Find(item))
        m_Tree.setCurrentItem(i);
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
