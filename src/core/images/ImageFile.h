#pragma once

#include "foundations/Observer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class IMemberLookup;
class CMip;
class CRavolaFile;

// An image referenced by name: one per entry of a 3DO file's string table. Exploring it
// previews the archive's mip or SRB member of that name.
class CImageFile : public Observer {
public:
    CImageFile(IMemberLookup* dat, std::string name);
    ~CImageFile() override;
    void Explore() override;

    // Looks in the folder of the file that holds the entry (LookupFolder) for NAME.MIP,
    // NAME.SRB or NAME.3DO (letter case ignored); a mip found there is loaded and kept as the
    // local mip. Without such a file nothing is looked for.
    void FindLocalImage();
    // "Select File...": asks the host for a new name; true when it was replaced.
    bool Rename();

    std::string m_Name;
    std::int32_t m_StringOffset = 0;
    std::unique_ptr<CMip> m_LocalMip;
    IMemberLookup* m_Dat;
    // The file whose string table holds the entry; not owned.
    const CRavolaFile* m_Owner = nullptr;
};

