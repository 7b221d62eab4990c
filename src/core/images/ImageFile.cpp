/*
 * Resolves an image name in two independent ways. Explore searches the archive, a mip before an
 * SRB, and previews the decoded picture, while FindLocalImage searches the folder of the owning
 * file on disk. Both read m_Name at the moment of the call, so Rename affects later lookups but
 * leaves an already loaded local mip in place.
 */
#include "images/ImageFile.h"

#include "foundations/MemberLookup.h"
#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/Paths.h"
#include "foundations/RavolaFile.h"
#include "images/ImageOf.h"
#include "images/ImagePreview.h"
#include "images/Mip.h"

#include <filesystem>

namespace {
// The path of the file in the folder, when the name is a plain file name that opens there.
std::optional<std::string> LocalFile(const std::string& folder, const std::string& fileName) {
    std::optional<std::string> path = PathInFolder(folder, fileName);
    std::error_code ec;
    // The error code makes a file system failure count as "not a regular file" instead of
    // throwing.
    if (!path || !std::filesystem::is_regular_file(*path, ec) || !BinaryReader::OpenFile(*path))
        return std::nullopt;
    return path;
}
} // namespace

CImageFile::CImageFile(IMemberLookup* dat, std::string name)
    : Observer(KIND_IMAGE), m_Name(std::move(name)), m_Dat(dat) {}

CImageFile::~CImageFile() = default;

void CImageFile::Explore() {
    CMip* image = nullptr;
    if (m_Dat) {
        CRavolaFile* member = m_Dat->FindMip(m_Name);
        if (!member)
            member = m_Dat->FindSrb(m_Name);
        if (member) {
            // Members are decoded on demand; if loading fails, image stays null and the message
            // below is shown.
            member->Load(1);
            if (member->m_Loaded)
                image = DecodedImageOf(*member);
        }
    }
    if (image)
        ShowImagePreview(*image);
    else
        ShowMessage("No Image Loaded");
}

void CImageFile::FindLocalImage() {
    const std::string folder = m_Owner ? m_Owner->LookupFolder() : std::string();
    if (auto path = LocalFile(folder, StrFormat("%s.MIP", m_Name.c_str()))) {
        auto mip = std::make_unique<CMip>();
        mip->m_Name = *path;
        mip->m_Loaded = mip->LoadFromPath(*path);
        // Replaces any earlier local mip even when this load failed, so check m_Loaded before
        // using its picture.
        m_LocalMip = std::move(mip);
        return;
    }
    if (LocalFile(folder, StrFormat("%s.SRB", m_Name.c_str())))
        return;
    if (LocalFile(folder, StrFormat("%s.3DO", m_Name.c_str())))
        ShowMessage("Don't have a 3do handler");
}

bool CImageFile::Rename() {
    std::optional<std::string> edited = Host().editors->EditImageName(m_Name);
    if (!edited)
        return false;
    m_Name = *edited;
    return true;
}
