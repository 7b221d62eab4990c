/*
 * Keeps copies of a document's unsaved edits on disk and puts them back after a crash. The store
 * writes each modified member to its own file and then a manifest naming those files; only a
 * folder whose manifest reads back in full counts as a copy. At the next start the folders are
 * searched for copies whose writing process is gone, and these can be adopted, removed or
 * restored. A track's copy also carries a key of the members it leaves out, compared again before
 * a plain restore so that edits do not land on a different archive.
 */
#include "documents/Recovery.h"
#include "foundations/FileCheck.h"

#include "archive/Dat.h"
#include "documents/DatDocument.h"
#include "documents/Document3do.h"
#include "documents/FileItems.h"
#include "foundations/AtomicFile.h"
#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "foundations/Paths.h"
#include "model3do/C3do.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <signal.h>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kManifest = "manifest";
constexpr const char* kFirstLine = "stradel-recovery 1";

const char* KindWord(RecoveryKind kind) {
    return kind == RecoveryKind::Track ? "track" : "3do";
}

// FNV-1a: the same key for the same text in every run.
std::uint64_t TextKey(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;
    // Read as unsigned, since a byte above 127 in a signed char would be sign-extended and change
    // the upper bits of the key too.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// The folder name is 20 characters, "doc-" and 16 hex digits, whatever the length of the path and
// the slashes in it. The text is taken as it stands, so two spellings of one path give two
// folders.
std::string PathKey(const std::string& path) {
    return StrFormat("doc-%016llx", static_cast<unsigned long long>(TextKey(path)));
}

// A member keeps its file name from copy to copy: files are written before the manifest, so a
// name given to another member by the earlier manifest would hold the wrong member's bytes if
// the editor stopped in between.
std::string MemberFileName(const std::string& member, const RecoveryCopy& copy) {
    std::string name = StrFormat("m-%016llx", static_cast<unsigned long long>(TextKey(member)));
    // Two members of the same name have the same key. The second gets the number of files already
    // in the copy as a suffix, "-1" when one is held; the count grows with each file, so no suffix
    // comes twice.
    for (const RecoveryFile& f : copy.files)
        if (f.file == name)
            return name + StrFormat("-%zu", copy.files.size());
    return name;
}

// Signal 0 delivers nothing and only tests whether the process exists; EPERM means that it does
// but belongs to another user. Zero and negative ids are ruled out first because kill would take
// them as groups of processes.
bool ProcessRunning(long pid) {
    return pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

// A line-end inside a path or a name would break the manifest's lines.
bool FitsOnALine(const std::string& s) {
    return s.find('\n') == std::string::npos && s.find('\r') == std::string::npos;
}

// One key, a space and the value on each line, the form ReadManifest splits again. In a file line
// the stored name comes first because it holds no space, while a member name may.
std::string ManifestText(const RecoveryCopy& copy) {
    std::ostringstream out;
    out << kFirstLine << '\n'
        << "kind " << KindWord(copy.kind) << '\n'
        << "pid " << copy.pid << '\n'
        << "path " << copy.originalPath << '\n';
    for (const RecoveryFile& f : copy.files)
        out << "file " << f.file << ' ' << f.member << '\n';
    if (copy.source)
        out << "source " << copy.source->size << ' ' << copy.source->modifiedNs << ' '
            << copy.source->device << ' ' << copy.source->inode << '\n';
    if (!copy.unheldKey.empty())
        out << "unheld " << copy.unheldKey << '\n';
    return out.str();
}

bool WriteManifest(const RecoveryCopy& copy) {
    AtomicFileWriter out((fs::path(copy.folder) / kManifest).string());
    if (!out.IsOpen())
        return false;
    out.Stream() << ManifestText(copy);
    return out.Commit();
}

std::optional<RecoveryCopy> ReadManifest(const fs::path& folder) {
    std::ifstream in;
    // An unreadable manifest leaves the stream unopened. Such a stream still tests as good, so it
    // is the failing getline below that turns the folder down.
    if (!WhyNotReadable((folder / kManifest).string()))
        in.open(folder / kManifest, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line) || line != kFirstLine)
        return std::nullopt;
    RecoveryCopy copy;
    copy.folder = folder.string();
    bool kind = false, path = false;
    while (std::getline(in, line)) {
        // Split at the first space only, so "path my track.dat" gives the key "path" and the value
        // "my track.dat". A line without a space makes the whole copy invalid, while an unknown
        // key is passed over.
        auto space = line.find(' ');
        if (space == std::string::npos)
            return std::nullopt;
        std::string key = line.substr(0, space), value = line.substr(space + 1);
        if (key == "kind") {
            kind = value == "track" || value == "3do";
            copy.kind = value == "3do" ? RecoveryKind::Model3do : RecoveryKind::Track;
        } else if (key == "pid") {
            copy.pid = std::strtol(value.c_str(), nullptr, 10);
        } else if (key == "path") {
            copy.originalPath = value;
            path = !value.empty();
        } else if (key == "source") {
            FileIdentity id;
            std::istringstream fields(value);
            if (fields >> id.size >> id.modifiedNs >> id.device >> id.inode)
                copy.source = id;
        } else if (key == "unheld") {
            copy.unheldKey = value;
        } else if (key == "file") {
            auto sep = value.find(' ');
            if (sep == std::string::npos)
                return std::nullopt;
            RecoveryFile f{value.substr(0, sep), value.substr(sep + 1)};
            // Only the copy's own files, which must all be there.
            std::error_code ec;
            if (!IsSafeMemberName(f.file) || f.member.empty() ||
                !fs::is_regular_file(folder / f.file, ec))
                return std::nullopt;
            copy.files.push_back(std::move(f));
        }
    }
    // The kind, the path and at least one file are required. The pid, the source and the unheld
    // key are not, so a copy without them is still found.
    if (!kind || !path || copy.files.empty())
        return std::nullopt;
    return copy;
}

} // namespace

RecoveryStore::RecoveryStore(std::string folder) : m_Folder(std::move(folder)) {}

std::string RecoveryStore::CopyFolderFor(const std::string& originalPath) const {
    return (fs::path(m_Folder) / PathKey(originalPath)).string();
}

// Files first, then the manifest, then the clean-up. A failure on the way returns before the
// manifest is written, so the manifest of an earlier copy stays in place and the files it names
// are not removed.
bool RecoveryStore::WriteCopy(RecoveryKind kind, const std::string& originalPath,
                              const std::vector<CRavolaFile*>& files,
                              const RecoveryCopy& source) {
    if (!FitsOnALine(originalPath) || originalPath.empty())
        return false;
    RecoveryCopy copy;
    copy.source = source.source;
    copy.unheldKey = source.unheldKey;
    copy.kind = kind;
    copy.originalPath = originalPath;
    copy.pid = static_cast<long>(getpid());
    copy.folder = CopyFolderFor(originalPath);
    std::error_code ec;
    fs::create_directories(copy.folder, ec);
    if (ec) {
        LogErr() << StrFormat("Cannot keep a recovery copy in %s: %s", copy.folder.c_str(),
                              ec.message().c_str())
                 << std::endl;
        return false;
    }
    for (CRavolaFile* file : files) {
        std::string member = kind == RecoveryKind::Track ? file->m_Name : fs::path(originalPath).filename().string();
        if (!FitsOnALine(member) || member.empty())
            continue;
        RecoveryFile entry{MemberFileName(member, copy), member};
        AtomicFileWriter out((fs::path(copy.folder) / entry.file).string());
        // The writer's own messages would interrupt the user every two minutes: the log only.
        if (!out.IsOpen() || !file->WriteToStream(out.Stream()) || !out.Commit()) {
            LogErr() << StrFormat("Cannot write the recovery copy of %s", member.c_str())
                     << std::endl;
            return false;
        }
        copy.files.push_back(std::move(entry));
    }
    if (copy.files.empty()) {
        Remove(originalPath);
        return true;
    }
    if (!WriteManifest(copy))
        return false;
    // Files of an earlier copy that this one no longer names.
    for (const auto& entry : fs::directory_iterator(copy.folder, ec)) {
        std::string name = entry.path().filename().string();
        // The manifest does not list itself, so it has to count as named here or the clean-up
        // would delete it.
        bool named = name == kManifest;
        for (const RecoveryFile& f : copy.files)
            named = named || f.file == name;
        if (!named)
            fs::remove(entry.path(), ec);
    }
    return true;
}

namespace {

// A key of the bytes of every member the copy does not hold, in directory order.
std::string UnheldKey(const CDat& archive, const std::vector<std::string>& held) {
    // The hash runs on across the members, so their order counts as well as their bytes: the same
    // members in another order give another key.
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            h ^= static_cast<const unsigned char*>(data)[i];
            h *= 1099511628211ull;
        }
    };
    std::vector<char> buffer(1 << 16);
    for (int i = 0; i < archive.GetCount(); ++i) {
        const CRavolaFile* member = archive.GetMember(i);
        if (!member || std::find(held.begin(), held.end(), member->m_Name) != held.end())
            continue;
        // The name goes in with its closing zero byte, which marks where it ends. Without it a
        // member "ab" holding "c" would hash like a member "a" holding "bc".
        mix(member->m_Name.data(), member->m_Name.size() + 1);
        BinaryReader in = archive.MemberData(*member);
        while (std::size_t got = in.Read(buffer.data(), buffer.size()))
            mix(buffer.data(), got);
    }
    return StrFormat("%016llx", static_cast<unsigned long long>(h));
}

std::vector<std::string> HeldMembers(const RecoveryCopy& copy) {
    std::vector<std::string> held;
    for (const RecoveryFile& f : copy.files)
        held.push_back(f.member);
    return held;
}

} // namespace

// A copy without a source, such as a lone 3DO's, has nothing to compare and passes. Where there is
// an unheld key it decides alone, even if the file's size and time are unchanged. An original that
// is gone counts as changed.
std::optional<std::string> RecoveryMismatch(const RecoveryCopy& copy) {
    if (copy.kind != RecoveryKind::Track || !copy.source)
        return std::nullopt;
    // The members outside the copy decide (a project's are its Temp files, which change
    // without its file); without their key, the file itself.
    std::optional<FileIdentity> now = IdentityOfPath(copy.originalPath);
    if (copy.unheldKey.empty() && now && *now == *copy.source)
        return std::nullopt;
    if (now && !copy.unheldKey.empty()) {
        // Members are made as plain CRavolaFile objects because only their names and bytes are
        // hashed, whatever their type. The plus sign turns the lambda into a function pointer.
        CDat archive(+[](const std::string&) { return std::make_unique<CRavolaFile>(0); });
        if (archive.Open(copy.originalPath) &&
            UnheldKey(archive, HeldMembers(copy)) == copy.unheldKey)
            return std::nullopt;
    }
    return StrFormat("%s has changed since the unsaved changes were copied: restoring them onto "
                     "it would mix two different tracks. The copy is kept in %s.",
                     copy.originalPath.c_str(), copy.folder.c_str());
}

bool RecoveryStore::WriteTrack(CDatDocument& document) {
    if (!document.m_Dat)
        return false;
    std::vector<CRavolaFile*> modified;
    for (int i = 0; i < document.m_Dat->GetCount(); ++i)
        if (CRavolaFile* member = document.m_Dat->GetMember(i); member && member->m_Modified)
            modified.push_back(member);
    // Nothing is left to recover, so an earlier copy is removed; otherwise edits that are no
    // longer pending would be offered at the next start.
    if (modified.empty()) {
        Remove(document.m_Path);
        return true;
    }
    RecoveryCopy source;
    if (const auto* file =
            dynamic_cast<const FileDataSource*>(document.m_Dat->ArchiveSource().get())) {
        source.source = file->Identity();
        std::vector<std::string> held;
        for (CRavolaFile* member : modified)
            held.push_back(member->m_Name);
        source.unheldKey = UnheldKey(*document.m_Dat, held);
    }
    return WriteCopy(RecoveryKind::Track, document.m_Path, modified, source);
}

bool RecoveryStore::Write3do(C3do& file, const std::string& originalPath) {
    return WriteCopy(RecoveryKind::Model3do, originalPath, {&file}, RecoveryCopy{});
}

void RecoveryStore::Remove(const std::string& originalPath) {
    RecoveryCopy copy;
    copy.folder = CopyFolderFor(originalPath);
    Remove(copy);
}

void RecoveryStore::Remove(const RecoveryCopy& copy) {
    std::error_code ec;
    // The manifest first: a copy half removed is no copy.
    fs::remove(fs::path(copy.folder) / kManifest, ec);
    fs::remove_all(copy.folder, ec);
}

std::vector<RecoveryCopy> RecoveryStore::FindLeftOver(std::function<bool(long)> isRunning) const {
    if (!isRunning)
        isRunning = ProcessRunning;
    std::vector<RecoveryCopy> found;
    std::error_code ec;
    // A store folder that does not exist yet gives an empty range through the error code, and so
    // an empty list.
    for (const auto& entry : fs::directory_iterator(m_Folder, ec)) {
        if (!entry.is_directory(ec))
            continue;
        std::optional<RecoveryCopy> copy = ReadManifest(entry.path());
        if (copy && !isRunning(copy->pid))
            found.push_back(std::move(*copy));
    }
    std::sort(found.begin(), found.end(), [](const RecoveryCopy& a, const RecoveryCopy& b) {
        return a.originalPath < b.originalPath;
    });
    return found;
}

// Only the pid in the manifest changes; the member files stay as they are. Once it is written, the
// default check in another editor finds this process running and passes the copy over.
bool RecoveryStore::Adopt(RecoveryCopy& copy) {
    copy.pid = static_cast<long>(getpid());
    return WriteManifest(copy);
}

bool HasUnsavedMembers(const CDatDocument& document) {
    if (!document.m_Dat)
        return false;
    for (int i = 0; i < document.m_Dat->GetCount(); ++i)
        if (CRavolaFile* member = document.m_Dat->GetMember(i); member && member->m_Modified)
            return true;
    return false;
}

namespace {

// Does the work of both track restores; whether the original still matches is for the callers to
// settle. A copied member that the archive no longer has is logged and skipped, and the others are
// still restored.
bool RestoreOver(CDatDocument& document, const RecoveryCopy& copy) {
    std::map<std::string, std::string> readFrom;
    for (const RecoveryFile& f : copy.files)
        readFrom[f.member] = (fs::path(copy.folder) / f.file).string();
    if (!document.Open(copy.originalPath, readFrom))
        return false;
    for (const RecoveryFile& f : copy.files) {
        CRavolaFile* member = document.m_Dat->FindMember(f.member);
        if (!member) {
            LogErr() << StrFormat("The recovered %s is no longer a member of %s", f.member.c_str(),
                                  copy.originalPath.c_str())
                     << std::endl;
            continue;
        }
        // Read now, while the copy stands in for the archive; later reads go to the archive.
        member->Load(1);
        // Without this mark the next WriteTrack would find nothing modified and remove the copy,
        // although the restored edits are not saved yet.
        member->m_Modified = 1;
    }
    document.m_Dat->ClearReadMemberFrom();
    return true;
}

} // namespace

bool RestoreTrack(CDatDocument& document, const RecoveryCopy& copy) {
    if (std::optional<std::string> mismatch = RecoveryMismatch(copy)) {
        ShowMessage(*mismatch);
        return false;
    }
    return RestoreOver(document, copy);
}

bool RestoreTrackAsNew(CDatDocument& document, const RecoveryCopy& copy) {
    if (!RestoreOver(document, copy))
        return false;
    document.m_SaveAsOnly = true;
    ShowMessage(StrFormat(
        "%s has changed since the unsaved changes were copied. They are opened over it as it "
        "is now, as a new document: check them, then save it under another name. The original "
        "is not written, and the copy is kept in %s until the document is closed.",
        copy.originalPath.c_str(), copy.folder.c_str()));
    return true;
}

bool Restore3do(CMy3DOEditorDoc& document, ITreePanel& panel, const RecoveryCopy& copy) {
    if (copy.files.empty())
        return false;
    // Opened before the document, so a copy that cannot be read leaves the document untouched.
    auto in = BinaryReader::OpenFile((fs::path(copy.folder) / copy.files.front().file).string());
    if (!in)
        return false;
    if (!document.OnOpenDocument(copy.originalPath))
        return false;
    C3do& file = *document.m_3do;
    file.ReadFromStream(*in);
    // The names beside the original, which the copy does not hold.
    file.ReadAliases(copy.originalPath);
    file.m_Folder = FolderOf(copy.originalPath);
    file.m_Loaded = 1;
    file.m_Modified = 1;
    // Done last, so that the panel's items are built from the content just read and not from the
    // original's.
    RebuildFileItems(file, panel);
    return true;
}

std::string RestoreQuestion(const RecoveryCopy& copy) {
    return StrFormat("The editor did not close properly while %s had unsaved changes.\n\n"
                     "Restore the unsaved changes of %s? (No discards them.)",
                     copy.originalPath.c_str(), copy.originalPath.c_str());
}
