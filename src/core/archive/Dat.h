#pragma once

#include "foundations/BinaryReader.h"
#include "foundations/RavolaFile.h"
#include "foundations/TreePanel.h"
#include "foundations/Vector.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

// Said when the opened archive changed on disk. Replaced by another file (renamed over it,
// as most tools and our own saves do): the file opened is still held and still reads as it
// did, so the track can be saved elsewhere, just not over the new file.
inline constexpr const char* kArchiveReplacedOnDisk =
    "%s has changed on disk since it was opened: the file opened is no longer under that name "
    "(another took its place, or it was removed), so the track is not saved there. Your edits "
    "are kept; Save As saves the track under another name, or reopen the file to see it as it "
    "is now.";
// Rewritten in place (or touched): the bytes of the members that were not edited are gone.
inline constexpr const char* kArchiveRewrittenOnDisk =
    "%s has changed on disk since it was opened: the file itself was rewritten, so the members "
    "you have not edited are no longer there to be read or copied, and the track cannot be "
    "saved, under its own name or another. Your edits are kept, unsaved: an edited file of the "
    "track can still be saved on its own with \"Save Selected File As...\", or reopen the "
    "track to see it as it is now.";
// Asked instead when a save is refused for it: yes reloads the file and drops the edits.
inline constexpr const char* kReloadReplacedQuestion =
    "%s has changed on disk since it was opened: the file opened is no longer under that name "
    "(another took its place, or it was removed), so your edits are not saved there.\n\n"
    "Reload it from disk? Your unsaved edits will be lost. (No keeps them, unsaved: Save As "
    "saves them under another name.)";
inline constexpr const char* kReloadRewrittenQuestion =
    "%s has changed on disk since it was opened: the file itself was rewritten, so the members "
    "you have not edited are gone and your edits cannot be saved, here or under another "
    "name.\n\n"
    "Reload it from disk? Your unsaved edits will be lost. (No keeps them, unsaved.)";

class CIni;
class CTrackIni;
class CLpSet;

// A track archive (.dat), a project (.pck) or a lone .trk, with one file object per member.
// Members are parsed lazily from their own byte range of the archive (or from the Temp folder
// in project mode).
class CDat : public ObjectRoot, public IMemberLookup {
public:
    // Makes the file object of a member from its name.
    using MemberFactory = std::unique_ptr<CRavolaFile> (*)(const std::string& name);
    explicit CDat(MemberFactory factory);
    ~CDat() override;
    CDat(const CDat&) = delete;
    CDat& operator=(const CDat&) = delete;

    // Called with each member just before its writer runs, so that the document can ask what
    // the writer needs to know (see AskBeforeWriting).
    using BeforeWrite = std::function<void(CRavolaFile&)>;

    int Open(const std::string& path);
    void ReadDirectory();
    // A cancel in the progress window leaves the file at `path` as it was.
    int Write(const std::string& path, const BeforeWrite& beforeWrite = {});
    // 1 when every member was extracted and the project written; a cancel keeps the old
    // project file.
    int UnpackAll();
    // 1 when every modified member was written; a member that could not be written stays
    // modified.
    int SaveAll(const BeforeWrite& beforeWrite = {});

    CRavolaFile* FindMain3do() const override;
    CRavolaFile* FindMainCam() const override;
    CRavolaFile* FindMainTrk() const override;
    CRavolaFile* FindSrb(const std::string& base) const override;
    CRavolaFile* FindMip(const std::string& base) const override;
    CRavolaFile* Find3do(const std::string& base) const override;
    // First member whose name equals `name` ignoring case.
    CRavolaFile* FindMember(const std::string& name) const override;

    int CountKind(std::int32_t kind) const;
    CRavolaFile* GetMember(int i) const override { return m_Files.GetAtAs<CRavolaFile>(i); }
    int GetCount() const override { return m_Count; }
    bool IsProject() const override { return m_IsProject != 0; }
    bool IsTrkFile() const { return m_IsTrkFile != 0; }

    // The member's stored bytes, bounded by its directory entry and by the archive's size
    // (a project member's bytes are its Temp file).
    BinaryReader MemberData(const CRavolaFile& member) const override;
    // Whether the member's directory entry lies wholly inside the archive.
    bool MemberInBounds(const CRavolaFile& member) const;
    // Copies the member's stored bytes into a file of its name in `folder`; false, and nothing
    // written, for a name that is not a plain file name or a range outside the archive.
    // `path` receives the path that was (or would have been) written.
    bool ExtractMemberTo(const CRavolaFile& member, const std::string& folder,
                         std::string& path) const;
    // The Temp folder, and a member's path in it (letter case as found on disk).
    std::string TempFolder() const override;
    std::string TempPathOf(const std::string& name) const override;
    // The track folder: drive + directory.
    std::string TrackFolder() const { return m_Drive + m_Dir; }
    std::string DocumentFolder() const override { return m_DocumentFolder; }
    // The path the archive was opened from.
    const std::string& OpenedPath() const { return m_Path; }
    std::uint64_t ArchiveSize() const { return m_Archive.Size(); }
    // The opened file's bytes (a project's: the project file).
    const std::shared_ptr<const DataSource>& ArchiveSource() const { return m_Archive.Source(); }
    // The opened archive (or lone TRK file) against what is on disk now. A project's members
    // are its Temp files, read as they are: always Unchanged.
    enum class OnDisk {
        Unchanged,
        // Another file has the name (or none has): the one opened is still held, as it was.
        Replaced,
        // The file opened changed itself (size, time): its members' bytes are gone.
        Rewritten,
    };
    OnDisk StateOnDisk() const;
    bool ChangedOnDisk() const { return StateOnDisk() != OnDisk::Unchanged; }
    // The message of the state (empty when unchanged).
    std::string ChangedOnDiskText() const;
    // Rewritten: a member's bytes can no longer be read. Said once in a message box (then on
    // the error log).
    bool RefuseChangedOnDisk() const override;
    // Says the text once in a message box, later on the error log.
    void ReportOnce(const std::string& text) const;
    // The user has been told already (a question asked instead): later refusals only log.
    void ChangeReported() const { m_ChangeReported = true; }
    // While set, the member of that name (letter case aside) reads its bytes from `path`
    // instead of the archive or the Temp folder: a restore reads recovered members this way.
    void ReadMemberFrom(const std::string& name, const std::string& path);
    void ClearReadMemberFrom() { m_ReadFrom.clear(); }

    int m_IsProject = 0;
    int m_IsTrkFile = 0;
    std::uint16_t m_Count = 0;
    Vector m_Files{"Files", 41};
    std::unique_ptr<CLpSet> m_LpSet;
    std::unique_ptr<CTrackIni> m_TrackIni;
    std::unique_ptr<CIni> m_RecordIni;
    std::string m_Drive;
    std::string m_Dir;
    std::string m_BaseName;
    std::string m_Ext;
    std::optional<std::string> m_OutputName;
    // The member count a project's second line declares (it may name fewer).
    std::size_t m_DeclaredCount = 0;

private:
    CRavolaFile* FindByBaseAndType(const std::string& base, const char* type) const;
    void ReadProjectDirectory();
    int WriteProject(const std::string& path, const BeforeWrite& beforeWrite);
    int WriteArchive(const std::string& path, const BeforeWrite& beforeWrite);

    BinaryReader m_Archive;
    mutable bool m_ChangeReported = false;
    MemberFactory m_Factory;
    std::string m_Path;
    std::string m_DocumentFolder;
    std::map<std::string, std::string> m_ReadFrom; // lower-case member name -> file
    const std::string* ReadFromPathOf(const std::string& name) const;
};
