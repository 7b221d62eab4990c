#pragma once

#include "foundations/OutputLog.h"

#include <QDockWidget>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <ostream>

// The text of the output panel: the log is appended at its end.
class OutputText : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit OutputText(QWidget* parent = nullptr);
    int FirstVisibleLine() const { return firstVisibleBlock().blockNumber(); }
};

// The docked output panel at the bottom of the frame; both log channels write into it.
class OutputPanel : public QDockWidget, private IOutputSink {
    Q_OBJECT
public:
    explicit OutputPanel(QWidget* parent = nullptr);
    ~OutputPanel() override; // unbinds the log channels when it bound them

    OutputText* Text() const { return m_Text; }
    std::ostream& Out() { return m_Out; }
    std::ostream& Err() { return m_Err; }
    // Makes both log channels of the core write here.
    void BindLogChannels();
    // All text flushed so far, as the core's buffer holds it.
    const std::string& LogText() const { return m_Buffer.Text(); }

private:
    void AppendText(const std::string& text, std::size_t firstVisibleLine) override;
    void PlaceText(Qt::DockWidgetArea area);

    OutputText* m_Text;
    OutputStreamBuf m_Buffer;
    std::ostream m_Out;
    std::ostream m_Err;
    bool m_Bound = false;
};
