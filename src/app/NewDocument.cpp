// File > New: the window asks which kind; the core's maker asks where and makes the files,
// which then open as any file would.
#include "MainWindow.h"

#include "demo/NewFiles.h"

#include <QInputDialog>

std::vector<NewChoice> MainWindow::NewDocumentChoices() const {
    return NewChoices([this](DocumentType type) { return m_Registry.Find(type) != nullptr; });
}

void MainWindow::NewDocument() {
    const std::vector<NewChoice> choices = NewDocumentChoices();
    if (choices.empty())
        return;
    QStringList labels;
    for (const NewChoice& c : choices)
        labels << QString::fromStdString(c.label);
    bool ok = false;
    const QString chosen = QInputDialog::getItem(this, "New", "Make a new:", labels, 0, false, &ok);
    const auto index = labels.indexOf(chosen);
    if (!ok || index < 0)
        return;
    if (std::optional<std::string> path = MakeNewDocument(choices[static_cast<std::size_t>(index)].kind))
        OpenDocumentFile(QString::fromStdString(*path));
}
