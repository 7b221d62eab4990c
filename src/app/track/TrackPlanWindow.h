#pragma once

#include "Documents.h"
#include "documents/Change.h"
#include "documents/TrackPlanView.h"

#include <QAbstractScrollArea>

class QPainter;
class QPrinter;
class TrackDocument;

// The drawing of DatView: a scroll area painting the core's plan view through QPainter.
class TrackPlanArea : public QAbstractScrollArea {
    Q_OBJECT
public:
    TrackPlanArea(TrackPlanView& plan, QWidget* parent);
    // The scroll range is a square of this many pixels.
    void SetScrollSize(int size);
    // What the view shows, drawn on any painter: in the window's colours on the screen, as for
    // white paper on a printer or a preview.
    enum class Surface { Window, Paper };
    void Render(QPainter& painter, Surface surface);
    // Client position to view position: plus the scroll position.
    QPoint ViewPosition(const QPoint& client) const;

    std::function<void(const QString&)> m_StatusText;
    std::function<void(QPoint)> m_DoubleClicked;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void UpdateScrollBars();
    // The whole track in the window (Home, and every resize until the user zooms or pans).
    void FitToWindow();
    // A zoom from the mouse: the scroll range again, as the zoom commands do.
    void Refit();

    TrackPlanView& m_Plan;
    int m_ScrollSize = 1000;
};

// The 2D track view, DatView: the first window of a track document.
class TrackPlanWindow : public DocumentView {
    Q_OBJECT
public:
    TrackPlanWindow(TrackDocument& document, DocumentType type, QWidget* parent = nullptr);

    TrackPlanView& Plan() { return m_Plan; }
    TrackPlanArea& Area() { return *m_Area; }
    void Print(QPrinter& printer);

private:
    void AddCommands();
    void RunCommand(int id);
    void OpenPointsEditor(QPoint at);

    TrackDocument& m_Track;
    TrackPlanView m_Plan;
    TrackPlanArea* m_Area;
    Subscription m_Changes;
};
