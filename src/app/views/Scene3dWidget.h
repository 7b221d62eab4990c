#pragma once

#include "view3d/LiveScene.h"
#include "view3d/SceneDraw.h"
#include "view3d/SelectionOutline.h"

#include <QOpenGLFunctions>
#include <QOpenGLWidget>

#include <cstdint>
#include <memory>
#include <vector>

class C3do;
class GlReplay;
struct Change;
class View3doModel;

// The 3D view's drawing surface: one OpenGL context of its own, the scene walked once into a
// recording and replayed with vertex arrays until something it depends on changes. Paints only
// when asked (a change of the document, a command, the mouse), never on a timer.
class Scene3dWidget : public QOpenGLWidget, protected QOpenGLFunctions {
    Q_OBJECT
public:
    Scene3dWidget(View3doModel& model, QWidget* parent = nullptr);
    ~Scene3dWidget() override;

    // After a change to the document the walk may depend on.
    void FileChanged(const Change& change);
    // Frames painted so far; recordings made so far; recordings patched in place so far.
    std::int64_t FrameCount() const { return m_Frames; }
    int RecordCount() const { return m_Scene.RecordCount(); }
    int PatchCount() const { return m_Scene.PatchCount(); }
    const SceneRecording& Recording() const { return m_Scene.Recording(); }
    // False once the context could not be made (the output panel says so).
    bool HasContext() const { return m_ContextOk; }
    // What the tree has selected in this view's file, outlined over the scene (drawn after
    // it, not recorded with it); collected now and again after edits and setting changes.
    void SetSelection(const SelectionTarget& target);
    const SelectionTarget& Selection() const { return m_Selection; }
    const SelectionOutline& Outline();
    // The walk on the immediate device instead of the recording (to compare the two).
    bool m_FastPath = true;

protected:
    void initializeGL() override;
    void paintGL() override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void ReportNoContext();
    // Leaves the fixed-function state the frame expects after QPainter drew labels.
    void ResetPainterState();

    View3doModel& m_Model;
    SceneCaches m_Caches;
    SelectionTarget m_Selection;
    SelectionOutline m_Outline;
    // What m_Outline was collected for: the file, its edits, the view's settings.
    struct OutlineKey {
        SelectionTarget target;
        const C3do* file = nullptr;
        std::int64_t edits = -1;
        std::vector<int> settings;
        bool operator==(const OutlineKey&) const = default;
    } m_OutlineKey;
    LiveScene m_Scene;
    // Every change heard and every frame of a point drag: what the outline follows.
    std::int64_t m_EditCount = 0;
    std::unique_ptr<GlReplay> m_Replay;
    std::int64_t m_Frames = 0;
    bool m_ContextOk = false;
    bool m_Initialized = false;
    bool m_Reported = false;
    bool m_PainterUsed = false;
    bool m_InResize = false;
    bool m_Placing = true; // made or shown, the event loop not yet run since
};
