/*
 * Collects the archive's mip members once, on construction, and loads one only when Preview asks
 * for it. The entries are borrowed pointers, valid only while those members exist.
 */
#include "images/MipList.h"

#include "foundations/MemberLookup.h"
#include "foundations/RavolaFile.h"
#include "images/ImageOf.h"
#include "images/Mip.h"

CMipList::CMipList(IMemberLookup* dat) {
    if (!dat)
        return;
    for (int i = 0; i < dat->GetCount(); ++i)
        if (CRavolaFile* f = dat->GetMember(i); f && f->m_Kind == KIND_MIP)
            m_Entries.push_back(f);
}

std::vector<std::string> CMipList::Names() const {
    std::vector<std::string> names;
    for (const CRavolaFile* f : m_Entries)
        names.push_back(f->m_Name);
    return names;
}

const BMP* CMipList::Preview(int index) {
    if (index < 0 || index >= static_cast<int>(m_Entries.size()))
        return nullptr;
    CRavolaFile* f = m_Entries[static_cast<std::size_t>(index)];
    if (!f->m_Loaded)
        f->Load(1);
    // A mip yields its image even after a failed load, so a non-null result can still be empty.
    CMip* image = DecodedImageOf(*f);
    return image ? &image->m_Image : nullptr;
}
