/*
 * Lists a model in a tree panel, loads it on demand and prints its node tree. AddToTree shows the
 * sections or, while there are none, a placeholder item; ExpandSubTree removes that placeholder,
 * loads the model and lists it again. AddPrimRoots hangs the nodes of the main root and of the
 * handle roots below the item it is given.
 */
#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "foundations/Profile.h"
#include "model3do/C3do.h"
#include "model3do/Node.h"
#include "model3do/Section.h"

#include <chrono>

void C3do::AddToTree(TreeItem parent, ITreePanel& panel) {
    panel.SetRedraw(false);
    m_ListedNodes = 0;
    m_SortRepositoryByType =
        Host().profile->GetProfileInt("3doPreferences", "sortRepositoryType", 0);
    if (m_Sections.GetCount() > 0) {
        for (int i = 0; i < m_Sections.GetCount(); ++i)
            m_Sections.GetAtAs<Section>(i)->AddSectionItem(parent, panel, this);
    } else {
        m_SubTreeItem = panel.AddItem(parent, "subTree", 1);
    }
    m_RepositoryItem = panel.AddItem(parent, "Node Repository", 1);
    panel.SetItemObject(m_RepositoryItem, &m_Repository);
    m_Repository.m_SortByType = m_SortRepositoryByType;
    m_Repository.m_ListItem = panel.AddItem(m_RepositoryItem, "subTree", 1);
    panel.SetRedraw(true);
}

void C3do::ExpandSubTree(ITreePanel& panel, TreeItem parent) {
    if (!m_SubTreeItem)
        return;
    panel.DeleteItem(m_SubTreeItem);
    // Cleared before AddToTree, which sets it again only if the load brought no sections. A stale
    // handle would make the next call delete an item that is already gone.
    m_SubTreeItem = kNoItem;
    Load(1);
    AddToTree(parent, panel);
}

void C3do::Explore() {
    Load(1);
    if (!m_Loaded) {
        ShowMessage("File Cannot be Loaded");
        return;
    }
    Host().editors->Open3doView(*this);
}

void C3do::AddPrimRoots(Section& section, TreeItem item, ITreePanel& panel) {
    Load(1);
    TreeItem rootItem = panel.AddItem(item, StrFormat("3DO Tree Root %d", section.m_RootOffset), 1);
    LogOut() << "Loading Prim Tree..." << std::flush;
    auto start = std::chrono::steady_clock::now();
    if (m_Root)
        m_Root->InsertIntoTree(rootItem, panel);
    // Taken before the handle loop, so the logged time covers the main tree only.
    auto took = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - start)
                    .count();
    // Handles and roots match by index. A null root gets no item, and handles beyond the end of
    // m_HandleRoots are left out.
    for (int i = 0; i < m_HandleCount && i < static_cast<int>(m_HandleRoots.size()); ++i) {
        Node* node = m_HandleRoots[static_cast<std::size_t>(i)];
        if (!node)
            continue;
        CHandles* h = m_Handles[static_cast<std::size_t>(i)].get();
        TreeItem handleItem = panel.AddItem(
            item,
            StrFormat("%s Tree Root %d", GetStringAt(h->StringOffset()).c_str(), h->TreeOffset()),
            1);
        node->InsertIntoTree(handleItem, panel);
    }
    LogOut() << "Creating 3DO prim Expandable Tree took " << took << " milliseconds " << std::flush;
}

void C3do::OutputTree(std::ostream& out) {
    // The same root is printed once for each MIRP section, so a model without one prints nothing.
    for (int i = 0; i < m_Sections.GetCount(); ++i)
        if (m_Sections.GetAtAs<Section>(i)->Is("MIRP") && m_Root)
            m_Root->DumpTree(out);
}
