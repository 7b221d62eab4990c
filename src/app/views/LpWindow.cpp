/*
 * Loads AI lines as a document, charts them in a window and prints them. The window owns the view
 * model, and its chart widget draws the lines with that model's settings. Everything is drawn
 * through Paint, which has two forms: the plotted chart, fitted to the viewport, for the screen
 * and for Render, and the classic scrolled drawing for the printed page. Commands act on the
 * model, which asks for a repaint through m_Invalidate.
 */
#include "views/LpWindow.h"

#include "ailines/LpSet.h"
#include "documents/Commands.h"
#include "drawing/LpChartPlot.h"
#include "render/QtCanvas2D.h"
#include "ModelCommands.h"
#include "PrintView.h"

#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

EditorLpDocument::EditorLpDocument(ITreePanel& panel, const std::string& path) : m_Path(path) {
    m_Doc.OnOpenDocument(path, panel, panel.GetRootItem());
    // "lines/a.lp" gives the title "a.lp"; a path without a slash is its own title.
    const auto slash = path.find_last_of('/');
    m_Title = slash == std::string::npos ? path : path.substr(slash + 1);
}


LpChartWidget::LpChartWidget(LpViewModel& model, const CLpSet& lines, QWidget* parent)
    : QAbstractScrollArea(parent), m_Model(model), m_Lines(lines) {
    setAccessibleName("AI line chart");
    viewport()->setAccessibleName("AI line chart");
    // The window's chart fits its size; the scroll area serves the classic drawing printed.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    UpdateScrollBars();
}

void LpChartWidget::UpdateScrollBars() {
    const auto area = LpViewModel::ScrollArea(m_Lines);
    const QSize view = viewport()->size();
    // The bars are hidden but their ranges still count, since the classic drawing reads their
    // values. An area 1000 wide in a view of 800 scrolls from 0 to 200; a view wider than the area
    // is held at 0.
    horizontalScrollBar()->setRange(0, std::max(0, area.width - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, std::max(0, area.height - view.height()));
    verticalScrollBar()->setPageStep(view.height());
}

void LpChartWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

void LpChartWidget::Paint(QPainter& painter, bool classic) const {
    const QSize view = viewport()->size();
    painter.fillRect(QRect(QPoint(0, 0), view), Qt::white);
    QtCanvas2D canvas(painter);
    if (!classic) {
        DrawLpChartPlotted(canvas, m_Lines, m_Model.Settings(), {0, 0, view.width(), view.height()});
        return;
    }
    // A scrolled view draws in its document's coordinates, the client area staying where it is.
    painter.translate(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    m_Model.Draw(canvas, m_Lines, {0, 0, view.width(), view.height()});
}

void LpChartWidget::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    Paint(painter, false);
}

QImage LpChartWidget::Render() const {
    QImage image(viewport()->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    Paint(painter, false);
    return image;
}

void LpChartWidget::PaintOnPage(QPainter& painter, const QRect& page) const {
    const QSize view = viewport()->size();
    // An empty view would make the scale below divide by zero, and an empty page has no room to
    // draw on.
    if (view.isEmpty() || page.isEmpty())
        return;
    // The smaller ratio keeps the proportions and fits the whole view on the page. A view of 800 x
    // 400 on a page of 1600 x 1200 has ratios 2 and 3, so it prints at 1600 x 800 from the top
    // left.
    const double scale = std::min(double(page.width()) / view.width(),
                                  double(page.height()) / view.height());
    painter.save();
    painter.translate(page.topLeft());
    painter.scale(scale, scale);
    // Set after the scaling, so the rectangle is in view pixels. It cuts off what the scrolled
    // classic drawing puts outside the visible part.
    painter.setClipRect(QRect(QPoint(0, 0), view));
    Paint(painter, true);
    // Also undoes the scroll offset that the classic branch of Paint leaves on the painter.
    painter.restore();
}

std::string LpWindow::ViewName() const {
    // A track's lines, charted in a window of the track's document.
    return dynamic_cast<EditorLpDocument*>(&Document()) ? "" : "LP Charts";
}

LpWindow::LpWindow(EditorLpDocument& document, QWidget* parent)
    : LpWindow(document, document.Model().Lines(), parent) {}

DocumentView* LpWindow::NewWindow() {
    // The second window charts the same lines of the same document but has a view model of its
    // own, so its settings change separately.
    return new LpWindow(Document(), m_Lines);
}

LpWindow::LpWindow(EditorDocument& document, const CLpSet& lines, QWidget* parent)
    : DocumentView(document, DocumentType::AiLine, parent), m_Lines(lines) {
    setAccessibleName("AI line window");
    m_Chart = new LpChartWidget(m_Model, lines, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_Chart);
    resize(800, 400);
    // The viewport is updated, not the chart itself, because a scroll area paints its content on
    // the viewport.
    m_Model.m_Invalidate = [this] { m_Chart->viewport()->update(); };
    AddModelCommands(Commands(), m_Model);
    AddPrintCommands(*this, [this](QPrinter& printer) { return Print(printer); });
}

bool LpWindow::Print(QPrinter& printer) {
    return PrintPage(printer, [this](QPainter& painter, const QRect& page) {
        m_Chart->PaintOnPage(painter, page);
    });
}
