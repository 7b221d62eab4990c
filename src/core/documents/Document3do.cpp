#include "documents/Document3do.h"

#include "documents/PointEditor.h"
#include "documents/TableEdits.h"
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
    m_3do->m_TreeItem = m_Panel.AddItem(
        m_Panel.GetRootItem(), StrFormat("3DO File %s", path.c_str()), TreeImage::Object3do);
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

std::unique_ptr<CEdit> CMy3DOEditorDoc::OnInsertPoint() {
    if (!m_3do) {
        ShowMessage("No Object Present");
        return nullptr;
    }
    auto point = std::make_unique<Point3D>(m_3do, m_3do->m_PointCount);
    if (auto xyz = RunPointEditor(*m_3do, point->m_Index, {0, 0, 0})) {
        point->m_X = (*xyz)[0];
        point->m_Y = (*xyz)[1];
        point->m_Z = (*xyz)[2];
    }
    auto edit = std::make_unique<CAddPointEdit>(*m_3do, std::move(point));
    Apply(*edit);
    RebuildFileItems(*m_3do, m_Panel);
    return edit;
}

namespace {

template <class T> std::unique_ptr<T> FourValuesFromEditor() {
    auto record = std::make_unique<T>();
    std::array<double, 4> values{0, 0, 0, 0};
    if (Host().editors->EditPlane(values))
        for (int i = 0; i < 4; ++i)
            record->m_Values[i].m_Value = values[static_cast<std::size_t>(i)];
    return record;
}

} // namespace

std::unique_ptr<CEdit> CMy3DOEditorDoc::OnAddPlane() {
    if (!m_3do) {
        ShowMessage("No Object Present");
        return nullptr;
    }
    auto edit = MakeAddPlaneEdit(*m_3do, FourValuesFromEditor<CPlanes>());
    Apply(*edit);
    RebuildFileItems(*m_3do, m_Panel);
    return edit;
}

std::unique_ptr<CEdit> CMy3DOEditorDoc::OnAddNormal() {
    if (!m_3do) {
        ShowMessage("No Object Present");
        return nullptr;
    }
    auto edit = MakeAddNormalEdit(*m_3do, FourValuesFromEditor<CNormals>());
    Apply(*edit);
    RebuildFileItems(*m_3do, m_Panel);
    return edit;
}
