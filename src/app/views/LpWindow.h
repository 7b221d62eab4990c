#pragma once

#include "Documents.h"
#include "documents/LpDocument.h"
#include "drawing/LpView.h"

#include <QAbstractScrollArea>

class CLpSet;
class QPrinter;

// An AI-line document: a lone .lp file, or a track's line set ("LP Charts"), which the track's
// archive keeps.
class EditorLpDocument : public EditorDocument {
public:
    EditorLpDocument(ITreePanel& panel, const std::string& path);
    EditorLpDocument(CLpSet& trackLines, std::string title);

    std::string Title() const override { return m_Title; }
    std::string Path() const override { return m_Path; }
    bool IsModified() const override { return false; }
    bool Save() override { return true; }
    CLpDocument& Model() { return m_Doc; }
    bool IsTrackLines() const { return m_TrackLines; }

private:
    CLpDocument m_Doc;
    std::string m_Path;
    std::string m_Title;
    bool m_TrackLines = false;
};

// The chart, painted by the core's chart drawing on QPainter as `stradel chart` paints it.
// Scrolls over the race line's record count by 100 pixels.
class LpChartWidget : public QAbstractScrollArea {
    Q_OBJECT
public:
    LpChartWidget(LpViewModel& model, const CLpSet& lines, QWidget* parent = nullptr);
    // The chart of the visible area as the window paints it.
    QImage Render() const;
    // The visible chart drawn again on `page`, scaled to fit (sharp on a printer).
    void PaintOnPage(QPainter& painter, const QRect& page) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateScrollBars();
    void Paint(QPainter& painter) const;

    LpViewModel& m_Model;
    const CLpSet& m_Lines;
};

class LpWindow : public DocumentView {
    Q_OBJECT
public:
    explicit LpWindow(EditorLpDocument& document, QWidget* parent = nullptr);
    LpViewModel& Model() { return m_Model; }
    LpChartWidget& Chart() const { return *m_Chart; }
    // A track's lines are one view of the track; a lone line is its own file.
    std::string ViewName() const override;
    QSize sizeHint() const override { return {800, 400}; }
    bool Print(QPrinter& printer);

private:
    LpViewModel m_Model;
    LpChartWidget* m_Chart;
};
