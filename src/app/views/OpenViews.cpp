/*
 * Connects the 3DO, AI-line and image windows to the frame and to the host. A provider for each of
 * the two document types turns a path into a document and a document into a window. ViewEditors
 * takes the host's editor slot: requests to show a model or an image end in the functions at the
 * bottom, while record and value edits pass to the editors installed before it. The providers keep
 * a reference to the frame, so it must outlive them.
 */
#include "views/OpenViews.h"

#include "DocumentFrame.h"
#include "views/ImageDialogs.h"
#include "views/LpWindow.h"
#include "views/View3doWindow.h"

#include "foundations/Host.h"
#include "foundations/Log.h"
#include "documents/Commands.h"
#include "images/Mip.h"
#include "model3do/C3do.h"

#include <QObject>
#include <QPointer>

namespace {

class Object3doProvider : public DocumentTypeProvider {
public:
    explicit Object3doProvider(IDocumentFrame& frame) : m_Frame(frame) {}
    std::unique_ptr<EditorDocument> Open(const std::string& path) override {
        // A document that failed to read is destroyed here, so the caller gets either an opened
        // document or null.
        auto document = std::make_unique<Editor3doDocument>(m_Frame.Tree(), path);
        // It has said why.
        return document->Opened() ? std::move(document) : nullptr;
    }
    std::unique_ptr<EditorDocument> Restore(const RecoveryCopy& copy) override {
        if (copy.kind != RecoveryKind::Model3do)
            return nullptr;
        return Editor3doDocument::Restore(m_Frame.Tree(), copy);
    }
    DocumentView* CreateView(EditorDocument& document) override {
        auto* doc = dynamic_cast<Editor3doDocument*>(&document);
        return doc ? new View3doWindow(*doc, doc->Model(), m_Frame.Profile()) : nullptr;
    }

private:
    IDocumentFrame& m_Frame;
};

class AiLineProvider : public DocumentTypeProvider {
public:
    explicit AiLineProvider(IDocumentFrame& frame) : m_Frame(frame) {}
    std::unique_ptr<EditorDocument> Open(const std::string& path) override {
        return std::make_unique<EditorLpDocument>(m_Frame.Tree().Panel(), path);
    }
    // A lone line's chart, or the chart of a document's line set (a track's "LP Charts").
    DocumentView* CreateView(EditorDocument& document) override {
        // The lone line is tried first; another document is asked for its line set, and null means
        // it has none to chart. The window keeps a reference to the set, which must outlive it.
        if (auto* doc = dynamic_cast<EditorLpDocument*>(&document))
            return new LpWindow(*doc);
        const CLpSet* lines = document.LineSet();
        return lines ? new LpWindow(document, *lines) : nullptr;
    }

private:
    IDocumentFrame& m_Frame;
};

// What the model opens when an object is explored; installed for the frame's life. The
// record editors are the ones installed before (the track windows'), when there are any.
class ViewEditors : public QObject, public IEditors {
public:
    // The frame's widget is the QObject parent, so Qt deletes this object with it.
    explicit ViewEditors(IDocumentFrame& frame)
        : QObject(frame.Widget()), m_Frame(&frame), m_Alive(frame.Widget()) {
        // Saved before the slot is overwritten; the other way round, m_Previous would be this
        // object and each forwarded edit would call itself without end.
        m_Previous = Host().editors;
        Host().editors = this;
    }
    ~ViewEditors() override {
        // What was installed before may be gone with the frame: back to the default.
        if (Host().editors == this)
            Host().editors = DefaultHost().editors;
    }
    bool EditCamera(CameraRecord& values, bool carCamera) override {
        // With no earlier editors this gives false and leaves the values untouched; the other
        // forwarders answer false or nullopt in the same way.
        return m_Previous && m_Previous->EditCamera(values, carCamera);
    }
    bool EditTrackRecord(Observer& record) override {
        return m_Previous && m_Previous->EditTrackRecord(record);
    }
    std::optional<std::string> EditImageName(const std::string& current) override {
        return m_Previous ? m_Previous->EditImageName(current) : std::nullopt;
    }
    // The table-record editors and the new-node list are the dialogs' too.
    bool EditPlane(std::array<double, 4>& values) override {
        return m_Previous && m_Previous->EditPlane(values);
    }
    bool EditHandle(std::int32_t& stringOffset, std::int32_t& treeOffset) override {
        return m_Previous && m_Previous->EditHandle(stringOffset, treeOffset);
    }
    bool EditValue(std::int32_t& value) override { return m_Previous && m_Previous->EditValue(value); }
    std::optional<std::int32_t> ChooseFromList(const std::vector<ListChoice>& lines) override {
        return m_Previous ? m_Previous->ChooseFromList(lines) : std::nullopt;
    }
    void ShowImage(CMip& image) override { ShowImagePreview(m_Alive, image); }
    void Open3doView(C3do& file) override {
        if (m_Alive)
            Open3doWindow(*m_Frame, file);
    }

private:
    IDocumentFrame* m_Frame;
    // Turns null when the frame's widget is destroyed. m_Frame is a plain pointer and cannot tell,
    // so Open3doView tests this one before using it.
    QPointer<QWidget> m_Alive;
    IEditors* m_Previous = nullptr;
};
} // namespace

void RegisterViewDocumentTypes(IDocumentFrame& frame) {
    frame.RegisterDocumentType(DocumentType::Object3do, std::make_unique<Object3doProvider>(frame));
    frame.RegisterDocumentType(DocumentType::AiLine, std::make_unique<AiLineProvider>(frame));
    // The mips of the active window's track.
    frame.FrameCommands().Add(cmd::MipList, [&frame] {
        if (EditorDocument* doc = frame.ActiveDocument())
            ShowMipList(frame.Widget(), doc->Archive());
    }, [&frame] {
        // Looked up on every query, since the active document changes; without one, or without an
        // archive, the command is disabled.
        EditorDocument* doc = frame.ActiveDocument();
        return CommandState{doc && doc->Archive(), false};
    });
    // The constructor installs it and its parent deletes it, so no pointer is kept.
    new ViewEditors(frame);
}

DocumentView* Open3doWindow(IDocumentFrame& frame, C3do& file) {
    // The first document that recognises the file supplies both the window's document and its
    // model, so a member of a larger document is edited through that document.
    for (EditorDocument* doc : frame.Documents())
        if (CMy3DOEditorDoc* model = doc->ModelOf(file))
            return frame.ShowView(new View3doWindow(*doc, *model, frame.Profile()));
    LogErr() << "Cannot show " << file.m_Name << ": no open document holds it" << std::endl;
    return nullptr;
}

void ShowMipList(QWidget* parent, IMemberLookup* archive) {
    // exec returns only when the dialog closes, so it can live on the stack and the archive is
    // needed just for this call.
    MipListDialog dialog(archive, parent);
    dialog.exec();
}

void ShowImagePreview(QWidget* parent, CMip& image) {
    MipPreviewDialog dialog(image.m_Image, parent);
    dialog.exec();
}
