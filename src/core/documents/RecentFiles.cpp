/*
 * Keeps a short list of paths, newest first, and moves it to and from the profile. Add and Remove
 * pass their path through Normal so that different spellings of one file compare equal, while Load
 * takes the stored strings as they are.
 */
#include "documents/RecentFiles.h"

#include "foundations/Profile.h"

#include <algorithm>
#include <filesystem>

namespace {
constexpr const char* kSection = "Recent File List";

std::string Key(int i) {
    return "File" + std::to_string(i + 1);
}

// Makes the path absolute and folds its dots, so "a/../demo.dat" and "demo.dat" give the same
// text. If no absolute path can be formed, the given one is folded instead.
std::string Normal(const std::string& path) {
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(path, ec);
    return (ec ? std::filesystem::path(path) : abs).lexically_normal().string();
}
} // namespace

void RecentFiles::Load(IProfile& profile) {
    m_Paths.clear();
    for (int i = 0; i < kSize; ++i) {
        std::string path = profile.GetProfileString(kSection, Key(i), "");
        if (!path.empty() && std::find(m_Paths.begin(), m_Paths.end(), path) == m_Paths.end())
            m_Paths.push_back(path);
    }
}

void RecentFiles::Save(IProfile& profile) const {
    // Unused slots are written as empty strings, which clears entries left by a longer list; Load
    // skips them.
    for (int i = 0; i < kSize; ++i)
        profile.WriteProfileString(kSection, Key(i),
                                   i < static_cast<int>(m_Paths.size()) ? m_Paths[i] : "");
}

void RecentFiles::Add(const std::string& path) {
    std::string p = Normal(path);
    // Removing first keeps the list free of repeats.
    Remove(p);
    m_Paths.insert(m_Paths.begin(), p);
    if (m_Paths.size() > kSize)
        m_Paths.resize(kSize);
}

void RecentFiles::Remove(const std::string& path) {
    std::string p = Normal(path);
    m_Paths.erase(std::remove(m_Paths.begin(), m_Paths.end(), p), m_Paths.end());
}

std::string RecentFiles::MenuText(std::size_t i) const {
    const std::string& path = m_Paths.at(i);
    std::string name = std::filesystem::path(path).filename().string();
    // The count includes entry i itself, so only 2 or more means a shared name.
    auto sameName = std::count_if(m_Paths.begin(), m_Paths.end(), [&](const std::string& p) {
        return std::filesystem::path(p).filename().string() == name;
    });
    std::string shown = sameName > 1 ? path : name;
    // A '&' in a file name is shown, not taken as the mnemonic.
    std::string escaped;
    for (char c : shown) {
        if (c == '&')
            escaped += '&';
        escaped += c;
    }
    return "&" + std::to_string(i + 1) + " " + escaped;
}
