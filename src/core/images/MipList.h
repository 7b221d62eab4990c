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
    static constexpr const char* kListLabel = "Mips In Track";

    explicit CMipList(IMemberLookup* dat);

    const std::vector<CRavolaFile*>& Entries() const { return m_Entries; }
    std::vector<std::string> Names() const;
    // Loads the entry (verbosely) when it is not yet; its image, or null for no entry or one
    // that has no picture.
    const BMP* Preview(int index);

    // The list's selection; -1 for none. Selecting redraws the preview button.
    void Select(int index);
    int Selected() const { return m_Selected; }
    // The selected entry's image; null (an empty preview) without a selection or an image.
    const BMP* SelectedPreview() { return Preview(m_Selected); }

private:
    std::vector<CRavolaFile*> m_Entries;
    int m_Selected = -1;
};
