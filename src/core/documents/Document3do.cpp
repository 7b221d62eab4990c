#include "documents/Document3do.h"

#include "foundations/Format.h"
#include "foundations/Host.h"
#include "model3do/C3do.h"

CMy3DOEditorDoc::CMy3DOEditorDoc(ITreePanel& panel, C3do* file) : m_3do(file), m_Panel(panel) {}

CMy3DOEditorDoc::~CMy3DOEditorDoc() {
    if (m_OwnsFile && m_3do) {
        if (m_3do->m_TreeItem)
            m_Panel.DeleteItem(m_3do->m_TreeItem);
        m_3do->m_TreeItem = kNoItem;
    }
}

int CMy3DOEditorDoc::OnOpenDocument(const std::string& path) {
    m_Owned = std::make_unique<C3do>(this);
    m_3do = m_Owned.get();
    m_3do->m_Name = path;
    m_3do->m_Loaded = m_3do->LoadFromPath(path);
    m_OwnsFile = 1;
    m_3do->m_TreeItem =
        m_Panel.AddItem(m_Panel.GetRootItem(), StrFormat("3DO File %s", path.c_str()), 0);
    m_Panel.SetItemObject(m_3do->m_TreeItem, m_3do);
    m_3do->AddToTree(m_3do->m_TreeItem, m_Panel);
    return 1;
}

int CMy3DOEditorDoc::OnSaveDocument(const std::string& path) {
    if (!m_3do) {
        ShowMessage("You Must Save the TrackFile that this 3do object is part of");
        return 0;
    }
    m_3do->Load(1);
    m_3do->SaveAs(&path);
    return 0;
}

void CMy3DOEditorDoc::OnInsertPoint() {
    if (!m_3do) {
        ShowMessage("No Object Present");
        return;
    }
    m_3do->AddPoint(new Point3D(m_3do, 0));
    RebuildFileItems(*m_3do, m_Panel);
}

void CMy3DOEditorDoc::OnAddPlane() {
    if (!m_3do) {
        ShowMessage("No Object Present");
        return;
    }
    m_3do->AddPlane(new CPlanes());
    RebuildFileItems(*m_3do, m_Panel);
}

void CMy3DOEditorDoc::OnAddNormal() {
    if (!m_3do) {
        ShowMessage("No Object Present");
        return;
    }
    m_3do->AddNormal(new CNormals());
    RebuildFileItems(*m_3do, m_Panel);
}

void RebuildFileItems(C3do& file, ITreePanel& panel) {
    TreeItem parent = file.m_TreeItem ? panel.GetParentItem(file.m_TreeItem) : panel.GetRootItem();
    if (file.m_TreeItem)
        panel.DeleteItem(file.m_TreeItem);
    file.m_TreeItem = panel.AddItem(parent, StrFormat("3DO File %s", file.m_Name.c_str()), 0);
    panel.SetItemObject(file.m_TreeItem, &file);
    file.AddToTree(file.m_TreeItem, panel);
}
