/*
 * Turns tree notifications into calls on the object attached to an item, and adds items whose text
 * is written through a TextBuilder or whose children come in batches. A notification for handle 0,
 * or for an item without an object, does nothing.
 */
#include "foundations/TreePanel.h"

#include "foundations/Format.h"
#include "foundations/Observer.h"

TreeItem ITreePanel::AddMadeItem(TreeItem parent, const MadeText& text, TreeImage image,
                                 bool attach) {
    TextBuilder out;
    text.Write(out);
    TreeItem item = AddItem(parent, out.View(), image);
    if (attach)
        SetItemObject(item, text.source);
    return item;
}

void TreeItemDoubleClicked(ITreePanel& panel, TreeItem selected) {
    if (Observer* object = selected ? panel.GetItemObject(selected) : nullptr)
        object->Explore();
}

void TreeSelectionChanged(ITreePanel& panel, TreeItem selected) {
    if (Observer* object = selected ? panel.GetItemObject(selected) : nullptr)
        object->OnSelect();
}

void TreeItemExpanding(ITreePanel& panel, TreeItem item) {
    if (Observer* object = item ? panel.GetItemObject(item) : nullptr)
        object->ExpandSubTree(panel, item);
}

void AddChildrenInBatches(ITreePanel& panel, TreeItem parent, AddNthChild add, std::size_t from) {
    constexpr std::size_t kBatch = 4096;
    // A call from 0 adds indexes 0 to 4095 and leaves from at 4096; a false from add ends the list
    // and asks for no further batch.
    for (const std::size_t end = from + kBatch; from < end; ++from)
        if (!add(panel, parent, from))
            return;
    // The callback owns add, since it outlives this call when the panel puts the batch off.
    panel.AddMoreChildrenLater(parent, [add = std::move(add), from](ITreePanel& p, TreeItem at) {
        AddChildrenInBatches(p, at, add, from);
    });
}

TreeItem AddLabelledDecimal(ITreePanel& panel, TreeItem parent, std::string_view label,
                            long long value, TreeImage image) {
    TextBuilder text;
    text << label;
    text.Decimal(value);
    return panel.AddItem(parent, text.View(), image);
}
