#pragma once

#include "foundations/TreeFilter.h"

#include <QLineEdit>
#include <QTimer>

class QtTreePanel;

// The filter box over the tree panel. Typing searches the panel's items after a short pause
// (every keystroke of a word would walk a million items) and hides the rows that neither
// match nor lead to a match; Enter and F3 reveal and select the next match, Shift+F3 the one
// before. An empty box shows every row again.
class TreeFilterBar : public QLineEdit {
    Q_OBJECT
public:
    TreeFilterBar(QtTreePanel& panel, QWidget* parent);

    // Searches now, without waiting for the pause.
    void Search();
    void Step(bool forward);
    const TreeMatches& Matches() const { return m_Matches; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCount();
    bool StepKey(const QKeyEvent& key);

    QtTreePanel& m_Panel;
    TreeMatches m_Matches;
    QTimer m_Pause;
    QString m_Searched;
};
