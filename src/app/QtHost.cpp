/*
 * Puts message boxes, file dialogs, the settings profile and the progress window behind the core's
 * host interfaces, turning std::string into QString and back at the border. QtHostServices owns
 * one object of each kind and hands their addresses to a ScopedHost. Message boxes and file
 * dialogs pick their parent window at the moment of the call, while the progress window belongs to
 * the owner given at construction.
 */
#include "QtHost.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QSettings>
#include <QVBoxLayout>

namespace {
QWidget* Owner() {
    // A modal dialog blocks the windows behind it, so a box asked for while one is open takes that
    // dialog as its parent, not the window below.
    QWidget* w = QApplication::activeModalWidget();
    return w ? w : QApplication::activeWindow();
}
QString Key(const std::string& section, const std::string& key) {
    return QString::fromStdString(section) + '/' + QString::fromStdString(key);
}
} // namespace

void QtMessages::MessageBox(const std::string& text) {
    QMessageBox::information(Owner(), kAppTitle, QString::fromStdString(text), QMessageBox::Ok);
}

bool QtMessages::AskYesNo(const std::string& text, Question kind) {
    return QMessageBox::question(Owner(), kAppTitle, QString::fromStdString(text),
                                 QMessageBox::Yes | QMessageBox::No,
                                 DefaultsToYes(kind) ? QMessageBox::Yes : QMessageBox::No) ==
           QMessageBox::Yes;
}

QStringList QtFilters(const std::string& filter) {
    QStringList out;
    for (const std::string& text : FileDialogFilterTexts(filter))
        out << QString::fromStdString(text);
    return out;
}

std::optional<std::string> QtFileDialogs::Run(const FileDialogRequest& request) {
    QFileDialog dialog(Owner());
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters = QtFilters(request.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    QString suffix = QString::fromStdString(request.defaultExtension);
    // Reduces an extension given as a pattern to the bare suffix: "*.abc" loses the star, then the
    // dot, and leaves "abc".
    while (suffix.startsWith('*') || suffix.startsWith('.'))
        suffix.remove(0, 1);
    dialog.setDefaultSuffix(suffix);
    if (!request.initialName.empty())
        dialog.selectFile(QString::fromStdString(request.initialName));
    // Cancelling gives no value, which the caller can tell from a chosen path.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first().toStdString();
}

int SettingsProfile::GetProfileInt(const std::string& section, const std::string& key, int def) {
    bool ok = false;
    // A stored value that is no number would convert to 0; `ok` tells the two apart, so the
    // caller's default is returned instead.
    int v = m_Settings.value(Key(section, key), def).toInt(&ok);
    return ok ? v : def;
}
void SettingsProfile::WriteProfileInt(const std::string& section, const std::string& key, int value) {
    m_Settings.setValue(Key(section, key), value);
}
std::string SettingsProfile::GetProfileString(const std::string& section, const std::string& key,
                                              const std::string& def) {
    return m_Settings.value(Key(section, key), QString::fromStdString(def)).toString().toStdString();
}
void SettingsProfile::WriteProfileString(const std::string& section, const std::string& key,
                                         const std::string& value) {
    m_Settings.setValue(Key(section, key), QString::fromStdString(value));
}

ProgressWindow::ProgressWindow(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Please Wait");
    setModal(false);
    setAccessibleName("Please Wait");
    auto* layout = new QVBoxLayout(this);
    m_Bar = new QProgressBar(this);
    m_Bar->setRange(0, 100);
    m_Bar->setAccessibleName("Progress");
    m_Label = new QLabel("Loading .....Please Wait", this);
    m_Label->setAccessibleDescription("Progress text");
    layout->addWidget(m_Bar);
    layout->addWidget(m_Label);
    setMinimumWidth(320);
}

void ProgressWindow::SetProgress(const QString& text, int position) {
    m_Label->setText(text);
    m_Bar->setValue(position);
    // Long operations run on this thread: paint now, and let the output panel paint too.
    m_Bar->repaint();
    m_Label->repaint();
    // User input stays queued while other events are handled, so a click or key cannot start a
    // second command in the middle of the running operation.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString ProgressWindow::Text() const {
    return m_Label->text();
}
int ProgressWindow::Position() const {
    return m_Bar->value();
}

QtProgress::~QtProgress() {
    // The QPointer is null if the owner has already destroyed the window as its child, and
    // deleting null does nothing.
    delete m_Window;
}

void QtProgress::Show() {
    if (!m_Window)
        m_Window = new ProgressWindow(m_Owner);
    m_Window->show();
    m_Window->raise();
}

void QtProgress::Set(const std::string& text, int position) {
    // Progress reported before Show() or after Close() is dropped.
    if (m_Window)
        m_Window->SetProgress(QString::fromStdString(text), position);
}

void QtProgress::Close() {
    if (m_Window) {
        m_Window->accept();
        // Deletion waits for the event loop, so the window outlives any of its events still being
        // handled; clearing the pointer at once makes the next Show() build a new one.
        m_Window->deleteLater();
        m_Window = nullptr;
    }
}

// Members are built in the order the class declares them, so m_Scope comes last, when the objects
// it is given pointers to exist, and is destroyed before them.
QtHostServices::QtHostServices(QSettings& settings, QWidget* progressOwner)
    : m_Progress(progressOwner), m_Profile(settings),
      m_Scope(HostServices{&m_Messages, &m_Dialogs, &m_Progress, &m_Profile, &m_Sound}) {}
