/*
 * Reads a track's members from an archive with a directory, from a project whose members lie in a
 * Temp folder, or from a lone .trk, and packs them into an archive again. Open settles the paths
 * and the kind flags first, because the directory reading and MemberData choose their source by
 * them. Both writers work through an AtomicFileWriter, so a build that is cancelled or stops early
 * leaves its target alone. An open archive remains the source of its unedited members, which is
 * why its state on disk is checked around a write.
 */
#include "archive/Dat.h"

#include "ailines/Lp.h"
#include "ailines/LpSet.h"
#include "archive/Ini.h"
#include "archive/PckFile.h"
#include "foundations/AtomicFile.h"
#include "foundations/BinaryIO.h"
#include "foundations/FileCheck.h"
#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "foundations/Paths.h"
#include "foundations/Progress.h"
#include "foundations/Streams.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <limits>
#include <new>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// One directory entry: 2 bytes of flags, two 4-byte lengths, 13 bytes of name and a 4-byte offset.
// The directory follows a 2-byte member count.
constexpr std::uint64_t kEntrySize = 27;
constexpr std::size_t kNameField = 13;

void CannotWrite(const std::string& path, const AtomicFileWriter& out) {
    ShowMessage(
        StrFormat("Cannot open %s for writing : %s", path.c_str(), out.ErrorText().c_str()));
}

// Renames the finished archive into place and says so.
int CommitArchive(AtomicFileWriter& out, const std::string& path) {
    if (!out.Commit()) {
        CannotWrite(path, out);
        return 0;
    }
    ShowMessage(StrFormat("File Saved as %s", path.c_str()));
    return 1;
}

// A build that could not copy some members still wrote the archive; it says which, and
// counts as failed.
int ReportNotCopied(const std::string& path, const std::vector<std::string>& names) {
    if (names.empty())
        return 1;
    std::string list;
    for (const std::string& name : names)
        list += (list.empty() ? "" : ", ") + name;
    ShowMessage(StrFormat("%s was built without %zu %s that could not be copied: %s",
                          path.c_str(), names.size(), names.size() == 1 ? "member" : "members",
                          list.c_str()));
    return 0;
}

// The fraction is cut off, so member 3 of 8 shows 37. A count of 0 gives 0 instead of a division
// by zero.
int Percent(int i, int count) {
    return count > 0 ? static_cast<int>(static_cast<double>(i) / count * 100.0) : 0;
}

// Writes the fields one by one in the order ReadDirectory reads them; the two must change
// together. Only the low 16 bits of the flags are kept, so -1 becomes 65535. A short name is
// padded with zeros, and one longer than 13 bytes is cut.
void WriteEntry(std::ostream& out, std::int32_t flags, std::int32_t length, std::int32_t length2,
                const std::string& name, std::int32_t offset) {
    WriteUInt16(out, static_cast<std::uint32_t>(flags) & 0xffff);
    WriteInt32(out, length);
    WriteInt32(out, length2);
    char field[kNameField] = {};
    std::memcpy(field, name.data(), std::min(name.size(), kNameField));
    out.write(field, kNameField);
    WriteInt32(out, offset);
}
// A cancelled write: the temporary file goes, the target stays as it was.
int Cancelled(AtomicFileWriter& out) {
    // Returning without a Commit is what leaves the target untouched.
    LogOut() << std::endl;
    LogErr() << "Cancelled: " << out.Path() << " is left as it was" << std::endl;
    return 0;
}

} // namespace

// The line set exists from the start, so it can be asked for lines before Open. The factory makes
// the member object that suits a name.
CDat::CDat(MemberFactory factory)
    : m_LpSet(std::make_unique<CLpSet>()), m_Factory(factory) {}

CDat::~CDat() = default;

// Returns 0 when the file cannot be opened, with only m_Path changed. Call it once per CDat:
// ReadDirectory adds to m_Files, and nothing here empties it.
int CDat::Open(const std::string& path) {
    m_Path = AbsolutePath(path);
    auto archive = BinaryReader::OpenFile(m_Path);
    if (!archive)
        return 0;
    m_Archive = std::move(*archive);
    SplitPathResult parts = SplitPath(m_Path);
    m_Drive = parts.drive;
    m_Dir = parts.dir;
    m_DocumentFolder = FolderOf(m_Path);
    m_BaseName = parts.base;
    m_Ext = parts.ext;
    if (EqualsNoCase(m_Ext, ".pck")) {
        m_IsProject = 1;
        m_IsTrkFile = 0;
        // The project lies in the Temp folder; the track folder is the one above it.
        std::string dir = m_Dir.substr(0, m_Dir.size() - 1);
        // For /tracks/abc/Temp/abc.pck the directory loses its last slash, then its last part, and
        // m_Dir becomes /tracks/abc/.
        auto slash = dir.rfind('/');
        m_Dir = (slash == std::string::npos ? std::string() : dir.substr(0, slash)) + "/";
    } else {
        m_IsProject = 0;
        m_IsTrkFile = EqualsNoCase(m_Ext, ".trk") ? 1 : 0;
    }
    ReadDirectory();

    // These files and the AI lines belong to the track folder, so they are loaded after m_Dir was
    // corrected for a project.
    m_TrackIni = std::make_unique<CTrackIni>();
    m_TrackIni->LoadFromPath(ResolveInFolder(TrackFolder(), "track.ini"));
    m_RecordIni = std::make_unique<CIni>();
    m_RecordIni->LoadFromPath(ResolveInFolder(TrackFolder(), "record.ini"));

    LogProgress() << "Reading LP files" << std::endl;
    m_LpSet->LoadTrackLines(TrackFolder());
    LogProgress() << "Done Reading LP files" << std::endl;
    return 1;
}

// Makes one member object for each entry, in stored order, and gives it a pointer back to this
// CDat. The raw pointers are handed over to m_Files. m_Count must end up equal to the number
// added, since the writers use it to walk the members.
void CDat::ReadDirectory() {
    if (m_IsProject) {
        ReadProjectDirectory();
        return;
    }
    if (m_IsTrkFile) {
        // A lone .trk becomes a single member named after the file. Its length and offset stay 0,
        // as MemberData returns the whole file for it.
        std::string name = m_BaseName + m_Ext;
        auto file = m_Factory(name);
        file->InitEntry(5, 0, 0, name, 0);
        file->m_Dat = this;
        m_Files.Add(file.release());
        m_Count = 1;
        return;
    }
    BinaryReader in = m_Archive;
    in.Seek(0);
    std::uint16_t declared = ReadUInt16(in);
    // Only entries whose 27 bytes are all present are believed.
    std::uint64_t present = in.Remaining() / kEntrySize;
    if (declared > present)
        LogErr() << StrFormat("The archive's directory is cut short: %llu of %u entries present",
                              static_cast<unsigned long long>(present), declared)
                 << std::endl;
    // With 10 entries declared and 100 bytes after the count, 100 / 27 leaves 3 whole entries, and
    // only those 3 are read.
    std::uint16_t count = static_cast<std::uint16_t>(std::min<std::uint64_t>(declared, present));
    for (std::uint16_t i = 0; i < count; ++i) {
        std::int32_t flags = ReadUInt16(in);
        std::int32_t length = ReadInt32(in);
        std::int32_t length2 = ReadInt32(in);
        char field[kNameField + 1] = {};
        in.Read(field, kNameField);
        // A name that fills all 13 bytes has no closing zero, so the length is bounded by the
        // field.
        std::string name(field, strnlen(field, kNameField));
        std::int32_t offset = ReadInt32(in);
        auto file = m_Factory(name);
        file->InitEntry(flags, length, length2, name, offset);
        file->m_Dat = this;
        m_Files.Add(file.release());
    }
    m_Count = count;
}

void CDat::ReadProjectDirectory() {
    BinaryReader in = m_Archive;
    in.Seek(0);
    PckContents pck = ReadPck(in);
    m_OutputName = pck.outputName;
    // Kept so that WriteProject can refuse a project that names fewer members than it declares.
    m_DeclaredCount = pck.declared;
    if (pck.declared > pck.members.size())
        LogErr() << StrFormat("The project lists %zu members but names only %zu", pck.declared,
                              pck.members.size())
                 << std::endl;
    for (const std::string& name : pck.members) {
        auto file = m_Factory(name);
        // The project gives names but no sizes, so these numbers only fill the entry until
        // WriteProject puts in the real lengths and offsets.
        file->InitEntry(-1, 1, -1, name, 0);
        file->m_Dat = this;
        m_Files.Add(file.release());
    }
    m_Count = static_cast<std::uint16_t>(pck.members.size());
}

// Redirects a member to another file. MemberData and TempPathOf both look here before the archive
// or the Temp folder. The lower-case key makes the lookup ignore case, and a later call for the
// same name replaces the earlier path.
void CDat::ReadMemberFrom(const std::string& name, const std::string& path) {
    m_ReadFrom[ToLower(name)] = path;
}

const std::string* CDat::ReadFromPathOf(const std::string& name) const {
    if (m_ReadFrom.empty())
        return nullptr;
    auto it = m_ReadFrom.find(ToLower(name));
    return it == m_ReadFrom.end() ? nullptr : &it->second;
}

// Finds a member's bytes in a fixed order: a redirected file, the Temp file of a project, the
// whole file for a .trk, and last the stored range in the archive. Whatever cannot be had gives a
// default BinaryReader without a message, so reporting is up to the caller.
BinaryReader CDat::MemberData(const CRavolaFile& member) const {
    if (const std::string* from = ReadFromPathOf(member.m_Name)) {
        auto file = BinaryReader::OpenFile(*from);
        return file ? std::move(*file) : BinaryReader();
    }
    if (m_IsProject) {
        // A project's member bytes are its Temp file.
        if (!IsSafeMemberName(member.m_Name))
            return BinaryReader();
        // The name is checked first because it is joined to a folder: one with path parts could
        // lead outside Temp.
        auto temp = BinaryReader::OpenFile(TempPathOf(member.m_Name));
        return temp ? std::move(*temp) : BinaryReader();
    }
    if (m_IsTrkFile)
        return m_Archive.Sub(0, m_Archive.Size());
    // A negative value would turn into a huge unsigned number in the casts below.
    if (member.m_Offset < 0 || member.m_Length < 0)
        return BinaryReader();
    return m_Archive.Sub(static_cast<std::uint64_t>(member.m_Offset),
                         static_cast<std::uint64_t>(member.m_Length));
}

// Both numbers are widened to 64 bits before they are added, so the sum cannot overflow. A member
// may end exactly at the archive's end: offset 100 and length 50 fit in 150 bytes, but not in 149.
// Projects and lone .trk files do not use the stored range and pass.
bool CDat::MemberInBounds(const CRavolaFile& member) const {
    if (m_IsTrkFile || m_IsProject)
        return true;
    return member.m_Offset >= 0 && member.m_Length >= 0 &&
           static_cast<std::uint64_t>(member.m_Offset) +
                   static_cast<std::uint64_t>(member.m_Length) <=
               m_Archive.Size();
}

// The path is filled in even on failure, so the caller can name it. The file appears under that
// name only when every byte was copied and the commit succeeded.
bool CDat::ExtractMemberTo(const CRavolaFile& member, const std::string& folder,
                           std::string& path) const {
    path = (fs::path(folder) / member.m_Name).string();
    if (!IsSafeMemberName(member.m_Name) || !MemberInBounds(member))
        return false;
    AtomicFileWriter out(path);
    BinaryReader in = MemberData(member);
    return out.IsOpen() &&
           CopyBytes(in, out.Stream(), in.Size()) == static_cast<std::int64_t>(in.Size()) &&
           out.Commit();
}

std::string CDat::TempFolder() const {
    return ResolveInFolder(TrackFolder(), "Temp");
}

// The redirected path, when there is one, stands in for the Temp file here as well.
std::string CDat::TempPathOf(const std::string& name) const {
    if (const std::string* from = ReadFromPathOf(name))
        return *from;
    return ResolveInFolder(TempFolder(), name);
}

// Ignores case and returns the first match, so a later member with the same name is not found this
// way.
CRavolaFile* CDat::FindMember(const std::string& name) const {
    for (int i = 0; i < m_Files.GetCount(); ++i) {
        CRavolaFile* f = GetMember(i);
        if (f && EqualsNoCase(f->m_Name, name))
            return f;
    }
    return nullptr;
}

CRavolaFile* CDat::FindMain3do() const {
    return FindMember(m_BaseName + ".3do");
}
CRavolaFile* CDat::FindMainCam() const {
    return FindMember(m_BaseName + ".cam");
}
CRavolaFile* CDat::FindMainTrk() const {
    return FindMember(m_BaseName + ".trk");
}

// The type is the last three characters, without a check for a dot, while the base ends at the
// first dot. "wall.old.srb" is thus found as base "wall" and type "srb". A name without a dot is
// its own base.
CRavolaFile* CDat::FindByBaseAndType(const std::string& base, const char* type) const {
    for (int i = 0; i < m_Files.GetCount(); ++i) {
        CRavolaFile* f = GetMember(i);
        const std::string_view name = f->m_Name;
        if (name.size() < 3 || !EqualsNoCase(name.substr(name.size() - 3), type))
            continue;
        if (EqualsNoCase(name.substr(0, name.find('.')), base))
            return f;
    }
    return nullptr;
}

CRavolaFile* CDat::FindSrb(const std::string& base) const {
    return FindByBaseAndType(base, "srb");
}
CRavolaFile* CDat::FindMip(const std::string& base) const {
    return FindByBaseAndType(base, "mip");
}
CRavolaFile* CDat::Find3do(const std::string& base) const {
    return FindByBaseAndType(base, "3do");
}

// Entries without a name are not counted.
int CDat::CountKind(std::int32_t kind) const {
    int n = 0;
    for (int i = 0; i < m_Files.GetCount(); ++i) {
        CRavolaFile* f = GetMember(i);
        if (!f->m_Name.empty() && f->m_Kind == kind)
            ++n;
    }
    return n;
}

// Tells whether the members' bytes can still be read and whether the path still leads to them. A
// project is Unchanged by definition, as its bytes come from Temp files, and so is an archive that
// is not backed by a file.
CDat::OnDisk CDat::StateOnDisk() const {
    if (m_IsProject)
        return OnDisk::Unchanged;
    const auto* file = dynamic_cast<const FileDataSource*>(m_Archive.Source().get());
    if (!file)
        return OnDisk::Unchanged;
    // The descriptor held since the open keeps the file opened readable when another is
    // renamed over it; only a change of that file itself loses the members' bytes.
    std::optional<FileIdentity> held = IdentityOfDescriptor(file->Fd());
    if (!held || *held != file->Identity())
        return OnDisk::Rewritten;
    // Reached only while the opened file itself is intact. A path that now leads to another file,
    // or to none at all, counts as Replaced, and the members can still be read through the
    // descriptor.
    std::optional<FileIdentity> named = IdentityOfPath(m_Path);
    if (!named || *named != file->Identity())
        return OnDisk::Replaced;
    return OnDisk::Unchanged;
}

std::string CDat::ChangedOnDiskText() const {
    switch (StateOnDisk()) {
    case OnDisk::Unchanged: break;
    case OnDisk::Replaced: return StrFormat(kArchiveReplacedOnDisk, m_Path.c_str());
    case OnDisk::Rewritten: return StrFormat(kArchiveRewrittenOnDisk, m_Path.c_str());
    }
    return {};
}

// The first report is shown as a message, later ones go to the log only. One flag serves both
// kinds of change, so a rewrite found after a replacement was shown is just logged.
void CDat::ReportOnce(const std::string& text) const {
    if (m_ChangeReported) {
        LogErr() << text << std::endl;
    } else {
        m_ChangeReported = true;
        ShowMessage(text);
    }
}

// A replaced archive passes, because the held descriptor still gives the old bytes.
bool CDat::RefuseChangedOnDisk() const {
    if (StateOnDisk() != OnDisk::Rewritten)
        return false;
    ReportOnce(StrFormat(kArchiveRewrittenOnDisk, m_Path.c_str()));
    return true;
}

int CDat::Write(const std::string& path, const BeforeWrite& beforeWrite) {
    // Unchanged members are copied from the file opened: once it was rewritten they are gone
    // (from another file they would mix two tracks). The edits stay, unsaved. Whether a file
    // replaced under the archive's name may be written over is the document's to say.
    if (RefuseChangedOnDisk())
        return 0;
    // Open made m_Path with the same AbsolutePath, so a relative spelling of the open archive is
    // recognised too.
    if (!m_IsProject && AbsolutePath(path) == m_Path) {
        // Members are read lazily from the opened archive; it is never written.
        ShowMessage(StrFormat("Cannot open %s for writing : %s", path.c_str(),
                              "it is the archive that is open"));
        return 0;
    }
    return m_IsProject ? WriteProject(path, beforeWrite) : WriteArchive(path, beforeWrite);
}

// Packs the Temp files into an archive: checks, saving of edits, measuring, directory, then the
// bytes. The directory comes before the data in the file, so every length must be known before the
// first byte is written. The result is also 0 when the archive was written but lacks members.
int CDat::WriteProject(const std::string& path, const BeforeWrite& beforeWrite) {
    AtomicFileWriter out(path);
    if (!out.IsOpen()) {
        CannotWrite(path, out);
        return 0;
    }
    // A project cut short, names that the directory cannot hold, or that are not plain file
    // names, refuse the build before anything is written.
    if (m_DeclaredCount > static_cast<std::size_t>(m_Count)) {
        ShowMessage(StrFormat("Cannot build: the project lists %zu members but names only %d",
                              m_DeclaredCount, static_cast<int>(m_Count)));
        return 0;
    }
    for (int i = 0; i < m_Count; ++i) {
        const std::string& name = GetMember(i)->m_Name;
        if (!IsSafeMemberName(name)) {
            ShowMessage(StrFormat("Cannot build: the member name \"%s\" is not a plain file name",
                                  name.c_str()));
            return 0;
        }
        // Twelve characters leave at least one zero in the 13-byte name field.
        if (name.size() > 12) {
            ShowMessage(StrFormat("Cannot build: the member name %s is longer than 12 characters",
                                  name.c_str()));
            return 0;
        }
    }
    // A build would pack the Temp file of an edit that could not be saved.
    if (!SaveAll(beforeWrite))
        return 0;

    // Measured only after SaveAll, which can change the size of the Temp files.
    std::vector<std::int32_t> lengths;
    // A member whose Temp file is missing does not stop the build: it gets an empty entry, and
    // the build ends by naming every one of them.
    std::vector<bool> missing(m_Count, false);
    std::vector<std::string> notCopied;
    // Starts with the size of the count and the directory: for 3 members, 27 * 3 + 2 = 83 bytes.
    std::uint64_t running = kEntrySize * m_Count + 2;
    for (int i = 0; i < m_Count; ++i) {
        std::string temp = GetMember(i)->TempPath();
        std::error_code ec;
        if (!fs::is_regular_file(temp, ec)) {
            LogErr() << StrFormat("Cannot Open %s for copying", temp.c_str()) << std::endl;
            missing[i] = true;
            notCopied.push_back(GetMember(i)->m_Name);
            lengths.push_back(0);
            continue;
        }
        std::uint64_t size = fs::file_size(temp, ec);
        running += size;
        // Offsets are signed 32-bit numbers, so the total may not pass 2147483647. The error code
        // needs its own test: a failed file_size returns the largest 64-bit value, which wraps the
        // sum around to just below its old value and would pass the limit.
        if (ec || running > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            ShowMessage(
                StrFormat("Cannot build: the archive would exceed 2 GiB at %s", temp.c_str()));
            return 0;
        }
        lengths.push_back(static_cast<std::int32_t>(size));
    }

    std::ostream& os = out.Stream();
    WriteUInt16(os, m_Count);
    // Offsets count from the start of the file. Three members of 10, 0 and 5 bytes get the offsets
    // 83, 93 and 93.
    std::int32_t offset = static_cast<std::int32_t>(kEntrySize * m_Count + 2);
    for (int i = 0; i < m_Count; ++i) {
        CRavolaFile* f = GetMember(i);
        f->InitEntry(5, lengths[i], lengths[i], f->m_Name, offset);
        WriteEntry(os, f->m_EntryFlags, f->m_Length, f->m_Length2, f->m_Name, f->m_Offset);
        offset += lengths[i];
    }
    LogOut() << "Building Dat File.." << std::flush;
    {
        // Lives in its own block, so that it is gone before the closing messages are shown.
        CProgress progress;
        progress.Update("Building Dat File..", 0);
        for (int i = 0; i < m_Count; ++i) {
            CRavolaFile* f = GetMember(i);
            if (progress.Cancelled())
                return Cancelled(out);
            progress.Update(f->m_Name, Percent(i, m_Count));
            if (missing[i])
                continue;
            std::streamoff before = os.tellp();
            if (!f->CopyFromTemp(os)) {
                LogOut() << std::endl;
                // A full disk fails the output, not the Temp file: say so.
                if (!os && !out.Commit())
                    ShowMessage(StrFormat("Cannot open %s for writing : %s", path.c_str(),
                                          out.ErrorText().c_str()));
                return 0;
            }
            // The directory is already written with the measured length. A copy of any other size
            // would shift every member after it away from its offset.
            if (os.tellp() - before != lengths[i]) {
                LogOut() << std::endl;
                ShowMessage(StrFormat("Cannot build: %s changed while it was copied",
                                      f->TempPath().c_str()));
                return 0;
            }
        }
        progress.Update("Done", 100);
    }
    LogOut() << "Done" << std::endl;
    if (!CommitArchive(out, path))
        return 0;
    return ReportNotCopied(path, notCopied);
}

// Builds a new archive from the open one. Edited members are first written to memory, since their
// new lengths are needed for the directory; the rest are copied as stored. The members' modified
// marks are not cleared here.
int CDat::WriteArchive(const std::string& path, const BeforeWrite& beforeWrite) {
    AtomicFileWriter out(path);
    if (!out.IsOpen()) {
        CannotWrite(path, out);
        return 0;
    }
    // Edited members go through their writers first, so that the directory can give every
    // member its new length; the others are copied as stored.
    std::vector<std::string> written(m_Count);
    std::vector<bool> rewritten(m_Count, false);
    std::vector<std::int32_t> lengths(m_Count);
    std::uint64_t running = kEntrySize * m_Count + 2;
    for (int i = 0; i < m_Count; ++i) {
        CRavolaFile* f = GetMember(i);
        // A member marked as modified but not loaded has no content to write, so its stored bytes
        // are copied.
        if (f->m_Modified && f->m_Loaded) {
            if (beforeWrite)
                beforeWrite(*f);
            std::ostringstream buf;
            if (!f->WriteToStream(buf))
                return 0;
            written[i] = std::move(buf).str();
            rewritten[i] = true;
            running += written[i].size();
        } else {
            running += MemberData(*f).Size();
        }
        // Checked before the narrowing below, so each length fits in 32 bits.
        if (running > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
            ShowMessage(StrFormat("Cannot write %s: the archive would exceed 2 GiB", path.c_str()));
            return 0;
        }
        lengths[i] =
            static_cast<std::int32_t>(rewritten[i] ? written[i].size() : MemberData(*f).Size());
    }

    std::ostream& os = out.Stream();
    WriteUInt16(os, m_Count);
    std::int32_t offset = static_cast<std::int32_t>(kEntrySize * m_Count + 2);
    for (int i = 0; i < m_Count; ++i) {
        CRavolaFile* f = GetMember(i);
        // The stored second length survives only for a member that is not rewritten and keeps its
        // size. An entry with 500 and 480 is copied with both numbers; edited to 520 bytes, it
        // gets 520 twice.
        std::int32_t length2 =
            rewritten[i] || lengths[i] != f->m_Length ? lengths[i] : f->m_Length2;
        // The new length and offset go to the file only. The member keeps its old ones, by which
        // MemberData finds its bytes in the open archive during the copy below.
        WriteEntry(os, f->m_EntryFlags, lengths[i], length2, f->m_Name, offset);
        offset += lengths[i];
    }
    {
        CProgress progress;
        progress.Update("Saving Dat File..", 0);
        for (int i = 0; i < m_Count; ++i) {
            CRavolaFile* f = GetMember(i);
            if (progress.Cancelled())
                return Cancelled(out);
            progress.Update(f->m_Name, Percent(i, m_Count));
            // When a copy is short because the output itself failed, the loop goes on and the
            // error is left to CommitArchive.
            if (rewritten[i]) {
                os.write(written[i].data(), static_cast<std::streamsize>(written[i].size()));
            } else if (f->CopyRawTo(os) != lengths[i] && os) {
                // The output took all it was given: the archive could not give it all.
                ShowMessage(StrFormat("Cannot read %s from %s : the archive ends before the "
                                      "member does",
                                      f->m_Name.c_str(), m_Path.c_str()));
                return 0;
            }
        }
        progress.Update("Done", 100);
    }
    // Rewritten while its members were copied: the copy may hold parts of both.
    if (RefuseChangedOnDisk())
        return 0;
    return CommitArchive(out, path);
}

// Copies every named member into the Temp folder and then commits a project that lists them. Of 10
// members, one whose range runs past the archive's end is skipped: the project lists 9 and the
// result is 0. If a file cannot be written, the old project stays, though members already unpacked
// remain in Temp.
int CDat::UnpackAll() {
    // The Temp folder belongs to the file under the archive's name: unpacking the one opened
    // after another took its name would put the old track beside the new one.
    if (std::string changed = ChangedOnDiskText(); !changed.empty()) {
        ReportOnce(changed);
        return 0;
    }
    std::string folder = TempFolder();
    std::error_code ec;
    // The error is not tested here: a folder that could not be made shows when the project file
    // cannot be opened.
    fs::create_directories(folder, ec);
    AtomicFileWriter pck(StrFormat("%s/%s.pck", folder.c_str(), m_BaseName.c_str()));
    if (!pck.IsOpen()) {
        ShowMessage(StrFormat("Failed to Unpack dat file : cannot write %s : %s",
                              pck.Path().c_str(), pck.ErrorText().c_str()));
        return 0;
    }
    LogOut() << "Unpacking." << std::flush;
    std::vector<std::string> listed;
    int failures = 0;
    // A member the disk would not take (rather than one the archive cannot give) keeps the
    // previous project: a project listing only part of the track must not replace it.
    bool writeFailed = false;
    std::string firstError; // the system's text of the first write that failed
    FolderIndex temp(folder);
    {
        CProgress progress;
        progress.Update("Unpacking", 0);
        const int count = m_Files.GetCount();
        for (int i = 0; i < count; ++i) {
            CRavolaFile* f = GetMember(i);
            if (f->m_Name.empty())
                continue;
            if (progress.Cancelled()) {
                LogOut() << std::endl;
                LogErr() << "Cancelled: " << pck.Path() << " is left as it was" << std::endl;
                return 0;
            }
            progress.Update("Temp/" + f->m_Name, Percent(i, count));
            // A name the project cannot list would be extracted and then lost to the project.
            bool safe = IsSafeMemberName(f->m_Name) && PckCanHoldName(f->m_Name);
            // For a refused name the path serves only the log line; nothing is opened under it.
            std::string path = safe ? temp.Resolve(f->m_Name) : folder + "/" + f->m_Name;
            bool ok = false;
            std::string error;
            if (safe && MemberInBounds(*f)) {
                AtomicFileWriter file(path);
                const bool copied =
                    file.IsOpen() && f->CopyRawTo(file.Stream()) ==
                                         static_cast<std::int64_t>(MemberData(*f).Size());
                if (copied) {
                    ok = file.Commit();
                    error = file.ErrorText();
                } else if (file.IsOpen() && file.Stream()) {
                    // The output took everything: the source fell short. Nothing is committed.
                    error = "the archive ends before the member does";
                } else {
                    file.Commit(); // fails, and gives the system's text of the write
                    error = file.ErrorText();
                }
                // Members refused for their name or range do not get here, so they count as
                // failures without holding back the project.
                writeFailed = writeFailed || !ok;
                // The closing message has room for one cause, so the first is kept; the log has
                // them all.
                if (!ok && firstError.empty())
                    firstError = error;
            }
            if (!ok) {
                LogErr() << "Failed to unpack file " << path;
                if (!error.empty())
                    LogErr() << " : " << error;
                LogErr() << std::endl;
                ++failures;
                continue;
            }
            listed.push_back(f->m_Name);
        }
        // The count line counts the members that are really listed, so that the project
        // builds again.
        std::string text = FormatPck(m_BaseName + ".dat", listed);
        pck.Stream().write(text.data(), static_cast<std::streamsize>(text.size()));
        progress.Update("Done", 100);
    }
    // After a failed write the commit is not even tried, which leaves the previous project in
    // place.
    if (writeFailed || !pck.Commit()) {
        LogOut() << std::endl;
        ShowMessage(StrFormat("Failed to Unpack dat file : %s",
                              (writeFailed ? firstError : pck.ErrorText()).c_str()));
        return 0;
    }
    LogOut() << "Done" << std::endl;
    return failures == 0 ? 1 : 0;
}

// Writes each modified member to its Temp file. A failure does not stop the loop, so the other
// edits are still saved, and the result is 0 if any failed. The failed ones stay marked, so
// another call tries just those again.
int CDat::SaveAll(const BeforeWrite& beforeWrite) {
    LogOut() << "saving files..." << std::endl;
    int ok = 1;
    for (int i = 0; i < m_Count; ++i) {
        CRavolaFile* f = GetMember(i);
        if (!f->m_Modified)
            continue;
        LogOut() << f->m_Name << " is Modified..Saving" << std::endl;
        // Runs before the write, so that what it changes in the member is saved too. It may be
        // empty.
        if (beforeWrite)
            beforeWrite(*f);
        // An edit that did not reach its Temp file is still unsaved.
        if (f->WriteToTemp()) {
            f->m_Modified = 0;
            ++f->m_Saves;
        } else {
            ok = 0;
        }
    }
    LogOut() << std::endl;
    return ok;
}
