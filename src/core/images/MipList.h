#pragma once

#include <string>
#include <vector>

class BMP;
class IMemberLookup;
class CRavolaFile;

// What the "Mip List" dialog shows: every mip member of the archive, in directory order, and
// the image of the selected one.
class CMipList {
public:
    explicit CMipList(IMemberLookup* dat);

    const std::vector<CRavolaFile*>& Entries() const { return m_Entries; }
    std::vector<std::string> Names() const;
    // Loads the entry (verbosely) when it is not yet; its image, or null for no entry.
    const BMP* Preview(int index);

private:
    std::vector<CRavolaFile*> m_Entries;
};
