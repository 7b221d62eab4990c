#pragma once

#include "DocumentFrame.h"
#include "documents/Document3do.h"
#include "documents/View3doModel.h"
#include "UndoHistory.h"

#include <QItemSelectionModel>
#include <QPointer>

#include <functional>
#include <memory>

class C3do;
class IProfile;
class Node;
class QPrinter;
class Scene3dWidget;

// A lone .3do file open in the editor: the file, its document and its own history. (A track's
// member is shown through the track's document, which holds it and its history.)
class Editor3doDocument : public EditorDocument {
public:
    // Listed in the tree of `tree`, which hears of its changes.
    Editor3doDocument(ITreeHost& tree, const std::string& path);
    // After a crash: the original file with the copy's content, modified, under the original
    // path; null (after a message) when the copy cannot be read.
    static std::unique_ptr<Editor3doDocument> Restore(ITreeHost& tree, const RecoveryCopy& copy);
    ~Editor3doDocument() override;

    std::string Title() const override;
    std::string Path() const override { return m_Path; }
    bool IsModified() const override;
    bool Save() override;
    std::string SaveAsFilter() const override;
    bool SaveAs(const std::string& path) override;
    bool WriteRecoveryCopy(RecoveryStore& store) override;
    QUndoStack* History() override { return &m_History.Stack(); }
    CMy3DOEditorDoc* ModelOf(C3do& file) override;

    CMy3DOEditorDoc& Model() { return m_Doc; }
    QUndoStack& UndoStack() { return m_History.Stack(); }

    // Whether the file given to open could be read (it has said why not).
    bool Opened() const { return m_Opened; }

private:
    explicit Editor3doDocument(ITreeHost& tree);
    bool OwnsFile() const { return m_Doc.m_3do != nullptr; }

    ITreeHost& m_Tree;
    CMy3DOEditorDoc m_Doc;
    // The edits of its windows and of the tree (point drags, Replace X's, the viewpoint).
    UndoHistory m_History{m_Doc};
    std::string m_Path;
    Subscription m_ToTree;
    bool m_Opened = true;
};

// The window of a 3DO document: its own settings and camera (View3doModel), one GL surface.
class View3doWindow : public DocumentView {
    Q_OBJECT
public:
    // A window on `model`, a file of `document` (a lone file's own, or a track's member).
    View3doWindow(EditorDocument& document, CMy3DOEditorDoc& model, IProfile& profile,
                  QWidget* parent = nullptr);
    ~View3doWindow() override;
    std::string Title() const override;
    DocumentView* NewWindow() override;

    View3doModel& Model() { return m_Model; }
    Scene3dWidget& Scene() const { return *m_Scene; }
    QSize sizeHint() const override { return {720, 520}; }
    // The frame as the view shows it, scaled to the page.
    bool Print(QPrinter& printer);
    // Shows a picked point's or polygon's row in the frame's tree, selected.
    void RevealPoint(int index);
    void RevealNode(Node& node);
    // Outlines what the frame's tree has selected, when it is this file's, and says what it is
    // in the status bar.
    void FollowTree();

protected:
    void showEvent(QShowEvent* event) override;

private:
    CMy3DOEditorDoc& m_Doc3do;
    IProfile& m_Profile;
    View3doModel m_Model;
    Scene3dWidget* m_Scene;
    Subscription m_Changes;
    // The tree's selection model this window follows (the frame's, once it is in one).
    QPointer<QItemSelectionModel> m_TreeSelection;
};
