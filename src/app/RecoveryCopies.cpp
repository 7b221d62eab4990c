// Crash safety: recovery copies of unsaved documents every two minutes, the question at start.
#include "MainWindow.h"

#include "foundations/Format.h"
#include "foundations/Log.h"

#include <QMessageBox>
#include <QStandardPaths>
#include <QTimer>

namespace {
constexpr int kRecoveryIntervalMs = 120 * 1000;
}

std::string MainWindow::RecoveryFolder() {
    // The user's data folder, never beside the user's files.
    return (QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/recovery")
        .toStdString();
}

void MainWindow::StartRecoveryTimer() {
    // The window is the timer's parent and deletes it.
    m_RecoveryTimer = new QTimer(this);
    m_RecoveryTimer->setObjectName("Recovery timer");
    m_RecoveryTimer->setInterval(kRecoveryIntervalMs);
    connect(m_RecoveryTimer, &QTimer::timeout, this, &MainWindow::WriteRecoveryCopies);
    m_RecoveryTimer->start();
}

void MainWindow::WriteRecoveryCopies() {
    for (const auto& doc : m_Documents) {
        // A document without unsaved changes gives up its copy here, so one saved since the last
        // tick leaves nothing to offer at the next start. A copy that cannot be written is only
        // logged, and the loop goes on to the other documents.
        if (!doc->IsModified())
            m_Recovery.Remove(doc->Path());
        else if (!doc->WriteRecoveryCopy(m_Recovery))
            LogErr() << StrFormat("Cannot keep a recovery copy of %s", doc->Path().c_str())
                     << std::endl;
    }
}

void MainWindow::RemoveRecoveryCopies() {
    for (const auto& doc : m_Documents)
        m_Recovery.Remove(doc->Path());
}

// Goes through the copies left over from an earlier run and returns how many came back with a view
// shown.
int MainWindow::OfferRecovery() {
    int restored = 0;
    for (RecoveryCopy& copy : m_Recovery.FindLeftOver()) {
        std::optional<DocumentType> type = m_Registry.TypeForPath(copy.originalPath);
        DocumentTypeProvider* provider = type ? m_Registry.Find(*type) : nullptr;
        if (!provider)
            continue; // kept for an editor that can open it
        auto answer = QMessageBox::question(this, kAppTitle,
                                            QString::fromStdString(RestoreQuestion(copy)),
                                            QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        if (answer != QMessageBox::Yes) {
            // Any answer but Yes discards the copy, so the question is not asked again.
            m_Recovery.Remove(copy);
            continue;
        }
        std::unique_ptr<EditorDocument> document = provider->Restore(copy);
        if (!document) {
            ShowMessage(StrFormat("Cannot restore the unsaved changes of %s; they are kept for "
                                  "the next start.",
                                  copy.originalPath.c_str()));
            continue;
        }
        // Adopted only once Restore() has succeeded: a failed restore leaves the copy as it was
        // found, as the message above promises.
        m_Recovery.Adopt(copy); // now this editor's: its timer keeps it up to date
        // `document` is empty after the move, so the rest works through the reference Keep()
        // returns.
        EditorDocument& doc = Keep(std::move(document));
        // A document whose view cannot be shown has still been kept and its copy adopted; it is
        // just not counted.
        if (ShowFirstView(doc, provider->CreateView(doc)))
            ++restored;
    }
    return restored;
}
