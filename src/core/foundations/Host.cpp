#include "foundations/Host.h"

#include "foundations/Log.h"
#include "foundations/Profile.h"
#include "foundations/ValueDialogs.h"

#include <iostream>

namespace {

class QuietMessages : public IMessages {
public:
    // LogErr asks Host() for its channel, so these messages follow a redirected error log.
    void MessageBox(const std::string& text) override { LogErr() << text << std::endl; }
    // No is the answer for each kind, even where DefaultsToYes says yes.
    bool AskYesNo(const std::string&, Question) override { return false; }
};

class CancelDialogs : public IFileDialogs {
public:
    std::optional<std::string> Run(const FileDialogRequest&) override { return std::nullopt; }
};

class NoProgress : public IProgressDisplay {
public:
    void Show() override {}
    void Set(const std::string&, int) override {}
    void Close() override {}
};

class NoSound : public ISoundPlayer {
public:
    void PlayWave(const std::vector<std::uint8_t>&, const std::string&) override {}
};

class NoEditors : public IEditors {
public:
    bool EditCamera(CameraRecord&, bool) override { return false; }
    bool EditTrackRecord(Observer&) override { return false; }
    std::optional<std::string> EditImageName(const std::string&) override { return std::nullopt; }
    void ShowImage(CMip&) override {}
    void Open3doView(C3do&) override {}
};

class CancelValueDialogs : public IValueDialogs {
public:
    bool Run(CValueDialog&) override { return false; }
};

HostServices& Current() {
    // Built on first use and then shared by the whole process; callers get a reference, so what
    // they change stays changed.
    static HostServices services = DefaultHost();
    return services;
}

} // namespace

HostServices DefaultHost() {
    static QuietMessages messages;
    static CancelDialogs dialogs;
    static NoProgress progress;
    static MemoryProfile profile;
    static NoSound sound;
    static NoEditors editors;
    static CancelValueDialogs valueDialogs;
    // These initialisers go by position and must keep the order of the members in HostServices.
    HostServices services{&messages, &dialogs, &progress, &profile, &sound, &editors, &valueDialogs};
    services.out = &std::cout;
    services.err = &std::cerr;
    return services;
}

HostServices& Host() {
    return Current();
}

// The whole set is copied before anything is replaced. Only pointers are kept, so the services
// passed in must outlive this object. A null member means "keep", so it cannot switch off a
// service set earlier.
ScopedHost::ScopedHost(const HostServices& services) : m_Previous(Current()) {
    HostServices& cur = Current();
    if (services.messages)
        cur.messages = services.messages;
    if (services.fileDialogs)
        cur.fileDialogs = services.fileDialogs;
    if (services.progress)
        cur.progress = services.progress;
    if (services.profile)
        cur.profile = services.profile;
    if (services.sound)
        cur.sound = services.sound;
    if (services.editors)
        cur.editors = services.editors;
    if (services.valueDialogs)
        cur.valueDialogs = services.valueDialogs;
    if (services.lastTreeRead)
        cur.lastTreeRead = services.lastTreeRead;
    if (services.out)
        cur.out = services.out;
    if (services.progressLog)
        cur.progressLog = services.progressLog;
    if (services.err)
        cur.err = services.err;
}

ScopedHost::~ScopedHost() {
    // All members go back, including log channels bound meanwhile. Nested scopes must therefore
    // end in reverse order, or an older set would overwrite a newer one.
    Current() = m_Previous;
}

void ShowMessage(const std::string& text) {
    Host().messages->MessageBox(text);
}

void NoteOutOfMemory() {
    Host().messages->OutOfMemory();
}

bool AskYesNo(const std::string& text, Question kind) {
    return Host().messages->AskYesNo(text, kind);
}

bool DefaultsToYes(Question kind) {
    // The kinds listed offer No first; the others, Question::Other among them, offer Yes.
    return kind != Question::ReadTrackTree && kind != Question::ReplaceFile &&
           kind != Question::SaveWithLosses && kind != Question::ReloadChanged &&
           kind != Question::OverwriteChanged;
}

// Splits the filter at its bars and then joins each name with its pattern list:
// "Text(*.x)|*.x;*.y|" gives "Text (*.x *.y)".
std::vector<std::string> FileDialogFilterTexts(const std::string& filter) {
    std::vector<std::string> parts;
    std::string::size_type from = 0;
    // A closing bar leaves one empty part at the end: "A|*.a|" splits into "A", "*.a" and "".
    while (from <= filter.size()) {
        auto bar = filter.find('|', from);
        if (bar == std::string::npos) {
            parts.push_back(filter.substr(from));
            break;
        }
        parts.push_back(filter.substr(from, bar - from));
        from = bar + 1;
    }
    std::vector<std::string> out;
    // Parts are taken in pairs, so a last part without a partner is passed over.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::string name = parts[i];
        if (name.empty())
            continue;
        if (!name.empty() && name.back() == ')') {
            // The last bracket is searched for, so "Files (old) (*.x)" keeps "Files (old)".
            auto open = name.rfind('(');
            if (open != std::string::npos)
                name.erase(open);
        }
        while (!name.empty() && name.back() == ' ')
            name.pop_back();
        std::string patterns;
        std::string::size_type at = 0;
        const std::string& list = parts[i + 1];
        while (at <= list.size()) {
            auto semi = list.find(';', at);
            // At the last pattern semi is npos, which as a length takes the rest of the list.
            std::string one = list.substr(at, semi == std::string::npos ? semi : semi - at);
            // As a shell-style pattern, *.* would match only names with a dot in them.
            if (one == "*.*")
                one = "*";
            if (!one.empty())
                patterns += (patterns.empty() ? "" : " ") + one;
            if (semi == std::string::npos)
                break;
            at = semi + 1;
        }
        out.push_back(name + " (" + patterns + ")");
    }
    return out;
}
