#pragma once

#include "foundations/Host.h"
#include "foundations/Profile.h"
#include "SoundPlayer.h"

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressBar;
class QSettings;
class QWidget;

// The core's host interfaces on Qt: message boxes, file dialogs, the profile in QSettings and
// the "Please Wait" window.

// Title of the editor's message boxes.
constexpr const char* kAppTitle = "Ravola Stradel";

class QtMessages : public IMessages {
public:
    void MessageBox(const std::string& text) override;
    bool AskYesNo(const std::string& text, Question kind) override;
};

// Turns "Name (*.x)|*.x|All Files (*.*)|*.*|" into Qt's "Name (*.x);;All Files (*.*)".
QStringList QtFilters(const std::string& filter);

class QtFileDialogs : public IFileDialogs {
public:
    std::optional<std::string> Run(const FileDialogRequest& request) override;
};

// Sections are QSettings groups: "Preferences/RavolaLocation".
class SettingsProfile : public IProfile {
public:
    explicit SettingsProfile(QSettings& settings) : m_Settings(settings) {}
    int GetProfileInt(const std::string& section, const std::string& key, int def) override;
    void WriteProfileInt(const std::string& section, const std::string& key, int value) override;
    std::string GetProfileString(const std::string& section, const std::string& key,
                                 const std::string& def) override;
    void WriteProfileString(const std::string& section, const std::string& key,
                            const std::string& value) override;

private:
    QSettings& m_Settings;
};

// The modeless "Please Wait" window: a label and a bar from 0 to 100.
class ProgressWindow : public QDialog {
    Q_OBJECT
public:
    explicit ProgressWindow(QWidget* parent = nullptr);
    void SetProgress(const QString& text, int position);
    QString Text() const;
    int Position() const;

private:
    QLabel* m_Label;
    QProgressBar* m_Bar;
};

class QtProgress : public IProgressDisplay {
public:
    explicit QtProgress(QWidget* owner = nullptr) : m_Owner(owner) {}
    ~QtProgress() override;
    void Show() override;
    void Set(const std::string& text, int position) override;
    void Close() override;
    // The window while it is open, for tests.
    ProgressWindow* Window() const { return m_Window; }

private:
    QWidget* m_Owner;
    QPointer<ProgressWindow> m_Window;
};

// The messages, dialogs, progress window, profile and sound player of the editor, installed for its life.
class QtHostServices {
public:
    QtHostServices(QSettings& settings, QWidget* progressOwner);
    IProfile& Profile() { return m_Profile; }
    QtProgress& Progress() { return m_Progress; }

private:
    QtMessages m_Messages;
    QtFileDialogs m_Dialogs;
    QtProgress m_Progress;
    SettingsProfile m_Profile;
    QtSoundPlayer m_Sound;
    ScopedHost m_Scope;
};
