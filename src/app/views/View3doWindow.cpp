#include "views/View3doWindow.h"

#include "views/ModelCommands.h"
#include "views/OpenViews.h"
#include "views/PrintView.h"
#include "views/Scene3dWidget.h"

#include "archive/Dat.h"
#include "documents/Commands.h"
#include "documents/WindowTitles.h"
#include "foundations/Paths.h"
#include "model3do/C3do.h"

#include <QImage>
#include <QPainter>
#include <QVBoxLayout>

Editor3doDocument::Editor3doDocument(ITreePanel& panel, const std::string& path)
    : m_Doc(panel), m_Path(path) {
    m_Doc.OnOpenDocument(path);
    AddUndoCommands();
}

Editor3doDocument::Editor3doDocument(ITreePanel& panel) : m_Doc(panel) {
    AddUndoCommands();
}

std::unique_ptr<Editor3doDocument> Editor3doDocument::Restore(ITreePanel& panel,
                                                              const RecoveryCopy& copy) {
    std::unique_ptr<Editor3doDocument> document(new Editor3doDocument(panel));
    // The frame says so when it cannot.
    if (!Restore3do(document->m_Doc, panel, copy))
        return nullptr;
    document->m_Path = copy.originalPath;
    return document;
}

Editor3doDocument::~Editor3doDocument() {
    if (OwnsFile())
        ViewFileClosing(*m_Doc.m_3do);
}

bool Editor3doDocument::WriteRecoveryCopy(RecoveryStore& store) {
    return !OwnsFile() || store.Write3do(*m_Doc.m_3do, m_Path);
}

Editor3doDocument::Editor3doDocument(ITreePanel& panel, C3do& member)
    : m_Doc(panel, &member), m_Member(&member) {
    m_Path = member.m_Name;
    AddUndoCommands();
}

void Editor3doDocument::AddUndoCommands() {
    CommandHandlers& c = Commands();
    QUndoStack& stack = m_History.Stack();
    c.Add(cmd::Undo, [&stack] { stack.undo(); }, [&stack] {
        return CommandState{stack.canUndo(), false,
                            StepMenuText(cmd::Undo, stack.undoText().toStdString())};
    });
    c.Add(cmd::Redo, [&stack] { stack.redo(); }, [&stack] {
        return CommandState{stack.canRedo(), false,
                            StepMenuText(cmd::Redo, stack.redoText().toStdString())};
    });
}

void Editor3doDocument::Detach() {
    if (!m_Member)
        return;
    if (m_Member->m_Document == &m_Doc)
        m_Member->m_Document = nullptr;
    if (m_Member->m_EditHost == &m_Doc)
        m_Member->m_EditHost = nullptr;
    m_Doc.m_3do = nullptr;
    m_Member = nullptr;
    m_Detached = true;
    // Its edits point into the member that is going away.
    m_History.Stack().clear();
}

std::string Editor3doDocument::Title() const {
    if (m_Member) {
        auto* dat = dynamic_cast<const CDat*>(m_Member->m_Dat);
        return MemberWindowTitle(dat ? FileWindowTitle(dat->OpenedPath()) : std::string(),
                                 m_Path);
    }
    if (m_Detached)
        return m_Path;
    return FileWindowTitle(m_Path);
}

bool Editor3doDocument::IsModified() const {
    // A track's member is saved with its track, which asks.
    // A restored file stays modified until saved: undo gives back the flag the copy set.
    return OwnsFile() && m_Doc.m_3do->m_Modified;
}

bool Editor3doDocument::Save() {
    if (m_Member || m_Detached || !m_Doc.m_3do)
        return true;
    return SaveAs(m_Path);
}

std::string Editor3doDocument::SaveAsFilter() const {
    return m_Member || m_Detached ? std::string() : "Ravola Object Files (*.3do)|*.3do|";
}

bool Editor3doDocument::SaveAs(const std::string& path) {
    if (m_Member || m_Detached || !m_Doc.m_3do)
        return false;
    // Whether it wrote, not whether it is modified: an unmodified file may fail to save too.
    const std::uint32_t saves = m_Doc.m_3do->m_Saves;
    m_Doc.OnSaveDocument(path);
    if (m_Doc.m_3do->m_Saves == saves)
        return false;
    m_History.Stack().setClean();
    m_Path = path;
    return true;
}

View3doWindow::View3doWindow(Editor3doDocument& document, IProfile& profile, QWidget* parent)
    : DocumentView(document, DocumentType::Object3do, parent), m_Doc3do(document),
      m_Model(document.Model(), profile) {
    setAccessibleName("3DO window");
    m_Scene = new Scene3dWidget(m_Model, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_Scene);
    resize(640, 480);

    m_Model.m_Invalidate = [this] { m_Scene->update(); };
    m_Subscription = document.Model().Changed().Subscribe([this](const Change&) {
        m_Scene->FileChanged();
    });
    m_Model.OnInitialUpdate();

    // The elevations and vertex normals stay without a handler and show disabled.
    AddModelCommands(Commands(), m_Model);
    AddPrintCommands(*this, [this](QPrinter& printer) { return Print(printer); });
}

bool View3doWindow::Print(QPrinter& printer) {
    // Rendered before the printer's painter begins: a preview paints from inside its dialog.
    const QImage frame = m_Scene->grabFramebuffer();
    return PrintPage(printer, [&](QPainter& painter, const QRect& page) {
        PaintImageOnPage(painter, page, frame);
    });
}

View3doWindow::~View3doWindow() {
    m_Doc3do.Model().Changed().Unsubscribe(m_Subscription);
    m_Model.OnDestroy();
}
