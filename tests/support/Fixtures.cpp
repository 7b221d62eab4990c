/*
 * Gives tests throwaway folders, whole-file reading and writing, an archive built in memory, and
 * dialogs answered from queues while recording what they were shown.
 */
#include "support/Fixtures.h"

#include "support/Bytes.h"

#include <fstream>
#include <random>

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        m_Path = fs::temp_directory_path() / ("stradel-test-" + std::to_string(rd()));
        // Returns false if the folder already exists, and the loop then tries another number;
        // other errors throw.
        if (fs::create_directory(m_Path))
            break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // A test may have removed access rights, which could block the deletion. The error codes keep
    // the destructor from throwing.
    fs::permissions(m_Path, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(m_Path, ec);
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

void WriteFile(const std::string& path, const std::string& text) {
    WriteFile(path, ToBytes(text));
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives an empty vector.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::uint8_t> ToBytes(const std::string& s) {
    return {s.begin(), s.end()};
}

std::vector<std::uint8_t> MakeArchive(const std::vector<Member>& members) {
    Bytes b;
    b.u16(static_cast<std::uint16_t>(members.size()));
    // Data follows the two-byte count and 27 bytes for each entry (2 + 4 + 4 + 13 + 4). Two
    // members of 10 and 5 bytes start at 56 and 66.
    std::int32_t offset = static_cast<std::int32_t>(2 + 27 * members.size());
    for (const Member& m : members) {
        auto len = static_cast<std::int32_t>(m.data.size());
        b.u16(m.flags).i32(len).i32(len).fixed(m.name, 13).i32(offset);
        offset += len;
    }
    for (const Member& m : members)
        b.raw(m.data);
    return b.data();
}

RecordingHost::RecordingHost()
    : m_Host(HostServices{this, nullptr, nullptr, nullptr, nullptr}), m_Logs(log) {}

std::optional<DialogColour> RecordingDialogs::ChooseColour(DialogColour initial) {
    colourPresets.push_back(initial);
    // An empty queue acts as a cancelled dialog, though the preset is still recorded.
    if (colours.empty())
        return std::nullopt;
    auto c = colours.front();
    colours.pop_front();
    return c;
}

bool RecordingDialogs::Run(CValueDialog& dialog) {
    // Texts are captured before an answer acts on the dialog, and serve as the input when the
    // answer brings none.
    Shown s{dialog.m_Caption, dialog.m_Description, {}, {}};
    for (int i = 0; i < dialog.FieldCount(); ++i) {
        s.labels.push_back(dialog.Label(i));
        s.texts.push_back(dialog.Text(i));
    }
    shown.push_back(s);
    while (!answers.empty()) {
        Answer a = std::move(answers.front());
        answers.pop_front();
        if (a.act)
            a.act(dialog);
        if (!a.ok)
            return false;
        auto error = dialog.Accept(a.texts.empty() ? s.texts : a.texts);
        if (!error)
            return true;
        // A refused input is noted and the next answer tried, as a user would retry; running out
        // of answers counts as cancelling.
        messages.push_back(*error);
    }
    return false;
}
