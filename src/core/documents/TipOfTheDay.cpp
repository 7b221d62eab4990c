/*
 * Serves the tips of a text file one line at a time and resumes in the next run where this one
 * stopped. The constructor restores the saved file position and reads a tip at once, NextTip goes
 * on from the stream's own position, and the destructor saves where that ended up.
 */
#include "documents/TipOfTheDay.h"
#include "foundations/FileCheck.h"

#include "foundations/Host.h"
#include "foundations/Profile.h"

#include <cstring>
#include <ctime>
#include <sys/stat.h>

namespace {

constexpr const char* kSection = "Tip";
constexpr const char* kMissing = "Tips file does not exist in the prescribed directory";
constexpr const char* kTrouble = "Trouble reading the tips file";

std::string ModificationTime(std::FILE* file) {
    struct stat st {};
    if (fstat(fileno(file), &st) != 0)
        return {};
    std::tm tm{};
    localtime_r(&st.st_mtime, &tm);
    char text[64] = {};
    std::strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y", &tm);
    std::string s = text;
    while (!s.empty() && s.back() == ' ')
        s.pop_back();
    return s;
}

// The first character alone decides: empty and indented lines and those starting with ';' are
// passed over.
bool IsTipLine(const char* line) {
    return line[0] != ' ' && line[0] != '\t' && line[0] != '\n' && line[0] != '\r' &&
           line[0] != ';' && line[0] != '\0';
}

} // namespace

TipOfTheDay::TipOfTheDay(IProfile& profile, const std::string& path) : m_Profile(profile) {
    m_ShowAtStartup = ShowAtStartup(profile);
    long position = profile.GetProfileInt(kSection, "FilePos", 0);
    m_File = WhyNotReadable(path) ? nullptr : std::fopen(path.c_str(), "r");
    if (!m_File) {
        m_Text = kMissing;
        return;
    }
    std::string stamp = ModificationTime(m_File);
    // A position saved for other contents could fall in the middle of a line, so a file with a new
    // modification time is read from the top.
    if (stamp != profile.GetProfileString(kSection, "TimeStamp", "")) {
        position = 0;
        profile.WriteProfileString(kSection, "TimeStamp", stamp);
    }
    if (position < 0 || std::fseek(m_File, position, SEEK_SET) != 0) {
        Trouble();
        return;
    }
    NextTip();
}

TipOfTheDay::~TipOfTheDay() {
    if (!m_File)
        return;
    // The stream stands just after the last line read, so the next run opens with the tip that
    // follows it.
    m_Profile.WriteProfileInt(kSection, "FilePos", static_cast<int>(std::ftell(m_File)));
    std::fclose(m_File);
}

bool TipOfTheDay::ShowAtStartup(IProfile& profile) {
    return profile.GetProfileInt(kSection, "StartUp", 0) == 0;
}

void TipOfTheDay::NextTip() {
    if (!m_File)
        return;
    char line[1000];
    // A file without a tip line would be read round and round: one full pass is enough.
    int wraps = 0;
    for (;;) {
        if (std::fgets(line, sizeof line, m_File)) {
            if (!IsTipLine(line))
                continue;
            std::size_t n = std::strlen(line);
            while (n && (line[n - 1] == '\n' || line[n - 1] == '\r'))
                line[--n] = '\0';
            m_Text = line;
            return;
        }
        // Reached at the end of the file or on a read error. The first time rewinds and reads on;
        // the second leaves the tip empty without a message, which is kept for a failed seek.
        if (++wraps > 1 || std::fseek(m_File, 0, SEEK_SET) != 0) {
            if (wraps <= 1)
                Trouble();
            m_Text.clear();
            return;
        }
        // fseek clears the end-of-file mark only; this clears a read error as well.
        std::clearerr(m_File);
    }
}

void TipOfTheDay::Accept(bool showAtStartup) {
    m_ShowAtStartup = showAtStartup;
    m_Profile.WriteProfileInt(kSection, "StartUp", showAtStartup ? 0 : 1);
}

void TipOfTheDay::Trouble() {
    ShowMessage(kTrouble);
}
