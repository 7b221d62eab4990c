#include "views/Scene3dWidget.h"

#include "documents/SceneChanges.h"
#include "documents/View3doModel.h"
#include "foundations/Log.h"
#include "model3do/C3do.h"
#include "render/GlDevice3D.h"
#include "render/GlReplay.h"
#include "render/GlSelection.h"
#include "render/QtCanvas2D.h"
#include "view3d/Shading.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QOpenGLContext>
#include <QPainter>
#include <QTimer>

#include <GL/gl.h>

namespace {
QSurfaceFormat ViewFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    // Fixed function and immediate mode: a compatibility context.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    format.setDepthBufferSize(24);
    format.setSamples(4);
    return format;
}
} // namespace

Scene3dWidget::Scene3dWidget(View3doModel& model, QWidget* parent)
    : QOpenGLWidget(parent), m_Model(model) {
    setFormat(ViewFormat());
    setAccessibleName("3D view");
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(64, 64);
    // A window opened into a maximised workspace is painted while it is being shown, before
    // it is placed and sized: the scene waits for the event loop (see showEvent).
    QTimer::singleShot(0, this, [this] {
        m_Placing = false;
        update();
    });
}

Scene3dWidget::~Scene3dWidget() {
    if (m_Initialized && context()) {
        makeCurrent();
        m_Replay.reset(); // its textures belong to this context
        doneCurrent();
    }
}

void Scene3dWidget::FileChanged(const Change& change) {
    ++m_EditCount;
    NoteChange(m_Scene, change);
    update();
}

void Scene3dWidget::SetSelection(const SelectionTarget& target) {
    if (target == m_Selection)
        return;
    m_Selection = target;
    update();
}

const SelectionOutline& Scene3dWidget::Outline() {
    C3do* file = m_Model.File();
    OutlineKey key{m_Selection, file, m_EditCount, m_Model.Settings().Values()};
    if (key == m_OutlineKey)
        return m_Outline;
    m_OutlineKey = std::move(key);
    m_Outline = file && !m_Selection.Empty()
                    ? CollectOutline(*file, m_Selection, m_Model.Settings(), m_Caches)
                    : SelectionOutline();
    return m_Outline;
}

void Scene3dWidget::ReportNoContext() {
    if (m_Reported)
        return;
    m_Reported = true;
    LogErr() << "Cannot Make OpenGL Context" << std::endl;
}

void Scene3dWidget::showEvent(QShowEvent* event) {
    // A window shown into a maximised workspace paints at once, before it is placed and
    // sized: the scene waits for the event loop, which draws it once, at the final size.
    m_Placing = true;
    QOpenGLWidget::showEvent(event);
    QTimer::singleShot(0, this, [this] {
        m_Placing = false;
        update();
        // A context that cannot be made leaves initializeGL uncalled: say so once shown.
        if (!isValid() || !context() || !context()->isValid())
            ReportNoContext();
    });
}

void Scene3dWidget::initializeGL() {
    m_Initialized = true;
    if (!context() || !context()->isValid()) {
        ReportNoContext();
        return;
    }
    initializeOpenGLFunctions();
    m_Replay = std::make_unique<GlReplay>();
    m_Scene.Changed();
    m_ContextOk = true;
}

void Scene3dWidget::resizeEvent(QResizeEvent* event) {
    // The camera works in the widget's own (logical) pixels, as the mouse does.
    m_Model.Resize(width(), height());
    // QOpenGLWidget paints at once on every resize. A window opened, placed and maximised is
    // resized several times before it is ever composed: the scene waits for the event loop,
    // which paints it once, at the final size.
    m_InResize = true;
    QOpenGLWidget::resizeEvent(event);
    m_InResize = false;
    // Asked for here, not by the paint inside the resize: an update asked for while a paint
    // is under way comes back as a second full frame after the first.
    update();
}

void Scene3dWidget::ResetPainterState() {
    glUseProgram(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
    for (GLuint i = 0; i < 8; ++i)
        glDisableVertexAttribArray(i);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void Scene3dWidget::paintGL() {
    if (!m_ContextOk)
        return;
    if (m_PainterUsed) {
        ResetPainterState();
        m_PainterUsed = false;
    }
    if (m_InResize || m_Placing) {
        float r, g, b;
        m_Model.ClearColour(r, g, b);
        glClearColor(r, g, b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    ++m_Frames;
    const qreal ratio = devicePixelRatioF();
    const int w = static_cast<int>(width() * ratio), h = static_cast<int>(height() * ratio);
    m_Model.Resize(width(), height());
    GlResize(w, h);
    float r, g, b;
    m_Model.ClearColour(r, g, b);
    GlBeginFrame(r, g, b);

    C3do* file = m_Model.File();
    const ViewSettings3d& settings = m_Model.Settings();
    const ViewCamera& camera = m_Model.Camera();
    // A point dragged with the middle button moves without an edit until the button is up.
    if (camera.m_MiddleDown && file && file->m_SelectedPoint)
        ++m_EditCount;

    GlDevice3D device(w, h);
    device.m_Style = shading::StyleOf(settings);
    m_Replay->SetStyle(device.m_Style);
    glPushMatrix();
    camera.ApplyView(device);
    if (m_FastPath) {
        if (m_Scene.Update(settings, camera, file, m_Caches))
            m_Replay->Reset();
        m_Replay->Draw(m_Scene.Recording());
    } else {
        SceneContext ctx{device, settings, camera, m_Caches};
        DrawScene(ctx, file);
    }
    {
        SceneContext ctx{device, settings, camera, m_Caches};
        DrawSceneLabels(ctx, file);
    }
    glPopMatrix();
    // Over the finished scene, outside its recording; not over the box a rotation shows.
    if (file && !(camera.m_LeftDown && !settings.fullSceneWhileRotating))
        DrawSelectionOverlay(Outline(), points3d::FileFrame(camera, file->m_Centre),
                             SelectionLookFor(settings), static_cast<float>(ratio));

    if (!device.m_Labels.empty()) {
        // Labels are placed in frame-buffer pixels; the painter works in logical ones.
        QPainter painter(this);
        painter.scale(1 / ratio, 1 / ratio);
        std::vector<std::pair<ScreenPoint, std::string>> labels;
        labels.reserve(device.m_Labels.size());
        for (const auto& l : device.m_Labels)
            labels.push_back({{l.x, l.y}, l.text});
        DrawLabels(painter, labels, settings.LabelColour());
        m_PainterUsed = true;
    }
}

void Scene3dWidget::mousePressEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    const auto mods = event->modifiers();
    if (event->button() == Qt::LeftButton)
        m_Model.LeftButtonDown(p.x(), p.y(), mods & Qt::ShiftModifier, mods & Qt::ControlModifier);
    else if (event->button() == Qt::MiddleButton)
        m_Model.MiddleButtonDown(p.x(), p.y());
    update();
}

void Scene3dWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_Model.LeftButtonUp();
    else if (event->button() == Qt::MiddleButton)
        m_Model.MiddleButtonUp();
    update();
}

void Scene3dWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    m_Model.MouseMove(p.x(), p.y(), event->modifiers() & Qt::ControlModifier);
}

void Scene3dWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        m_Model.LeftDoubleClick();
}

void Scene3dWidget::wheelEvent(QWheelEvent* event) {
    // 120 is one notch of an ordinary wheel; touchpads send fractions of it.
    const double notches = event->angleDelta().y() / 120.0;
    const QPoint p = event->position().toPoint();
    m_Model.Wheel(p.x(), p.y(), notches);
    event->accept();
}

void Scene3dWidget::keyPressEvent(QKeyEvent* event) {
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && event->key() == Qt::Key_Home)
        m_Model.Execute(view3do::FrameAll);
    else if (plain && event->key() == Qt::Key_F)
        m_Model.Execute(view3do::FrameSelection);
    else
        QOpenGLWidget::keyPressEvent(event);
}
