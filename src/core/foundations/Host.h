#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The few things the model asks of whoever hosts it: the editor answers them with windows,
// the command-line tool on standard error, tests with recorded answers.

// Questions the model asks, so that a host can answer each kind without parsing its text.
enum class Question {
    Other,
    ReadTrackTree, // "Do You want to read the Track 3DO Tree this time? ..."
    Track3do,      // "Is this a Track 3do File" when writing a 3DO
};

class IMessages {
public:
    virtual ~IMessages() = default;
    // A modal message box with an OK button.
    virtual void MessageBox(const std::string& text) = 0;
    // A yes/no question; true for yes.
    virtual bool AskYesNo(const std::string& text, Question kind) = 0;
    // The model ran out of memory and went on with what it had (it has told the user in its
    // own words already); a host that reports success or failure must report failure.
    virtual void OutOfMemory() {}
};

struct FileDialogRequest {
    bool save = false;
    std::string initialName;
    std::string defaultExtension;
    std::string filter; // "Text(*.x)|*.x|All Files (*.*)|*.*|"
};

class IFileDialogs {
public:
    virtual ~IFileDialogs() = default;
    // The chosen path, or nothing when the user cancels.
    virtual std::optional<std::string> Run(const FileDialogRequest& request) = 0;
};

// The "Please Wait" window: shown, updated, closed by CProgress.
class IProgressDisplay {
public:
    virtual ~IProgressDisplay() = default;
    virtual void Show() = 0;
    virtual void Set(const std::string& text, int position) = 0;
    virtual void Close() = 0;
};

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // Plays a WAV image and returns when it has finished.
    virtual void PlayWave(const std::vector<std::uint8_t>& wave) = 0;
};

class IProfile;

struct HostServices {
    IMessages* messages;
    IFileDialogs* fileDialogs;
    IProgressDisplay* progress;
    IProfile* profile;
    ISoundPlayer* sound;
};

// The current services; never null. Defaults: messages go to the error log, questions are
// answered no, dialogs are cancelled, progress and sound do nothing, the profile is in memory.
HostServices& Host();
HostServices DefaultHost();

// Installs services for the lifetime of the object (null members keep the current ones).
class ScopedHost {
public:
    explicit ScopedHost(const HostServices& services);
    ~ScopedHost();
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

private:
    HostServices m_Previous;
};

// Shorthands used throughout the model.
void ShowMessage(const std::string& text);
bool AskYesNo(const std::string& text, Question kind = Question::Other);
void NoteOutOfMemory();
