/*
 * Holds the document of a lone 3DO file and the window that shows a 3DO model, whether a lone file
 * or a member of another document. Edits are announced by the model's Changed() signal, which the
 * document passes to the tree and each window passes to its scene. Selection runs both ways: a
 * pick in the scene reveals a tree row, and a change of the current row is outlined in the scene.
 * The window finds its frame through window() at each use, so these links do nothing while it is
 * outside one.
 */
#include "views/View3doWindow.h"

#include "DocumentFrame.h"

#include "ModelCommands.h"
#include "PrintView.h"
#include "views/Scene3dWidget.h"

#include "ExportCommand.h"
#include "archive/Dat.h"
#include "documents/Commands.h"
#include "documents/FileItems.h"
#include "documents/WindowTitles.h"
#include "foundations/Paths.h"
#include "model3do/C3do.h"
#include "view3d/SelectionOutline.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTreeView>
#include <QVBoxLayout>

// The delegated constructor connects the tree first, so changes announced during the read already
// reach it.
Editor3doDocument::Editor3doDocument(ITreeHost& tree, const std::string& path)
    : Editor3doDocument(tree) {
    m_Path = path;
    m_Opened = m_Doc.OnOpenDocument(path) != 0;
}

Editor3doDocument::Editor3doDocument(ITreeHost& tree) : m_Tree(tree), m_Doc(tree.Panel()) {
    // The tree is captured by reference and must outlive this connection.
    m_ToTree = m_Doc.Changed().Connect([&tree](const Change& change) { tree.FileChanged(change); });
}

std::unique_ptr<Editor3doDocument> Editor3doDocument::Restore(ITreeHost& tree,
                                                              const RecoveryCopy& copy) {
    std::unique_ptr<Editor3doDocument> document(new Editor3doDocument(tree));
    // The frame says so when it cannot.
    if (!Restore3do(document->m_Doc, tree.Panel(), copy))
        return nullptr;
    // Saving the restored document therefore writes to the original path, not to the recovery
    // copy.
    document->m_Path = copy.originalPath;
    return document;
}

Editor3doDocument::~Editor3doDocument() {
    // Told in the destructor's body, while m_Doc and its file still exist; the members are
    // destroyed only afterwards.
    if (OwnsFile())
        m_Tree.FileClosing(*m_Doc.m_3do);
}

CMy3DOEditorDoc* Editor3doDocument::ModelOf(C3do& file) {
    // Compared by address, so two loads of the same file stay distinct. With no file loaded
    // nothing matches, as a reference has no null address.
    return &file == m_Doc.m_3do ? &m_Doc : nullptr;
}

bool Editor3doDocument::WriteRecoveryCopy(RecoveryStore& store) {
    // Having no file of its own counts as success; otherwise the store's result is returned.
    return !OwnsFile() || store.Write3do(*m_Doc.m_3do, m_Path);
}

std::string Editor3doDocument::Title() const {
    return m_Doc.m_ReadLosses ? FileWindowTitle(m_Path) + " (read with losses)"
                              : FileWindowTitle(m_Path);
}

bool Editor3doDocument::IsModified() const {
    // A restored file stays modified until saved: undo gives back the flag the copy set.
    return OwnsFile() && m_Doc.m_3do->m_Modified;
}

bool Editor3doDocument::Save() {
    // With nothing loaded there is nothing to lose, so this succeeds, whereas SaveAs reports false
    // because it wrote nothing.
    if (!m_Doc.m_3do)
        return true;
    return SaveAs(m_Path);
}

std::string Editor3doDocument::SaveAsFilter() const {
    return "Ravola Object Files (*.3do)|*.3do|";
}

bool Editor3doDocument::SaveAs(const std::string& path) {
    if (!m_Doc.m_3do)
        return false;
    // Whether it wrote, not whether it is modified: an unmodified file may fail to save too.
    const std::uint32_t saves = m_Doc.m_3do->m_Saves;
    m_Doc.OnSaveDocument(path);
    // If the counter was 3 and is still 3 after the call, nothing was written: the old path and
    // the undo stack's clean mark both stay as they were.
    if (m_Doc.m_3do->m_Saves == saves)
        return false;
    m_History.Stack().setClean();
    m_Path = path;
    return true;
}

namespace {
// The desktop's colour for content areas, as a colour word (bits 0-7 red).
int DesktopBackground() {
    const QColor c = QGuiApplication::palette().color(QPalette::Base);
    // For example red 255, green 128, blue 0 gives 255 + 32768 + 0 = 33023.
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}
} // namespace

View3doWindow::View3doWindow(EditorDocument& document, CMy3DOEditorDoc& model,
                             IProfile& profile, QWidget* parent)
    : DocumentView(document, DocumentType::Object3do, parent), m_Doc3do(model),
      m_Profile(profile), m_Model(model, profile, View3doModel::EditorDefaults(DesktopBackground())) {
    setAccessibleName("3DO window");
    m_Scene = new Scene3dWidget(m_Model, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_Scene);
    resize(640, 480);

    // The callbacks are set before OnInitialUpdate below, so a call made from there finds them in
    // place.
    m_Model.m_StatusText = [this](const std::string& text) {
        if (auto* frame = dynamic_cast<IDocumentFrame*>(window()))
            frame->SetStatusText(QString::fromStdString(text));
    };
    m_Model.m_PointPicked = [this](int index) { RevealPoint(index); };
    m_Model.m_PolygonPicked = [this](Node* polygon) { RevealNode(*polygon); };
    m_Model.m_Invalidate = [this] { m_Scene->update(); };
    m_Model.m_SelectionBox = [this]() -> std::optional<points3d::Bounds> {
        // Outline() collects again when the selection, the edits or the settings have changed, so
        // the box matches what is drawn; an empty outline gives no box.
        const SelectionOutline& outline = m_Scene->Outline();
        return outline.Empty() ? std::nullopt : std::optional(outline.bounds);
    };
    m_Changes = model.Changed().Connect([this](const Change& change) { m_Scene->FileChanged(change); });
    m_Model.OnInitialUpdate();
    m_Model.EnableNavigation();
    m_Model.FrameUntilMoved();

    // Vertex normals stay without a handler and show disabled.
    AddModelCommands(Commands(), m_Model);
    // The 3DO document's table inserts, on the file this window shows.
    auto hasFile = [this] { return CommandState{m_Doc3do.m_3do != nullptr, false}; };
    // The inserts go to the document's model, not the view's, so other windows on the same file
    // hear of them through Changed().
    Commands().Add(cmd::NewPoint, [this] { m_Doc3do.OnInsertPoint(); }, hasFile);
    Commands().Add(cmd::NewPlane, [this] { m_Doc3do.OnAddPlane(); }, hasFile);
    Commands().Add(cmd::NewNormal, [this] { m_Doc3do.OnAddNormal(); }, hasFile);
    Commands().Add(cmd::NewString, [this] { m_Doc3do.OnAddString(); }, hasFile);
    Commands().Add(
        cmd::ExportModel,
        [this] {
            if (C3do* file = m_Model.File())
                bridge::RunExportModelCommand(*file, m_Model.Settings());
        },
        [this] { return CommandState{m_Model.File() != nullptr}; });
    AddPrintCommands(*this, [this](QPrinter& printer) { return Print(printer); });
}

void View3doWindow::RevealPoint(int index) {
    auto* frame = dynamic_cast<IDocumentFrame*>(window());
    if (!frame || !m_Doc3do.m_3do)
        return;
    ITreePanel& panel = frame->Tree().Panel();
    // A point without a tree row is skipped. When Reveal changes the current row, FollowTree then
    // outlines the point.
    if (TreeItem item = PointItem(*m_Doc3do.m_3do, panel, index))
        panel.Reveal(item);
}

void View3doWindow::showEvent(QShowEvent* event) {
    DocumentView::showEvent(event);
    auto* frame = dynamic_cast<IDocumentFrame*>(window());
    QTreeView* tree = frame ? frame->TreeWidget() : nullptr;
    QItemSelectionModel* selection = tree ? tree->selectionModel() : nullptr;
    // Showing the window again with the same tree stops here; otherwise each show would add
    // another connection and FollowTree would run several times per change.
    if (!selection || selection == m_TreeSelection)
        return;
    // In a different frame, the old tree must no longer steer this window.
    if (m_TreeSelection)
        disconnect(m_TreeSelection, nullptr, this, nullptr);
    m_TreeSelection = selection;
    connect(selection, &QItemSelectionModel::currentChanged, this, [this] { FollowTree(); });
    // Catches up with the row that was already current before the connection was made.
    FollowTree();
}

void View3doWindow::FollowTree() {
    auto* frame = dynamic_cast<IDocumentFrame*>(window());
    C3do* file = m_Doc3do.m_3do;
    if (!frame || !file)
        return;
    ITreePanel& panel = frame->Tree().Panel();
    const TreeItem item = panel.GetSelectedItem();
    const SelectionTarget target = TargetOf(item ? panel.GetItemObject(item) : nullptr, *file);
    // Set before the status text is built, because Outline() below collects for the scene's
    // current selection and would otherwise describe the previous one.
    m_Scene->SetSelection(target);
    // A row of another file leaves the status to whoever wrote it.
    if (!target.Empty())
        frame->SetStatusText(QString::fromStdString(
            SelectionStatusText(*file, target, m_Scene->Outline())));
}

void View3doWindow::RevealNode(Node& node) {
    auto* frame = dynamic_cast<IDocumentFrame*>(window());
    if (!frame || !m_Doc3do.m_3do)
        return;
    ITreePanel& panel = frame->Tree().Panel();
    if (TreeItem item = NodeItem(*m_Doc3do.m_3do, panel, node))
        panel.Reveal(item);
}

bool View3doWindow::Print(QPrinter& printer) {
    // Rendered before the printer's painter begins: a preview paints from inside its dialog.
    const QImage frame = m_Scene->grabFramebuffer();
    return PrintPage(printer, [&](QPainter& painter, const QRect& page) {
        PaintImageOnPage(painter, page, frame);
    });
}

View3doWindow::~View3doWindow() {
    // Called while the scene widget and the callbacks into it still exist; members and child
    // widgets go after this body.
    m_Model.OnDestroy();
}

std::string View3doWindow::Title() const {
    // A track's member after its track, a lone file by its document.
    const C3do* file = m_Doc3do.m_3do;
    // m_Dat marks a member of an archive, which is titled by its document and its own name.
    if (file && file->m_Dat)
        return MemberWindowTitle(Document().Title(), file->m_Name);
    return Document().Title();
}

DocumentView* View3doWindow::NewWindow() {
    // The new window shares the document and its model, so edits show in both, but it has its own
    // View3doModel and with it its own camera.
    return new View3doWindow(Document(), m_Doc3do, m_Profile);
}
