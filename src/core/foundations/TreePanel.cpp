#include "foundations/TreePanel.h"

#include "foundations/Observer.h"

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
