#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The few things the model asks of whoever hosts it: the editor answers them with windows,
// the command-line tool on standard error, tests with recorded answers.

// Questions the model asks, so that a host can answer each kind without parsing its text.
enum class Question {
    Other,
    ReadTrackTree, // "Do You want to read the Track 3DO Tree this time? ..."
    Track3do,      // "Is this a Track 3do File" when writing a 3DO
    RemoveNode,    // "I'm removing a tree Node OK?"
    RenameMainMembers, // Save As under another name: rename the main members to match?
    ReplaceFile,       // "x already exists. Do you want to replace it?"
    SaveWithLosses, // saving over a file read with losses drops what was not read
    ReloadChanged,  // a save refused, the file changed on disk: reload it, dropping the edits?
    OverwriteChanged, // a save over a file another program changed since it was read or saved
};

// The answer a question's window offers first (its default button): the node-tree question
// recommends No.
bool DefaultsToYes(Question kind);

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

// The filters of a request as a file dialog lists them, one pattern list each:
// "Ravola Track Files (*.dat)|*.dat|" gives "Ravola Track Files (*.dat)" (the name's own
// pattern list replaced by the filter's), "All Files (*.*)|*.*|" gives "All Files (*)".
std::vector<std::string> FileDialogFilterTexts(const std::string& filter);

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
    // Whether the user asked to stop the operation (the window's Cancel); polled between steps.
    virtual bool CancelRequested() { return false; }
};

class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    // Plays a WAV image and returns when it has finished; `name` is the member's, for messages.
    virtual void PlayWave(const std::vector<std::uint8_t>& wave, const std::string& name) = 0;
};

class IProfile;
class IValueDialogs;
class Observer;
class CMip;
class C3do;
class LastTreeRead;
struct CameraRecord;

// The host's windows that the model opens when an object is explored. Each returns whether
// the user confirmed; without a host nothing opens and nothing changes.
// One line of a list the user picks from ("Add New Node..."): its text and the code it carries.
struct ListChoice {
    std::int32_t code;
    std::string text;
};

class IEditors {
public:
    virtual ~IEditors() = default;
    // Edits a copy of a camera's values; the car camera's fixed fields are not offered.
    virtual bool EditCamera(CameraRecord& values, bool carCamera) = 0;
    // Edits a track section, wall or altitude record in place.
    virtual bool EditTrackRecord(Observer& record) = 0;
    // The new name of a string table entry, or nothing when cancelled.
    virtual std::optional<std::string> EditImageName(const std::string& current) = 0;
    // The modal preview of a decoded picture.
    virtual void ShowImage(CMip& image) = 0;
    // Opens the 3DO window of a file.
    virtual void Open3doView(C3do& file) = 0;

    // The record editors of a 3DO file's tables. Each edits the values given and returns
    // whether the user confirmed; the caller turns them into an edit.
    // "Plane Editor" on A, B, C, D (planes and normals).
    virtual bool EditPlane(std::array<double, 4>& values) {
        (void)values;
        return false;
    }
    // "Handle Editor" on the string offset and the tree offset.
    virtual bool EditHandle(std::int32_t& stringOffset, std::int32_t& treeOffset) {
        (void)stringOffset, (void)treeOffset;
        return false;
    }
    // "Data Editor" on one number.
    virtual bool EditValue(std::int32_t& value) {
        (void)value;
        return false;
    }
    // "Add New Node...": the code of the line chosen, or nothing when cancelled.
    virtual std::optional<std::int32_t> ChooseFromList(const std::vector<ListChoice>& lines) {
        (void)lines;
        return std::nullopt;
    }
};

struct HostServices {
    IMessages* messages = nullptr;
    IFileDialogs* fileDialogs = nullptr;
    IProgressDisplay* progress = nullptr;
    IProfile* profile = nullptr;
    ISoundPlayer* sound = nullptr;
    IEditors* editors = nullptr;
    IValueDialogs* valueDialogs = nullptr; // foundations/ValueDialogs.h
    // Where reads record their node counts for "View 3do Stats"; none keeps them by default.
    LastTreeRead* lastTreeRead = nullptr;
    // The normal and the error log channel (Log.h binds them).
    std::ostream* out = nullptr;
    std::ostream* err = nullptr;
    // The loading messages of the error channel (LogProgress); null: the error channel itself.
    std::ostream* progressLog = nullptr;
};

// The current services; never null. Defaults: messages go to the error log, questions are
// answered no, dialogs are cancelled, progress and sound do nothing, the profile is in memory,
// the log channels are the process's standard output and error streams.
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

// What a read that ran out of memory and went on with part of the file shows.
inline constexpr const char* kOutOfMemoryMessage = "Out of Memory Exception";

// Shorthands used throughout the model.
void ShowMessage(const std::string& text);
bool AskYesNo(const std::string& text, Question kind = Question::Other);
void NoteOutOfMemory();
