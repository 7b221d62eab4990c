#pragma once

#include "Documents.h"
#include "DocumentFrame.h"
#include "documents/Document3do.h"
#include "foundations/MemoryTreePanel.h"
#include "model3do/C3do.h"
#include "UndoHistory.h"

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <utility>

// A document type that opens any file as an empty document, for the frame's tests.
class FakeDocument : public EditorDocument {
public:
    explicit FakeDocument(std::string path) : m_Path(std::move(path)) {}
    std::string Title() const override { return std::filesystem::path(m_Path).filename().string(); }
    std::string Path() const override { return m_Path; }
    bool IsModified() const override { return modified; }
    bool Save() override {
        if (reloadOnSave)
            return false;
        ++saves;
        if (savesSeen)
            ++*savesSeen;
        modified = false;
        return true;
    }
    bool TakeReloadRequest() override { return std::exchange(reloadOnSave, false); }
    bool modified = false;
    // The save refused, the user chose to reload the file from disk.
    bool reloadOnSave = false;
    int saves = 0;
    // A count the test keeps, for saves it checks after the document is gone.
    int* savesSeen = nullptr;

private:
    std::string m_Path;
};

class FakeProvider : public DocumentTypeProvider {
public:
    explicit FakeProvider(DocumentType type) : m_Type(type) {}
    std::unique_ptr<EditorDocument> Open(const std::string& path) override {
        return std::make_unique<FakeDocument>(path);
    }
    DocumentView* CreateView(EditorDocument& document) override {
        auto* view = new DocumentView(document, m_Type);
        view->setAccessibleName("Test view");
        view->resize(300, 200);
        return view;
    }

private:
    DocumentType m_Type;
};

inline QString TouchFile(const QTemporaryDir& dir, const QString& name) {
    QString path = dir.filePath(name);
    // The temporary stream closes at the end of the statement, so the file is complete before its
    // path is returned.
    std::ofstream(path.toStdString()) << "x";
    return path;
}

// A document holding a 3DO file the test made, as a track holds its members: its windows edit
// through this document's history.
class HeldFile : public EditorDocument {
public:
    HeldFile(ITreePanel& panel, C3do& file) : m_Model(panel, &file) {}
    std::string Title() const override { return "held.3do"; }
    std::string Path() const override { return "held.3do"; }
    bool IsModified() const override { return !m_History.Stack().isClean(); }
    bool Save() override { return true; }
    QUndoStack* History() override { return &m_History.Stack(); }
    CMy3DOEditorDoc* ModelOf(C3do& file) override { return &file == m_Model.m_3do ? &m_Model : nullptr; }
    CMy3DOEditorDoc& Model() { return m_Model; }

private:
    CMy3DOEditorDoc m_Model;
    UndoHistory m_History{m_Model};
};

// A tree host without a window: the items in memory, the changes and closings counted.
class MemoryTreeHost : public ITreeHost {
public:
    ITreePanel& Panel() override { return panel; }
    void FileChanged(const Change&) override { ++changes; }
    void FileClosing(const CRavolaFile&) override { ++closings; }
    MemoryTreePanel panel;
    int changes = 0;
    int closings = 0;
};
