#pragma once

#include "foundations/RavolaFile.h"

#include <map>
#include <string>

// The values of an INI text file, looked up as the system's profile reader does: sections and
// keys match ignoring case, the first occurrence wins, values are trimmed and cut to
// `maxLength` characters, and `def` stands for a missing file, section or key.
class IniValues {
public:
    static IniValues Parse(const std::string& path);
    std::string Get(const std::string& section, const std::string& key, const std::string& def,
                    std::size_t maxLength = 255) const;

private:
    std::map<std::pair<std::string, std::string>, std::string> m_Values; // lower-case keys
};

// A plain INI file beside the archive; it counts as loaded when it can be opened.
class CIni : public CRavolaFile {
public:
    CIni() : CRavolaFile(KIND_INI) {}
    std::string GetDefaultExtension() const override { return "ini"; }
    int LoadFromPath(const std::string& path) override;
    int ReadFromStream(BinaryReader&) override { return 1; }
    void AddToTree(TreeItem parent, ITreePanel& panel) override;

protected:
    // Inserts the file's own item; returns it (kNoItem for a file that did not load).
    TreeItem AddFileItem(TreeItem parent, ITreePanel& panel);
};

// track.ini: the five values of its section "track".
class CTrackIni : public CIni {
public:
    int ReadFromStream(BinaryReader& in) override;
    void AddToTree(TreeItem parent, ITreePanel& panel) override;

    std::string m_TrackName;
    std::string m_TrackNameShort;
    std::string m_TrackNumTurns;
    std::string m_TrackLength;
    std::string m_TrackAltitude;
};
