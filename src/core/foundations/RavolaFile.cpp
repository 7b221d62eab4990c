/*
 * Moves a file kind's bytes between its archive, its project's Temp folder and paths on disk,
 * leaving the parsing and writing to the virtual ReadFromStream, LoadFromPath and WriteToStream.
 * Load fills the object from a project's Temp file or from the member's bytes in the archive.
 * SaveAs and WriteToTemp both end in WriteFileAtomically, which puts the new file in place only on
 * commit. The int results are 0 for failure, and m_Dat is null for a file outside an archive.
 */
#include "foundations/RavolaFile.h"

#include "foundations/AtomicFile.h"
#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "foundations/Paths.h"
#include "foundations/Streams.h"

#include <filesystem>

void CRavolaFile::InitEntry(std::int32_t flags, std::int32_t length, std::int32_t length2,
                            const std::string& name, std::int32_t offset) {
    m_EntryFlags = flags;
    m_Length = length;
    m_Length2 = length2;
    m_Name = name;
    m_Offset = offset;
}

int CRavolaFile::ReadFromStream(BinaryReader&) {
    return 0;
}

int CRavolaFile::LoadFromPath(const std::string&) {
    return 0;
}

int CRavolaFile::WriteToStream(std::ostream&) {
    ShowMessage("No Writer Exists for this file type");
    return 0;
}

void CRavolaFile::AddToTree(TreeItem, ITreePanel&) {}

BinaryReader CRavolaFile::MemberReader() const {
    return m_Dat ? m_Dat->MemberData(*this) : BinaryReader();
}

std::string CRavolaFile::TempPath() const {
    return m_Dat ? m_Dat->TempPathOf(m_Name) : std::string();
}

std::string CRavolaFile::LookupFolder() const {
    return m_Dat ? m_Dat->DocumentFolder() : m_Folder;
}

std::int64_t CRavolaFile::CopyRawTo(std::ostream& out) {
    BinaryReader in = MemberReader();
    return CopyBytes(in, out, in.Size());
}

int CRavolaFile::ExtractAsIs() {
    if (!IsSafeMemberName(m_Name)) {
        ShowMessage("Cannot open file for output");
        return 0;
    }
    AtomicFileWriter file(m_Name);
    if (!file.IsOpen()) {
        ShowMessage("Cannot open file for output");
        return 0;
    }
    CopyRawTo(file.Stream());
    if (!file.Commit()) {
        ShowMessage("Cannot open file for output");
        return 0;
    }
    return 1;
}

void CRavolaFile::Load(int verbose) {
    m_Verbose = verbose;
    // A failed parse leaves m_Loaded at 0, so the next Load tries again; after a successful one,
    // later calls return here.
    if (m_Loaded || !m_Dat)
        return;
    if (verbose)
        LogOut() << m_Name << " loading.....";
    if (m_Dat->IsProject()) {
        // A name that is not a plain file name never becomes a path.
        m_Loaded = IsSafeMemberName(m_Name) ? LoadFromPath(TempPath()) : 0;
    } else if (m_Dat->RefuseChangedOnDisk()) {
        m_Loaded = 0;
    } else {
        BinaryReader in = MemberReader();
        m_Loaded = ReadFromStream(in);
    }
    if (verbose)
        LogOut() << "done" << std::endl;
}

int CRavolaFile::ReadFile(const std::string& path) {
    auto in = BinaryReader::OpenFile(path);
    if (!in)
        return 0;
    // Set before parsing, because LookupFolder answers with m_Folder when there is no archive and
    // a parser may ask for it.
    m_Folder = FolderOf(path);
    return ReadFromStream(*in);
}

int CRavolaFile::WriteFileAtomically(const std::string& path) {
    AtomicFileWriter file(path);
    if (!file.IsOpen()) {
        ShowMessage(StrFormat("Cannot Open %s for writing", path.c_str()));
        return 0;
    }
    // A failed writer leaves whatever was at the path untouched. A writer that fails because
    // the disk did (full, or over a limit) has not said so itself.
    if (!WriteToStream(file.Stream())) {
        // A stream still good here means the writer gave up by itself, as the base WriteToStream
        // does after its own message, so no second message is shown.
        if (!file.Stream())
            ShowMessage(StrFormat("Cannot Open %s for writing", path.c_str()));
        return 0;
    }
    if (!file.Commit()) {
        ShowMessage(StrFormat("Cannot Open %s for writing", path.c_str()));
        return 0;
    }
    ++m_Saves;
    return 1;
}

int CRavolaFile::SaveAs(const std::string* path, const FileDialogRequest& dialog) {
    std::string target;
    if (path) {
        target = *path;
    } else {
        auto chosen = Host().fileDialogs->Run(dialog);
        if (!chosen)
            return 0;
        target = *chosen;
    }
    if (!WriteFileAtomically(target))
        return 0;
    // Companion files go only with a path chosen in the dialog; a caller that gives the path gets
    // the one file.
    if (!path)
        WriteCompanionFiles(target);
    return 1;
}

int CRavolaFile::WriteToTemp() {
    std::string path = TempPath();
    // TempPath is empty without an archive, and this test has to come before m_Dat is used for the
    // folder below.
    if (!m_Dat || !IsSafeMemberName(m_Name)) {
        ShowMessage(StrFormat("Cannot Open %s for writing", path.c_str()));
        return 0;
    }
    std::error_code ec;
    // The error code keeps a failure from throwing; the write that follows decides the result.
    std::filesystem::create_directories(m_Dat->TempFolder(), ec);
    return WriteFileAtomically(path);
}

int CRavolaFile::CopyFromTemp(std::ostream& out) {
    std::string path = TempPath();
    auto in = IsSafeMemberName(m_Name) ? BinaryReader::OpenFile(path) : std::nullopt;
    if (!in) {
        ShowMessage(StrFormat("Cannot Open %s for copying", path.c_str()));
        return 0;
    }
    // A copy cut short counts as a failure, though the bytes already copied stay in out.
    return CopyBytes(*in, out, in->Size()) == static_cast<std::int64_t>(in->Size()) ? 1 : 0;
}
