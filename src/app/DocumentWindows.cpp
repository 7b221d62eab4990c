// Opening documents into child windows, closing them with the save prompt, quitting.
#include "MainWindow.h"
#include "OutOfMemory.h"

#include "documents/WindowTitles.h"
#include "foundations/FileCheck.h"
#include "foundations/Host.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QUrl>

#include <algorithm>

// The menus are rebuilt first and the states read after, so that new items get their state too.
void MainWindow::RegisterDocumentType(DocumentType type,
                                      std::unique_ptr<DocumentTypeProvider> provider) {
    m_Registry.Register(type, std::move(provider));
    BuildMenus();
    UpdateCommandStates();
}

// The list is saved at once, not at exit, so an entry outlives a session that ends abruptly.
void MainWindow::AddRecentFile(const QString& path) {
    m_Recent.Add(path.toStdString());
    m_Recent.Save(Profile());
    BuildMenus();
    UpdateCommandStates();
}

// Returns true when a window shows the file, either one already open or a new one. Otherwise the
// steps are: find the type, check that the file can be read, open the document, make its view, and
// only then add the document to the frame. A failure before that last step leaves the open
// documents untouched.
bool MainWindow::OpenDocumentFile(const QString& path) {
    QString absolute = QFileInfo(path).absoluteFilePath();
    for (const auto& doc : m_Documents) {
        // Both sides are made absolute, so with /tracks as the working directory "a.trk" matches
        // "/tracks/a.trk". Symbolic links are not resolved.
        if (QFileInfo(QString::fromStdString(doc->Path())).absoluteFilePath() == absolute) {
            for (QMdiSubWindow* w : m_Mdi->subWindowList())
                if (auto* view = qobject_cast<DocumentView*>(w->widget());
                    view && &view->Document() == doc.get()) {
                    m_Mdi->setActiveSubWindow(w);
                    return true;
                }
        }
    }
    std::optional<DocumentType> type = m_Registry.TypeForPath(absolute.toStdString());
    if (!type) {
        ShowMessage("Cannot open " + absolute.toStdString() +
                    ": no document type of the editor opens this kind of file yet.");
        return false;
    }
    // Checked before any open: a named pipe or device would block it.
    if (std::optional<std::string> why = WhyNotReadable(absolute.toStdString())) {
        ShowMessage("Cannot open " + absolute.toStdString() + " : " + *why);
        // Only a file that is gone leaves the recent list; one that exists but cannot be read
        // stays, as it may become readable later.
        if (!QFileInfo::exists(absolute)) {
            m_Recent.Remove(absolute.toStdString());
            m_Recent.Save(Profile());
            BuildMenus();
        }
        return false;
    }
    DocumentTypeProvider* provider = m_Registry.Find(*type);
    // An open that runs out of memory is abandoned whole, with one message: what it had read
    // goes, the other documents and their edits stay as they were.
    std::unique_ptr<EditorDocument> document;
    DocumentView* view = nullptr;
    bool ranOut = false;
    try {
        // The watch has to span both the open and the view's creation. It reports a shortage that
        // was swallowed on the way, while the catch below handles one that reaches here as an
        // exception.
        OpenMemoryWatch watch;
        document = provider->Open(absolute.toStdString());
        if (document && !watch.RanOut())
            view = provider->CreateView(*document);
        ranOut = watch.RanOut();
    } catch (const std::bad_alloc&) {
        ranOut = true;
    }
    if (ranOut) {
        // The view goes before the document it refers to. The reserve is then released so that the
        // message has memory to be shown with, and refilled once the message is dismissed.
        delete view;
        document.reset();
        m_MemoryReserve.Release();
        ReturnFreedMemory();
        ShowMessage(OutOfMemoryOpenMessage(absolute.toStdString()));
        m_MemoryReserve.Refill();
        return false;
    }
    if (!document) {
        delete view;
        return false;
    }
    EditorDocument& doc = Keep(std::move(document));
    AddRecentFile(absolute);
    return ShowFirstView(doc, view);
}

// Takes ownership. The returned reference stays valid as the list grows, because the vector moves
// the pointers and not the documents. A document without undo history joins no undo group.
EditorDocument& MainWindow::Keep(std::unique_ptr<EditorDocument> document) {
    EditorDocument& doc = *document;
    m_Documents.push_back(std::move(document));
    if (QUndoStack* history = doc.History())
        m_UndoGroup.addStack(history);
    return doc;
}

bool MainWindow::ShowFirstView(EditorDocument& document, DocumentView* view) {
    if (view) {
        ShowView(view);
        return true;
    }
    // A document without a view could never be closed by the user, so it is dropped again. The
    // reference is dead after this line.
    std::erase_if(m_Documents, [&](const auto& d) { return d.get() == &document; });
    return false;
}

DocumentView* MainWindow::OpenExtraView(EditorDocument& document, DocumentType type) {
    DocumentTypeProvider* provider = m_Registry.Find(type);
    if (!provider)
        return nullptr;
    DocumentView* view = provider->CreateView(document);
    return view ? ShowView(view) : nullptr;
}

std::vector<EditorDocument*> MainWindow::Documents() const {
    std::vector<EditorDocument*> out;
    for (const auto& doc : m_Documents)
        out.push_back(doc.get());
    return out;
}

// Closes without asking: clearing m_MayClose removes the save prompt, so unsaved changes are lost.
// Callers must have settled that beforehand.
void MainWindow::CloseDocumentWindows(EditorDocument& document) {
    for (QMdiSubWindow* w : m_Mdi->subWindowList())
        if (auto* view = qobject_cast<DocumentView*>(w->widget()); view && &view->Document() == &document) {
            view->m_MayClose = nullptr;
            w->close();
        }
}

void MainWindow::RetitleDocumentWindows(EditorDocument& document) {
    for (QMdiSubWindow* w : m_Mdi->subWindowList())
        if (auto* view = qobject_cast<DocumentView*>(w->widget()); view && &view->Document() == &document)
            w->setWindowTitle(QString::fromStdString(view->Title()));
}

void MainWindow::ReloadDocument(EditorDocument& document) {
    // Copied first, because the document that holds the path is destroyed before the path is
    // opened again.
    const QString path = QString::fromStdString(document.Path());
    CloseDocumentWindows(document);
    // The closed windows, and the document with the last of them, go now: until then the
    // path is open and would only be shown again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OpenDocumentFile(path);
}

DocumentView* MainWindow::ShowView(DocumentView* view) {
    // Asks about saving only for the last window. With two windows on a document the first to
    // close counts 2 and goes at once; the second counts 1 and prompts if there are changes.
    view->m_MayClose = [this](DocumentView& v) {
        int views = 0;
        for (QMdiSubWindow* w : m_Mdi->subWindowList())
            if (auto* other = qobject_cast<DocumentView*>(w->widget());
                other && &other->Document() == &v.Document())
                ++views;
        return views > 1 || MaySaveModified(v.Document());
    };
    // The sub-window takes its widget's size hint, not the size the view asked for.
    const QSize wanted = view->testAttribute(Qt::WA_Resized) ? view->size() : QSize();
    // Beside a maximised window the new one opens maximised too, with its frame's buttons in
    // the menu bar; it is never resized once shown, which would leave it frameless.
    QMdiSubWindow* current = m_Mdi->currentSubWindow();
    const bool maximised = current && current->isMaximized();
    QMdiSubWindow* window = m_Mdi->addSubWindow(view);
    // Closing must delete the window and its view, since it is the view's destruction that leads
    // to ForgetView and lets the document go.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QString::fromStdString(view->Title()));
    window->setWindowIcon(windowIcon());
    // The document is noted beside the view because the view can no longer be asked for it once it
    // is being destroyed.
    m_Views.emplace_back(view, &view->Document());
    // The signal comes from QObject's destructor, when the DocumentView part is already gone, so
    // the pointer serves only as a key.
    connect(view, &QObject::destroyed, this, [this, view] { ForgetView(view); });
    if (maximised) {
        window->showMaximized();
    } else {
        window->show();
        if (wanted.isValid()) {
            // Within the area once it is shown (before, it has no size of its own yet).
            QSize size = wanted + (window->size() - view->size());
            if (m_Mdi->isVisible())
                size = size.boundedTo(m_Mdi->viewport()->size());
            window->resize(size);
        }
    }
    m_Mdi->setActiveSubWindow(window);
    BuildMenus();
    FollowActiveWindow();
    UpdateCommandStates();
    return view;
}

void MainWindow::ForgetView(DocumentView* gone) {
    // The view is being destroyed: only the document it was on may be asked about.
    EditorDocument* document = nullptr;
    // Erased before the remaining views are counted, so the one going away does not keep its own
    // document alive.
    for (auto it = m_Views.begin(); it != m_Views.end(); ++it)
        if (it->first == gone) {
            document = it->second;
            m_Views.erase(it);
            break;
        }
    // A document goes with the last of its views, once that is deleted, not merely closed.
    const bool viewsLeft = std::any_of(m_Views.begin(), m_Views.end(),
                                       [&](const auto& v) { return v.second == document; });
    if (document && !viewsLeft) {
        m_Recovery.Remove(document->Path()); // closed: saved, or its changes discarded
        auto it = std::find_if(m_Documents.begin(), m_Documents.end(),
                               [&](const auto& d) { return d.get() == document; });
        if (it != m_Documents.end()) {
            // Taken out of the list before it is destroyed, so code that runs during its
            // destruction does not find it among the open documents.
            std::unique_ptr<EditorDocument> closing = std::move(*it);
            m_Documents.erase(it);
            closing.reset();
        }
    }
    BuildMenus();
    FollowActiveWindow();
    UpdateCommandStates();
}

// Undo and Redo act on the group's active stack. With no document, or one without history, the
// stack is null and both are disabled.
void MainWindow::FollowActiveWindow() {
    EditorDocument* doc = ActiveDocument();
    m_UndoGroup.setActiveStack(doc ? doc->History() : nullptr);
}

// True means the caller may go on: nothing was modified, the answer was No, or the save succeeded.
// Cancel and a failed save both return false, which keeps the document open.
bool MainWindow::MaySaveModified(EditorDocument& document) {
    if (!document.IsModified())
        return true;
    auto answer = QMessageBox::question(
        this, kAppTitle, QString("Save changes to %1?").arg(QString::fromStdString(document.Title())),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel)
        return false;
    return answer == QMessageBox::No || document.Save();
}

bool MainWindow::CloseDocument(EditorDocument& document) {
    if (!MaySaveModified(document))
        return false;
    for (QMdiSubWindow* w : m_Mdi->subWindowList())
        if (auto* view = qobject_cast<DocumentView*>(w->widget()); view && &view->Document() == &document) {
            view->m_MayClose = nullptr; // asked once for the whole document
            w->close();
        }
    return true;
}

// Stops at the first refusal. Documents saved by earlier answers stay saved, and those answered
// with No stay open and modified.
bool MainWindow::MayQuit() {
    for (const auto& doc : m_Documents)
        if (!MaySaveModified(*doc))
            return false;
    return true;
}

// All prompts come first, so a refusal leaves the settings, recovery copies and windows as they
// were. Once they are answered, each view's m_MayClose is cleared before the windows close;
// otherwise a document answered with No would be asked about again.
void MainWindow::closeEvent(QCloseEvent* event) {
    if (!MayQuit()) {
        event->ignore();
        return;
    }
    RemoveRecoveryCopies();
    m_Settings.setValue("MainFrame/Geometry", saveGeometry());
    m_Settings.setValue("MainFrame/State", saveState());
    m_Settings.sync();
    for (QMdiSubWindow* w : m_Mdi->subWindowList())
        if (auto* view = qobject_cast<DocumentView*>(w->widget()))
            view->m_MayClose = nullptr;
    m_Mdi->closeAllSubWindows();
    event->accept();
}

// One URL that is not a local file refuses the whole drag, so a drop is never opened in part for
// that reason.
void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!event->mimeData()->hasUrls())
        return;
    for (const QUrl& url : event->mimeData()->urls())
        if (!url.isLocalFile())
            return;
    event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    event->acceptProposedAction();
    // Each file is opened on its own; one that fails does not stop those after it.
    for (const QUrl& url : urls)
        OpenDocumentFile(url.toLocalFile());
}
