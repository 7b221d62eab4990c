/*
 * Filters the object tree by the text typed and steps through the matches. Each text change
 * restarts a timer, and its timeout runs Search, which collects the matches and has the panel show
 * them with their parents. Step moves through those matches, searching first when the box holds
 * something newer than m_Searched, the text of the last search.
 */
#include "TreeFilterBar.h"

#include "QtTreePanel.h"

#include <QKeyEvent>
#include <QTreeView>

TreeFilterBar::TreeFilterBar(QtTreePanel& panel, QWidget* parent)
    : QLineEdit(parent), m_Panel(panel) {
    setObjectName("treeFilter");
    setAccessibleName("Filter the object tree");
    setPlaceholderText("Filter");
    m_Pause.setSingleShot(true);
    m_Pause.setInterval(300);
    connect(&m_Pause, &QTimer::timeout, this, &TreeFilterBar::Search);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        // The clear button shows only beside a text: made then, its icon's theme lookup is not
        // part of the editor's start.
        if (!text.isEmpty() && !isClearButtonEnabled())
            setClearButtonEnabled(true);
        // Starting a running timer begins its interval again: changes at 0, 200 and 400 ms give
        // one search, at 700 ms.
        m_Pause.start();
    });
    connect(this, &QLineEdit::returnPressed, this, [this] { Step(true); });
    // F3 steps from the tree too.
    panel.View().installEventFilter(this);
}

void TreeFilterBar::Search() {
    // Search is also called directly, and a pause still running would then repeat it.
    m_Pause.stop();
    m_Searched = text();
    const std::string filter = m_Searched.toStdString();
    m_Matches.Reset(m_Panel.FindItems(filter));
    if (filter.empty()) {
        // Null lifts the filter. A text without matches passes a pointer to a set instead, so the
        // two cases stay apart.
        m_Panel.ShowOnly(nullptr);
    } else {
        const auto kept = KeptWithParents(m_Matches.All(),
                                          [this](TreeItem i) { return m_Panel.GetParentItem(i); });
        m_Panel.ShowOnly(&kept);
    }
    ShowCount();
}

void TreeFilterBar::Step(bool forward) {
    // Enter pressed within the pause must not step through the matches of the previous text.
    if (m_Pause.isActive() || m_Searched != text())
        Search();
    const TreeItem item = forward ? m_Matches.Next() : m_Matches.Previous();
    if (item)
        m_Panel.Reveal(item);
    ShowCount();
}

void TreeFilterBar::ShowCount() {
    if (text().isEmpty())
        setToolTip("Type to show the rows whose text holds it; Enter or F3 selects the next, Shift+F3 the one before");
    else
        setToolTip(QString("%1 of %2 matching rows").arg(m_Matches.Position()).arg(m_Matches.All().size()));
}

bool TreeFilterBar::StepKey(const QKeyEvent& key) {
    // Shift is the one modifier let through, so Ctrl+F3 or Alt+F3 keeps its usual handling.
    if (key.key() != Qt::Key_F3 || (key.modifiers() & ~Qt::ShiftModifier))
        return false;
    Step(!(key.modifiers() & Qt::ShiftModifier));
    return true;
}

bool TreeFilterBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_Panel.View() && event->type() == QEvent::KeyPress &&
        StepKey(*static_cast<QKeyEvent*>(event)))
        return true;
    return QLineEdit::eventFilter(watched, event);
}

void TreeFilterBar::keyPressEvent(QKeyEvent* event) {
    if (StepKey(*event))
        return;
    // Escape empties the box; the down arrow goes into the tree.
    if (event->key() == Qt::Key_Escape && !text().isEmpty()) {
        clear();
        // Shows the rows again at once and stops the pause that clear() has just started through
        // textChanged.
        Search();
        return;
    }
    if (event->key() == Qt::Key_Down) {
        m_Panel.View().setFocus();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
