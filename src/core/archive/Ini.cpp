/*
 * Turns INI text into a map from lower-cased section and key to value, and shows the file and its
 * track values in the tree. Parse fills the map and Get reads it, both lowering their keys the
 * same way. LoadFromPath has to put the path in m_Name first, because CTrackIni's ReadFromStream
 * ignores its stream and parses that path, and the tree items print it.
 */
#include "archive/Ini.h"
#include "foundations/FileCheck.h"

#include "foundations/Format.h"
#include "foundations/Paths.h"

#include <fstream>

namespace {
std::string Trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n");
    if (b == std::string::npos)
        return "";
    auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}
} // namespace

IniValues IniValues::Parse(const std::string& path) {
    IniValues values;
    // A pipe or device beside the track would block the open or never end.
    std::ifstream in;
    if (!WhyNotReadable(path))
        in.open(path, std::ios::binary);
    std::string section;
    std::string line;
    // A stream that was never opened fails the first getline, so a refused file gives an empty map
    // and Get answers with its defaults.
    while (in && std::getline(in, line)) {
        std::string t = Trim(line);
        if (t.empty() || t[0] == ';')
            continue;
        if (t[0] == '[') {
            auto close = t.find(']');
            // A header with no ']' gets the name "\n", which getline never leaves inside a line,
            // so the keys below it join no section named in the file.
            section = close == std::string::npos ? std::string("\n")
                                                 : ToLower(Trim(t.substr(1, close - 1)));
            continue;
        }
        // Only the first '=' splits the line: "a = b = c" gives the key "a" and the value "b = c".
        auto eq = t.find('=');
        if (eq == std::string::npos)
            continue;
        std::string value = Trim(t.substr(eq + 1));
        // A value in matching quotes loses them, as the profile reader does.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        // emplace leaves an existing entry alone, which is what makes the first occurrence win;
        // assigning through [] would let the last one win.
        values.m_Values.emplace(std::make_pair(section, ToLower(Trim(t.substr(0, eq)))), value);
    }
    return values;
}

std::string IniValues::Get(const std::string& section, const std::string& key,
                           const std::string& def, std::size_t maxLength) const {
    auto it = m_Values.find({ToLower(section), ToLower(key)});
    if (it == m_Values.end())
        return def;
    // The cut applies to stored values only; def is returned whole.
    return it->second.substr(0, maxLength);
}

int CIni::LoadFromPath(const std::string& path) {
    m_Name = path;
    m_Loaded = ReadFile(path);
    return m_Loaded;
}

TreeItem CIni::AddFileItem(TreeItem parent, ITreePanel& panel) {
    if (!m_Loaded) {
        panel.AddItem(parent, StrFormat("Could not load Ini File %s", m_Name.c_str()),
                      TreeImage::LoadFailed);
        return kNoItem;
    }
    return panel.AddItem(parent, StrFormat("Ini File %s", m_Name.c_str()), TreeImage::File);
}

void CIni::AddToTree(TreeItem parent, ITreePanel& panel) {
    AddFileItem(parent, panel);
}

int CTrackIni::ReadFromStream(BinaryReader&) {
    IniValues ini = IniValues::Parse(m_Name);
    m_TrackName = ini.Get("track", "track_name", "NULL");
    m_TrackNameShort = ini.Get("track", "track_name_short", "NULL");
    m_TrackNumTurns = ini.Get("track", "track_num_turns", "NULL");
    m_TrackLength = ini.Get("track", "track_length", "NULL");
    m_TrackAltitude = ini.Get("track", "track_altitude", "NULL");
    return 1;
}

void CTrackIni::AddToTree(TreeItem parent, ITreePanel& panel) {
    TreeItem file = AddFileItem(parent, panel);
    if (!file)
        return;
    TreeItem track = panel.AddItem(file, "Track", TreeImage::File);
    panel.AddItem(track, "Track_Name=" + m_TrackName, TreeImage::Value);
    panel.AddItem(track, "Track_Name_Short=" + m_TrackNameShort, TreeImage::Value);
    panel.AddItem(track, "Track_Number_Turns=" + m_TrackNumTurns, TreeImage::Value);
    panel.AddItem(track, "Track_Length=" + m_TrackLength, TreeImage::Value);
    panel.AddItem(track, "Track_Altitude=" + m_TrackAltitude, TreeImage::Value);
}
