#pragma once

#include "foundations/Host.h"
#include "foundations/Log.h"
#include "foundations/ValueDialogs.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Runs in the folder, then returns to where the test was.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& dir) : m_Old(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~InFolder() { std::filesystem::current_path(m_Old); }

private:
    std::filesystem::path m_Old;
};

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return m_Path; }
    std::string operator/(const std::string& name) const { return (m_Path / name).string(); }

private:
    std::filesystem::path m_Path;
};

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes);
void WriteFile(const std::string& path, const std::string& text);
std::vector<std::uint8_t> ReadFileBytes(const std::string& path);
std::vector<std::uint8_t> ToBytes(const std::string& s);

// One member of a fixture archive.
struct Member {
    std::string name;
    std::vector<std::uint8_t> data;
    std::uint16_t flags = 5;
};
// A .dat archive laid out as the system builds them: directory, then contiguous data.
std::vector<std::uint8_t> MakeArchive(const std::vector<Member>& members);

// The host's editor windows as functions a test sets; unset ones answer "cancelled". Installed
// for the object's lifetime.
class ScopedEditors : public IEditors {
public:
    ScopedEditors() : m_Host(HostServices{nullptr, nullptr, nullptr, nullptr, nullptr, this}) {}
    bool EditCamera(CameraRecord& values, bool carCamera) override {
        return camera && camera(values, carCamera);
    }
    bool EditTrackRecord(Observer& record) override { return trackRecord && trackRecord(record); }
    std::optional<std::string> EditImageName(const std::string& current) override {
        return imageName ? imageName(current) : std::nullopt;
    }
    void ShowImage(CMip& image) override {
        if (showImage)
            showImage(image);
    }
    void Open3doView(C3do& file) override {
        if (open3doView)
            open3doView(file);
    }

    bool EditPlane(std::array<double, 4>& values) override { return plane && plane(values); }
    bool EditHandle(std::int32_t& stringOffset, std::int32_t& treeOffset) override {
        return handle && handle(stringOffset, treeOffset);
    }
    bool EditValue(std::int32_t& v) override { return value && value(v); }
    std::optional<std::int32_t> ChooseFromList(const std::vector<ListChoice>& lines) override {
        return choose ? choose(lines) : std::nullopt;
    }

    std::function<bool(CameraRecord&, bool)> camera;
    std::function<bool(std::array<double, 4>&)> plane;
    std::function<bool(std::int32_t&, std::int32_t&)> handle;
    std::function<bool(std::int32_t&)> value;
    std::function<std::optional<std::int32_t>(const std::vector<ListChoice>&)> choose;
    std::function<bool(Observer&)> trackRecord;
    std::function<std::optional<std::string>(const std::string&)> imageName;
    std::function<void(CMip&)> showImage;
    std::function<void(C3do&)> open3doView;

private:
    ScopedHost m_Host;
};

// Records what the model shows and answers its questions.
class RecordingHost : public IMessages {
public:
    RecordingHost();
    void MessageBox(const std::string& text) override { messages.push_back(text); }
    bool AskYesNo(const std::string& text, Question kind) override {
        questions.push_back(text);
        return kind == Question::ReadTrackTree ? readTrackTree
               : kind == Question::Track3do    ? track3do
               : kind == Question::RemoveNode  ? removeNode
               : kind == Question::RenameMainMembers ? renameMainMembers
               : kind == Question::ReplaceFile ? replaceFile
               : kind == Question::SaveWithLosses ? saveWithLosses
               : kind == Question::ReloadChanged ? reloadChanged
               : kind == Question::OverwriteChanged ? overwriteChanged
                                               : false;
    }

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    bool readTrackTree = true;
    bool track3do = false;
    bool removeNode = true;
    bool renameMainMembers = false;
    bool replaceFile = false;
    bool saveWithLosses = false;
    bool reloadChanged = false;
    bool overwriteChanged = false;
    std::ostringstream log; // both channels, in the order written

private:
    ScopedHost m_Host;
    ScopedLogs m_Logs;
};

// The host's file dialogs: each request recorded, each answered with `answer` (none: a cancel).
class RecordingFileDialogs : public IFileDialogs {
public:
    std::optional<std::string> Run(const FileDialogRequest& request) override {
        requests.push_back(request);
        return answer;
    }
    std::vector<FileDialogRequest> requests;
    std::optional<std::string> answer;
};

// The host's value dialogs, answered from a script. Each run records what the dialog showed,
// then takes answers until one closes it: an answer acts on the open dialog (presses its
// buttons), then cancels or presses OK with its texts (the shown ones when it has none). A text
// the dialog rejects records the message and leaves it open for the next answer; with no
// answer left the dialog is cancelled.
class RecordingDialogs : public IValueDialogs {
public:
    struct Answer {
        std::vector<std::string> texts;
        bool ok = true;
        std::function<void(CValueDialog&)> act;
    };
    struct Shown {
        std::string caption, description;
        std::vector<std::string> labels, texts;
    };

    RecordingDialogs() : m_Host(HostServices{.valueDialogs = this}) {}
    bool Run(CValueDialog& dialog) override;
    void Ok(std::vector<std::string> texts = {}) {
        answers.push_back({std::move(texts), true, {}});
    }
    void Cancel() { answers.push_back({{}, false, {}}); }
    // The colour chooser's answers in turn (nothing: cancelled); cancelled when none are left.
    std::optional<DialogColour> ChooseColour(DialogColour initial) override;
    bool RunPolygonEditor(CPolygonEditor& editor) override {
        return polygonEditor ? polygonEditor(editor) : false;
    }
    std::deque<std::optional<DialogColour>> colours;
    std::vector<DialogColour> colourPresets;
    std::function<bool(CPolygonEditor&)> polygonEditor;

    std::deque<Answer> answers;
    std::vector<Shown> shown;
    std::vector<std::string> messages; // of rejected texts

private:
    ScopedHost m_Host;
};
