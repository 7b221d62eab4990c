#pragma once

#include "Documents.h"
#include "documents/Document3do.h"
#include "documents/View3doModel.h"
#include "track/UndoHistory.h"

#include <memory>

class C3do;
class IProfile;
class QPrinter;
class Scene3dWidget;

// A 3DO document in the editor: a lone .3do file it owns, or a member of a track it shows.
class Editor3doDocument : public EditorDocument {
public:
    // A lone file, read from `path`.
    Editor3doDocument(ITreePanel& panel, const std::string& path);
    // A member explored from a track; the track's archive keeps the file.
    Editor3doDocument(ITreePanel& panel, C3do& member);
    // After a crash: the original file with the copy's content, modified, under the original
    // path; null (after a message) when the copy cannot be read.
    static std::unique_ptr<Editor3doDocument> Restore(ITreePanel& panel, const RecoveryCopy& copy);
    ~Editor3doDocument() override;

    std::string Title() const override;
    std::string Path() const override { return m_Path; }
    bool IsModified() const override;
    bool Save() override;
    std::string SaveAsFilter() const override;
    bool SaveAs(const std::string& path) override;
    // Only a lone file: a track's member is in the track's copy.
    bool WriteRecoveryCopy(RecoveryStore& store) override;

    CMy3DOEditorDoc& Model() { return m_Doc; }
    QUndoStack& UndoStack() { return m_History.Stack(); }
    // Null for a lone file.
    C3do* Member() const { return m_Member; }
    // The member is going away with its track: the windows show nothing from now on.
    void Detach();

private:
    explicit Editor3doDocument(ITreePanel& panel);
    bool OwnsFile() const { return !m_Member && !m_Detached && m_Doc.m_3do; }
    void AddUndoCommands();

    CMy3DOEditorDoc m_Doc;
    // Its own undo stack: the edits of its windows (point drags, Replace X's, the viewpoint).
    UndoHistory m_History{m_Doc};
    std::string m_Path;
    C3do* m_Member = nullptr;
    bool m_Detached = false;
};

// The window of a 3DO document: its own settings and camera (View3doModel), one GL surface.
class View3doWindow : public DocumentView {
    Q_OBJECT
public:
    View3doWindow(Editor3doDocument& document, IProfile& profile, QWidget* parent = nullptr);
    ~View3doWindow() override;

    View3doModel& Model() { return m_Model; }
    Scene3dWidget& Scene() const { return *m_Scene; }
    QSize sizeHint() const override { return {720, 520}; }
    // The frame as the view shows it, scaled to the page.
    bool Print(QPrinter& printer);

private:
    Editor3doDocument& m_Doc3do;
    View3doModel m_Model;
    Scene3dWidget* m_Scene;
    int m_Subscription = 0;
};
