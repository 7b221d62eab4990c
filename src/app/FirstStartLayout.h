#pragma once

class QDockWidget;
class QMainWindow;

// The frame's first layout (when nothing is remembered): most of the screen it opens on.
void FitFirstStart(QMainWindow& frame);
// The tree panel wide enough for its usual texts, the output panel several lines high.
void SizePanels(QMainWindow& frame, QDockWidget* treePanel, QDockWidget* outputPanel);
