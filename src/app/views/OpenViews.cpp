#include "views/OpenViews.h"

#include "MainWindow.h"
#include "views/ImageDialogs.h"
#include "views/LpWindow.h"
#include "views/View3doWindow.h"

#include "foundations/Host.h"
#include "foundations/Log.h"
#include "foundations/MemoryTreePanel.h"
#include "images/Mip.h"
#include "model3do/C3do.h"

#include <QObject>
#include <QPointer>

namespace {
ITreePanel* g_Panel = nullptr;
std::function<void(const C3do&)> g_FileClosing;

ITreePanel& Panel() {
    static MemoryTreePanel own;
    return g_Panel ? *g_Panel : own;
}

class Object3doProvider : public DocumentTypeProvider {
public:
    explicit Object3doProvider(MainWindow& frame) : m_Frame(frame) {}
    std::unique_ptr<EditorDocument> Open(const std::string& path) override {
        return Told(std::make_unique<Editor3doDocument>(Panel(), path));
    }
    std::unique_ptr<EditorDocument> Restore(const RecoveryCopy& copy) override {
        if (copy.kind != RecoveryKind::Model3do)
            return nullptr;
        return Told(Editor3doDocument::Restore(Panel(), copy));
    }
    static std::unique_ptr<Editor3doDocument> Told(std::unique_ptr<Editor3doDocument> doc) {
        if (doc)
            doc->m_FileClosing = [](const C3do& file) { ViewFileClosing(file); };
        return doc;
    }
    DocumentView* CreateView(EditorDocument& document) override {
        auto* doc = dynamic_cast<Editor3doDocument*>(&document);
        return doc ? new View3doWindow(*doc, doc->Model(), m_Frame.Profile()) : nullptr;
    }

private:
    MainWindow& m_Frame;
};

class AiLineProvider : public DocumentTypeProvider {
public:
    std::unique_ptr<EditorDocument> Open(const std::string& path) override {
        return std::make_unique<EditorLpDocument>(Panel(), path);
    }
    DocumentView* CreateView(EditorDocument& document) override {
        auto* doc = dynamic_cast<EditorLpDocument*>(&document);
        return doc ? new LpWindow(*doc) : nullptr;
    }
};

// What the model opens when an object is explored; installed for the frame's life. The
// record editors are the ones installed before (the track windows'), when there are any.
class ViewEditors : public QObject, public IEditors {
public:
    explicit ViewEditors(MainWindow& frame) : QObject(&frame), m_Frame(&frame) {
        m_Previous = Host().editors;
        Host().editors = this;
    }
    ~ViewEditors() override {
        // What was installed before may be gone with the frame: back to the default.
        if (Host().editors == this)
            Host().editors = DefaultHost().editors;
    }
    bool EditCamera(CameraRecord& values, bool carCamera) override {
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
    void ShowImage(CMip& image) override { ShowImagePreview(m_Frame, image); }
    void Open3doView(C3do& file) override {
        if (m_Frame)
            Open3doWindow(*m_Frame, file);
    }

private:
    QPointer<MainWindow> m_Frame;
    IEditors* m_Previous = nullptr;
};
} // namespace

void RegisterViewDocumentTypes(MainWindow& frame) {
    frame.RegisterDocumentType(DocumentType::Object3do, std::make_unique<Object3doProvider>(frame));
    frame.RegisterDocumentType(DocumentType::AiLine, std::make_unique<AiLineProvider>());
    new ViewEditors(frame);
}

void SetViewTreePanel(ITreePanel* panel) {
    g_Panel = panel;
}

void SetViewFileClosing(std::function<void(const C3do&)> closing) {
    g_FileClosing = std::move(closing);
}

void ViewFileClosing(const C3do& file) {
    if (g_FileClosing)
        g_FileClosing(file);
}

DocumentView* Open3doWindow(MainWindow& frame, C3do& file) {
    for (EditorDocument* doc : frame.Documents())
        if (CMy3DOEditorDoc* model = doc->ModelOf(file))
            return frame.ShowView(new View3doWindow(*doc, *model, frame.Profile()));
    LogErr() << "Cannot show " << file.m_Name << ": no open document holds it" << std::endl;
    return nullptr;
}

DocumentView* OpenLpCharts(MainWindow& frame, EditorDocument& document, const CLpSet& lines) {
    return frame.ShowView(new LpWindow(document, lines));
}

void ShowMipList(QWidget* parent, IMemberLookup* archive) {
    MipListDialog dialog(archive, parent);
    dialog.exec();
}

void ShowImagePreview(QWidget* parent, CMip& image) {
    MipPreviewDialog dialog(image.m_Image, parent);
    dialog.exec();
}
