#pragma once

#include <string>
#include <vector>

class IProfile;

// The recent-file list of the File menu: four paths, the latest first, kept in the profile
// (section "Recent File List", keys "File1" to "File4").
class RecentFiles {
public:
    static constexpr int kSize = 4;

    void Load(IProfile& profile);
    void Save(IProfile& profile) const;

    // Puts the path first; an entry for the same file moves up rather than repeating.
    void Add(const std::string& path);
    void Remove(const std::string& path);
    const std::vector<std::string>& Paths() const { return m_Paths; }
    // The menu text of entry i: "&1 demo.dat" (the file name; the full path when two entries
    // share a name).
    std::string MenuText(std::size_t i) const;

private:
    std::vector<std::string> m_Paths;
};
