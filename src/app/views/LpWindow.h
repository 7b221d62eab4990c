#pragma once

#include "Documents.h"
#include "documents/LpDocument.h"
#include "drawing/LpView.h"

#include <QAbstractScrollArea>

class CLpSet;
class QPrinter;

// A lone .lp file. (A track's line set is charted as a window of the track's document.)
class EditorLpDocument : public EditorDocument {
public:
    EditorLpDocument(ITreePanel& panel, const std::string& path);

    std::string Title() const override { return m_Title; }
    std::string Path() const override { return m_Path; }
    bool IsModified() const override { return false; }
    bool Save() override { return true; }
    CLpDocument& Model() { return m_Doc; }

private:
    CLpDocument m_Doc;
    std::string m_Path;
    std::string m_Title;
};

// The chart, painted by the core's drawing on QPainter: fitted with axes and a legend in the
// window (`stradel chart --plotted`), the classic drawing on paper (`stradel chart`).
// The classic drawing scrolls over the race line's record count by 100 pixels.
class LpChartWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    LpChartWidget(LpViewModel& model, const CLpSet& lines, QWidget* parent = nullptr);
    // The chart as the window paints it (fitted, with axes and legend).
    QImage Render() const;
    // The classic chart of the visible area drawn on `page`, scaled to fit (sharp on a printer).
    void PaintOnPage(QPainter& painter, const QRect& page) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateScrollBars();
    // The window's fitted chart with its axes and legend, or the classic drawing.
    void Paint(QPainter& painter, bool classic) const;

    LpViewModel& m_Model;
    const CLpSet& m_Lines;
};

class LpWindow : public DocumentView {
    Q_OBJECT
public:
    explicit LpWindow(EditorLpDocument& document, QWidget* parent = nullptr);
    // The chart of `lines`, a line set of `document` (a track's, through "LP Charts").
    LpWindow(EditorDocument& document, const CLpSet& lines, QWidget* parent = nullptr);
    DocumentView* NewWindow() override;
    LpViewModel& Model() { return m_Model; }
    LpChartWidget& Chart() const { return *m_Chart; }
    // A track's lines are one view of the track; a lone line is its own file.
    std::string ViewName() const override;
    QSize sizeHint() const override { return {800, 400}; }
    bool Print(QPrinter& printer);

private:
    const CLpSet& m_Lines;
    LpViewModel m_Model;
    LpChartWidget* m_Chart;
};
