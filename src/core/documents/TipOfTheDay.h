#pragma once

#include <cstdio>
#include <string>

class IProfile;

// The logic of the Tip of the Day box: where it reads in the tips file, which line is a tip,
// and what it keeps in the profile (section "Tip").
class TipOfTheDay {
public:
    // Opens the tips file (by default "tips.txt" in the current folder) and reads the first tip.
    explicit TipOfTheDay(IProfile& profile, const std::string& path = "tips.txt");
    // Stores the read position.
    ~TipOfTheDay();
    TipOfTheDay(const TipOfTheDay&) = delete;
    TipOfTheDay& operator=(const TipOfTheDay&) = delete;

    // Whether the box shows at start-up ("Tip"/"StartUp" = 0).
    static bool ShowAtStartup(IProfile& profile);

    bool FileOpened() const { return m_File != nullptr; }
    // The current tip, or the text shown when the file is missing.
    const std::string& Text() const { return m_Text; }
    bool ShowAtStartupChecked() const { return m_ShowAtStartup; }

    // Reads the next tip; at the end of the file it starts again at its beginning. A file
    // holding no tip line gives an empty tip after one full pass.
    void NextTip();
    // "Close" (OK) with the check box's state.
    void Accept(bool showAtStartup);

private:
    void Trouble();

    IProfile& m_Profile;
    std::FILE* m_File = nullptr;
    std::string m_Text;
    bool m_ShowAtStartup = true;
};
