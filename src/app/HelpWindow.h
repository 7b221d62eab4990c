#pragma once

#include "documents/HelpTopics.h"

#include <QString>
#include <QWidget>
#include <string>

class CommandHandlers;
class MainWindow;
class QListWidget;
class QTextBrowser;

// The manual: the pages of docs/manual/, bundled in the program (":/manual/"), shown in a text
// browser with the contents beside it. One window per frame, opened again at another page.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent);
    // Shows the page (a file of the manual, "track-view.md") and brings the window up.
    void ShowPage(const std::string& page);
    // The file of the page shown.
    std::string CurrentPage() const;
    QTextBrowser* Browser() const { return m_Browser; }

private:
    void SelectInContents(const QString& page);

    QListWidget* m_Contents = nullptr;
    QTextBrowser* m_Browser = nullptr;
};

// The help commands of the frame: Help Topics (the contents), F1 (the page of the active
// window or panel; in a dialog, the dialogs' page) and Shift+F1 (the page of the window
// clicked next; Esc leaves that mode).
void AddHelpCommands(CommandHandlers& commands, MainWindow& frame);
// The page of the window or panel that `widget` belongs to, within the frame.
std::string HelpPageAt(const MainWindow& frame, const QWidget* widget);
// The page F1 opens now: that of the panel holding the focus, else of the active window; the
// contents while no document is open.
std::string ActiveHelpPage(const MainWindow& frame);
// The frame's help window, made on first use.
HelpWindow& FrameHelpWindow(MainWindow& frame);
