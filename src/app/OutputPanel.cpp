#include "OutputPanel.h"

#include "foundations/Log.h"

#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

OutputText::OutputText(QWidget* parent) : QPlainTextEdit(parent) {
    // The log is the program's record: the user reads and copies it, but does not edit it.
    setReadOnly(true);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    // Lets the last line scroll up to the top of the view.
    setCenterOnScroll(true);
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    setAccessibleName("Output log");
}

OutputPanel::OutputPanel(QWidget* parent)
    : QDockWidget("Output", parent), m_Text(nullptr), m_Buffer(*this), m_Out(&m_Buffer),
      m_Err(&m_Buffer) {
    setObjectName("outputPanel");
    setAccessibleName("Output panel");
    setAllowedAreas(Qt::AllDockWidgetAreas);
    auto* holder = new QWidget(this);
    auto* layout = new QVBoxLayout(holder);
    m_Text = new OutputText(holder);
    layout->addWidget(m_Text);
    setWidget(holder);
    PlaceText(Qt::BottomDockWidgetArea);
    connect(this, &QDockWidget::dockLocationChanged, this, &OutputPanel::PlaceText);
    connect(this, &QDockWidget::topLevelChanged, this,
            [this](bool floating) { PlaceText(floating ? Qt::NoDockWidgetArea : Qt::BottomDockWidgetArea); });
}

OutputPanel::~OutputPanel() {
    if (m_Bound) {
        m_Out.flush();
        ResetLogs();
    }
}

void OutputPanel::BindLogChannels() {
    BindLogs(m_Out, m_Err);
    m_Bound = true;
}

void OutputPanel::PlaceText(Qt::DockWidgetArea area) {
    // 4 pixels inside the panel; 4 more below when docked at a side.
    int bottom = (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) ? 8 : 4;
    widget()->layout()->setContentsMargins(4, 4, 4, bottom);
}

void OutputPanel::AppendText(const std::string& text, std::size_t firstVisibleLine) {
    QTextCursor cursor(m_Text->document());
    // Inside an edit block the cursor does not lay out the line it ends on to learn its x, so a
    // line keeps a layout only once it has been shown (about a third of a line's memory).
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size())));
    cursor.endEditBlock();
    // Scrolled with redrawing off, the view only notes its new top line: scrolling a shown view
    // would lay out each new top line and keep that layout (most of the rest of a line's memory)
    // for as long as the log. The next paint lays out just the lines it shows.
    QWidget* viewport = m_Text->viewport();
    viewport->setUpdatesEnabled(false);
    m_Text->verticalScrollBar()->setValue(static_cast<int>(firstVisibleLine));
    viewport->setUpdatesEnabled(true);
    viewport->update();
}
