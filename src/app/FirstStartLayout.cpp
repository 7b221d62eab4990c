#include "FirstStartLayout.h"

#include "documents/FrameLayout.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>


namespace {
QRect AvailableArea(const QWidget& frame) {
    QScreen* screen = frame.screen() ? frame.screen() : QGuiApplication::primaryScreen();
    QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 720);
    // The window manager's frame around the window comes on top.
    area.adjust(0, 0, 0, -32);
    return area;
}
} // namespace

void SizePanels(QMainWindow& frame, QDockWidget* treePanel, QDockWidget* outputPanel) {
    // Against the frame the screen would give: the frame's own size is not known yet.
    const QRect area = AvailableArea(frame);
    const frame_layout::Rect r =
        frame_layout::FirstFrame({area.x(), area.y(), area.width(), area.height()});
    const QFontMetrics fm = frame.fontMetrics();
    frame.resizeDocks({treePanel}, {frame_layout::TreePanelWidth(fm.averageCharWidth(), r.width)},
                      Qt::Horizontal);
    frame.resizeDocks({outputPanel},
                      {frame_layout::OutputPanelHeight(fm.lineSpacing(), r.height)}, Qt::Vertical);
}

void FitFirstStart(QMainWindow& frame) {
    const QRect area = AvailableArea(frame);
    frame_layout::Rect r =
        frame_layout::FirstFrame({area.x(), area.y(), area.width(), area.height()});
    frame.setGeometry(r.x, r.y, r.width, r.height);
}
