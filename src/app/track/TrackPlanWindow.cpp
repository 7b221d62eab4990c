/*
 * Shows a track's 2D plan in a scrolling area and turns mouse, wheel, keyboard and menu input into
 * calls on the TrackPlanView that does the drawing. The area adds the scroll bar values to pointer
 * positions before handing them on, and Render shifts the painter by the same values, so clicks
 * and drawing agree. When the plan reports a new size, the area adapts its scroll ranges to it.
 * The window around the area connects it to the frame's status bar, the document's changes and the
 * commands, and prints through the same Render.
 */
#include "TrackPlanWindow.h"

#include "DocumentFrame.h"
#include "PrintView.h"
#include "render/QtCanvas2D.h"
#include "TrackContext.h"
#include "TrackDocument.h"
#include "archive/Dat.h"
#include "draw/Contrast.h"
#include "documents/Commands.h"
#include "documents/RecordExplore.h"
#include "foundations/Log.h"
#include "ailines/LpSet.h"
#include "track/Trk.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPainter>
#include <QPrinter>
#include <QScrollBar>
#include <QVBoxLayout>


TrackPlanArea::TrackPlanArea(TrackPlanView& plan, QWidget* parent)
    : QAbstractScrollArea(parent), m_Plan(plan) {
    setAccessibleName("2D track view");
    // Without tracking, Qt sends move events only while a button is held, and the status text
    // would not follow the pointer.
    viewport()->setMouseTracking(true);
    // The desktop's colour for content; the drawing's colours are shown on it.
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void TrackPlanArea::SetScrollSize(int size) {
    m_ScrollSize = std::max(size, 0);
    UpdateScrollBars();
    viewport()->update();
}

// One size serves both directions, as the drawing's extent is square. A size of 1000 in a 640 by
// 480 viewport gives ranges of 0 to 360 and 0 to 520; a viewport larger than the drawing gives 0
// to 0, hence the max.
void TrackPlanArea::UpdateScrollBars() {
    QSize page = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, m_ScrollSize - page.width()));
    verticalScrollBar()->setRange(0, std::max(0, m_ScrollSize - page.height()));
    horizontalScrollBar()->setPageStep(page.width());
    verticalScrollBar()->setPageStep(page.height());
}

void TrackPlanArea::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (m_Plan.FollowsWindowSize())
        FitToWindow();
    // Needed after FitToWindow too: that leaves the bars alone when the plan returns no positive
    // size, yet the page has changed.
    UpdateScrollBars();
}

void TrackPlanArea::FitToWindow() {
    const QSize page = viewport()->size();
    const int size = m_Plan.FitToWindow(page.width(), page.height());
    if (size > 0) {
        horizontalScrollBar()->setValue(0);
        verticalScrollBar()->setValue(0);
        SetScrollSize(size);
    }
}

void TrackPlanArea::wheelEvent(QWheelEvent* event) {
    // 120 is one notch of an ordinary wheel; touchpads send fractions of it.
    const QPoint at = ViewPosition(event->position().toPoint());
    // A delta of 60 is passed as half a notch and -240 as two notches back. The base class is not
    // called, since it would scroll the view with the same wheel turn.
    m_Plan.Wheel(at.x(), at.y(), event->angleDelta().y() / 120.0);
    viewport()->update();
    event->accept();
}

void TrackPlanArea::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is masked out so that Home on the keypad works as well; with Ctrl, Shift or
    // Alt held the key goes to the base class.
    if (event->key() == Qt::Key_Home && !(event->modifiers() & ~Qt::KeypadModifier)) {
        FitToWindow();
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

// From viewport to drawing coordinates: with the bars at 200 and 30, a pointer at (100, 50) is at
// (300, 80) in the drawing.
QPoint TrackPlanArea::ViewPosition(const QPoint& client) const {
    return client + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void TrackPlanArea::Render(QPainter& painter, Surface surface) {
    // Placing comes first because it can change the scroll ranges, and with them the bar values
    // used for the shift below. The size is stored directly, since SetScrollSize would request
    // another repaint from inside this one.
    if (std::optional<int> size = m_Plan.PlaceIfNew()) {
        m_ScrollSize = std::max(*size, 0);
        UpdateScrollBars();
    }
    painter.save();
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    {
        // The canvas fills what it gathered as it ends, before the painter is restored.
        QtCanvas2D canvas(painter);
        if (surface == Surface::Paper) {
            m_Plan.Paint(canvas);
        } else {
            // The plan gets the actual background colour to draw against, and a dark one switches
            // the canvas to light icons. On paper neither is set.
            const QColor c = viewport()->palette().color(viewport()->backgroundRole());
            const RgbColour background{c.red(), c.green(), c.blue()};
            canvas.SetLightIcons(!IsLightBackground(background));
            m_Plan.Paint(canvas, background);
        }
    }
    painter.restore();
}

void TrackPlanArea::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    Render(painter, Surface::Window);
}

void TrackPlanArea::Refit() {
    SetScrollSize(m_Plan.RefitAfterZoom());
}

void TrackPlanArea::mousePressEvent(QMouseEvent* event) {
    QPoint at = ViewPosition(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        bool ctrl = event->modifiers() & Qt::ControlModifier;
        if (m_Plan.OnLeftButtonDown(at.x(), at.y(), ctrl)) {
            // Only a Ctrl click that the plan acted on changes the scroll size; a plain click just
            // repaints.
            if (ctrl)
                Refit();
            viewport()->update();
        }
    } else if (event->button() == Qt::MiddleButton) {
        m_Plan.OnMiddleButtonDown(at.x(), at.y());
    }
    QAbstractScrollArea::mousePressEvent(event);
}

void TrackPlanArea::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        if (m_Plan.OnLeftButtonUp())
            viewport()->update();
        viewport()->update(); // the selected point is drawn no more
    } else if (event->button() == Qt::MiddleButton) {
        if (m_Plan.OnMiddleButtonUp(event->modifiers() & Qt::ControlModifier))
            Refit();
    }
    QAbstractScrollArea::mouseReleaseEvent(event);
}

void TrackPlanArea::mouseMoveEvent(QMouseEvent* event) {
    QPoint at = ViewPosition(event->position().toPoint());
    if (m_Plan.OnMouseMove(at.x(), at.y()))
        viewport()->update();
    if (m_StatusText)
        m_StatusText(QString::fromStdString(m_Plan.StatusText(at.x(), at.y())));
    QAbstractScrollArea::mouseMoveEvent(event);
}

bool TrackPlanArea::viewportEvent(QEvent* event) {
    // The position shown is the pointer's over the view; away from it there is none.
    if (event->type() == QEvent::Leave && m_StatusText)
        m_StatusText(QString());
    return QAbstractScrollArea::viewportEvent(event);
}

// Qt delivers the second press of a double click here instead of to mousePressEvent, so the plan
// has already seen the first press and release.
void TrackPlanArea::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && m_DoubleClicked)
        m_DoubleClicked(ViewPosition(event->position().toPoint()));
}

TrackPlanWindow::TrackPlanWindow(TrackDocument& document, DocumentType type, QWidget* parent)
    : DocumentView(document, type, parent), m_Track(document),
      m_Plan(document.Core(), document.Context().Main().Profile()) {
    setAccessibleName("Track window");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_Area = new TrackPlanArea(m_Plan, this);
    layout->addWidget(m_Area);
    // Focus given to the window goes to the area, which is where the Home key is handled.
    setFocusProxy(m_Area);
    IDocumentFrame& main = document.Context().Main();
    m_Area->m_StatusText = [&main](const QString& text) { main.SetStatusText(text); };
    m_Area->m_DoubleClicked = [this](QPoint at) { OpenPointsEditor(at); };
    m_Changes = document.Core().Changed().Connect(
        [this](const Change&) { m_Area->viewport()->update(); });
    AddCommands();
    resize(640, 480);
}


void TrackPlanWindow::OpenPointsEditor(QPoint at) {
    if (Point3D* point = m_Plan.OnLeftDoubleClick(at.x(), at.y()))
        ExplorePoint(m_Track.Core(), *point, nullptr);
    m_Area->viewport()->update();
}

void TrackPlanWindow::RunCommand(int id) {
    // The -1 marks a command that sets no size: the scroll ranges then stay as they are, while 0
    // counts as a real size.
    int size = -1;
    if (m_Plan.OnCommand(id, &size) && size >= 0)
        m_Area->SetScrollSize(size);
    m_Area->viewport()->update();
}

void TrackPlanWindow::Print(QPrinter& printer) {
    QPainter painter(&printer);
    // Render also places a plan that has not been painted yet, so printing does not depend on the
    // window having been shown.
    m_Area->Render(painter, TrackPlanArea::Surface::Paper);
}

void TrackPlanWindow::AddCommands() {
    CommandHandlers& c = Commands();
    // The switches and zooms are the plan view's own, by their ids in the command table.
    for (const CommandInfo& info : CommandTable()) {
        // Copied out because the handlers below capture it by value and run long after the loop
        // has ended.
        const int id = info.id;
        // The table also lists commands that are not the plan's; those get no handler from this
        // loop.
        if (!m_Plan.Handles(id))
            continue;
        if (TrackPlanView::IsToggle(id))
            c.AddToggle(id, [this, id] { return m_Plan.IsChecked(id); },
                        [this, id] { RunCommand(id); });
        else
            c.Add(id, [this, id] { RunCommand(id); });
    }
    IDocumentFrame& main = m_Track.Context().Main();
    AddPrintCommands(*this, [this](QPrinter& printer) {
        Print(printer);
        return true;
    });
    c.Add(cmd::TrackView, [this, &main] { main.OpenExtraView(m_Track, DocumentType::TrkTable); });
    // The chart is the AI-line type's window, on this document's line set.
    c.Add(cmd::LpCharts, [this, &main] { main.OpenExtraView(m_Track, DocumentType::AiLine); },
          [this] { return CommandState{m_Plan.CanOpenLpCharts(), false}; });
    c.Add(cmd::CreateTrack3do, [this] {
        CTrk* trk = m_Track.Core().MainTrk();
        if (!trk)
            return;
        // Beside the track rather than in whatever folder the program was started from.
        std::string folder = m_Track.Core().m_Dat ? m_Track.Core().m_Dat->TrackFolder() : "";
        // The name is appended as it is, so the folder has to bring its own trailing separator. A
        // failed write is only logged.
        if (!trk->CreateTrack3do(folder + "toval.3do"))
            LogErr() << "Cannot write " << folder << "toval.3do" << std::endl;
    }, [this] { return CommandState{m_Plan.CanCreateTrack3do(), false}; });
}
