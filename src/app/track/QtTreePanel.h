#pragma once

#include "foundations/TreePanel.h"

#include <QObject>
#include <QTreeWidgetItem>
#include <unordered_map>
#include <vector>

class QTreeWidget;

// The core's tree panel on the frame's QTreeWidget. Handles are numbers that never name a
// later item; each item keeps its object and image. Children held back by AddChildrenLater
// are filled when the item is first expanded or looked at, so a long list costs nothing until
// the user opens it.
class QtTreePanel : public QObject, public ITreePanel {
    Q_OBJECT
public:
    explicit QtTreePanel(QTreeWidget& tree);
    ~QtTreePanel() override;

    TreeItem AddItem(TreeItem parent, std::string_view text, TreeImage image) override;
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

    QTreeWidget& Widget() const { return m_Tree; }
    // The handle of a widget item (kNoItem for one this panel did not make), and back.
    TreeItem HandleOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* ItemOf(TreeItem handle) const;
    TreeItem Selected() const;

private:
    class PanelItem;
    PanelItem* Find(TreeItem item) const;
    // Puts the children waiting for a parent into the widget, one insertion for all of them.
    void Flush() const;
    void FillNow(TreeItem item) const;
    void Forget(QTreeWidgetItem* item);
    void OnExpanded(QTreeWidgetItem* item);

    QTreeWidget& m_Tree;
    std::unordered_map<TreeItem, PanelItem*> m_Items;
    mutable std::unordered_map<TreeItem, Fill> m_Pending;
    // New children not yet in the widget: appended in a batch (the widget's own per-item
    // insertion tells its model once per item).
    mutable QTreeWidgetItem* m_BatchParent = nullptr;
    mutable QList<QTreeWidgetItem*> m_Batch;
    TreeItem m_Next = 1;
    TreeItem m_Root = kNoItem;
    bool m_Expanding = false;
    bool m_RootOpened = false;
};
