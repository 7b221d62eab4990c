/*
 * Saves a track under a chosen name and decides when the state of the opened file forbids a write.
 * SaveAs turns the chosen name into a target, checks it with RefusalOnDisk, offers to rename the
 * main members to match, and writes last, so the archive carries the new names. The rename runs
 * through Do as an edit that changes the member names, the archive's base name and the tree texts
 * together. RefusalOnDisk also guards the plain Save.
 */
#include "documents/DatDocument.h"

#include "archive/Dat.h"
#include "documents/WriteQuestions.h"
#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/Paths.h"
#include "foundations/RavolaFile.h"

#include <filesystem>

namespace {

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    // Two spellings of one existing file count as the same here. The call cannot confirm a match
    // when a file does not exist, such as a .tmp not yet written, so the absolute paths are
    // compared as well.
    if (std::filesystem::equivalent(a, b, ec))
        return true;
    return AbsolutePath(a) == AbsolutePath(b);
}

std::string FileNameOf(const std::string& path) {
    SplitPathResult parts = SplitPath(path);
    return parts.base + parts.ext;
}

// "a", "a and b", "a, b and c".
std::string ListOf(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            out += i + 1 == names.size() ? " and " : ", ";
        out += names[i];
    }
    return out;
}

// Member names changed together, with their tree items' texts.
class CRenameMembersEdit : public CEdit {
public:
    // The old names and base are captured here, so the edit must be built before any of them
    // change. It holds plain pointers to the members and references to the archive and panel,
    // which must outlive it.
    CRenameMembersEdit(ITreePanel& panel, CDat& dat, std::string base,
                       std::vector<std::pair<CRavolaFile*, std::string>> renames)
        : CEdit("Rename Main Members", nullptr), m_Panel(panel), m_Dat(dat),
          m_BaseBefore(dat.m_BaseName), m_BaseAfter(std::move(base)) {
        for (auto& [file, name] : renames)
            m_Renames.push_back({file, file->m_Name, std::move(name)});
    }

protected:
    Change DoApply() override { return Set(true); }
    Change DoRevert() override { return Set(false); }

private:
    struct Rename {
        CRavolaFile* file;
        std::string before, after;
    };
    // Apply and revert both write stored strings, so undo brings back the exact former names,
    // including their case.
    Change Set(bool after) {
        // The archive finds its main members by its base name: it follows their names.
        m_Dat.m_BaseName = after ? m_BaseAfter : m_BaseBefore;
        for (Rename& r : m_Renames) {
            r.file->m_Name = after ? r.after : r.before;
            // A member without a tree item is renamed all the same; only the panel update is
            // skipped.
            if (r.file->m_TreeItem != kNoItem)
                m_Panel.SetItemText(r.file->m_TreeItem, r.file->m_Name);
        }
        // One change is reported for the whole group, carrying the first renamed file.
        return Change{ChangeTarget::File, ChangeKind::Changed,
                      m_Renames.empty() ? nullptr : m_Renames.front().file};
    }
    ITreePanel& m_Panel;
    CDat& m_Dat;
    std::string m_BaseBefore, m_BaseAfter;
    std::vector<Rename> m_Renames;
};

} // namespace

// With oval.dat opened, choosing oval.dat gives oval.tmp, while choosing ring.dat is kept as it
// is.
std::string CDatDocument::SaveAsPathFor(const std::string& chosen) const {
    if (m_Dat && m_Dat->IsProject())
        return chosen;
    // The opened archive is never written: its members are read from it.
    if (!m_Path.empty() && SameFile(chosen, m_Path))
        return SavePathFor(chosen);
    return chosen;
}

std::optional<CDatDocument::MainMembersRename>
CDatDocument::MainMembersFor(const std::string& target) const {
    if (!m_Dat || m_Dat->IsProject())
        return std::nullopt;
    const std::string base = SplitPath(target).base;
    MainMembersRename rename;
    rename.base = base;
    std::vector<std::string> now, then;
    // One unsuitable name blocks the rename for the whole group, so the main members never end up
    // half renamed.
    bool renamable = true;
    for (CRavolaFile* f : {m_Main3do, m_MainTrk, m_MainCam}) {
        // Case is ignored: OVAL.3do already matches oval.dat and is left alone.
        if (!f || EqualsNoCase(BaseOf(f->m_Name), base))
            continue;
        // For speedway.dat, track.3do becomes speedway.3do, exactly 12 characters. A nine-letter
        // base with the same extension makes 13 and cannot be used.
        std::string ext = ExtensionOf(f->m_Name);
        std::string name = ext.empty() ? base : base + "." + ext;
        CRavolaFile* other = m_Dat->FindMember(name);
        // The directory holds names of up to 12 characters.
        if (name.size() > 12 || !IsSafeMemberName(name) || (other && other != f))
            renamable = false;
        now.push_back(f->m_Name);
        then.push_back(name);
        rename.renames.emplace_back(f, name);
    }
    if (now.empty())
        return std::nullopt;
    const std::string file = FileNameOf(target);
    rename.question = StrFormat(
        "The track's main members %s are not named after %s: the game and the tool find "
        "them by the archive's name.",
        ListOf(now).c_str(), file.c_str());
    if (renamable) {
        rename.question += StrFormat(" Rename them to %s?", ListOf(then).c_str());
    } else {
        rename.question += StrFormat(" They cannot be renamed to %s (a member name holds at "
                                     "most 12 characters and must be unique).",
                                     ListOf(then).c_str());
        // The empty list tells SaveAs to show the text as a message instead of a question, and
        // MakeMainMembersRename to return null.
        rename.renames.clear();
    }
    return rename;
}

std::unique_ptr<CEdit> CDatDocument::MakeMainMembersRename(const MainMembersRename& rename) {
    if (rename.renames.empty())
        return nullptr;
    return std::make_unique<CRenameMembersEdit>(m_Panel, *m_Dat, rename.base, rename.renames);
}

std::string CDatDocument::RefusalOnDisk(const std::string& target) const {
    if (!m_Dat)
        return {};
    // Rewritten refuses any target, because the members are read from the opened file. Replaced
    // refuses only two: with oval.dat opened, oval.dat and oval.tmp are turned down and ring.dat
    // goes through.
    switch (m_Dat->StateOnDisk()) {
    case CDat::OnDisk::Unchanged: return {};
    case CDat::OnDisk::Rewritten: return m_Dat->ChangedOnDiskText();
    case CDat::OnDisk::Replaced: break;
    }
    // The file opened is still held, so elsewhere is fine; its name and its .tmp (the save of
    // that name) now belong to another file.
    if (!SameFile(target, m_Path) && !SameFile(target, SavePathFor(m_Path)))
        return {};
    return m_Dat->ChangedOnDiskText();
}

bool CDatDocument::SaveUnderNewName() {
    FileDialogRequest request;
    request.save = true;
    request.defaultExtension = "dat";
    request.filter = "Ravola Track Files (*.dat)|*.dat|All Files (*.*)|*.*|";
    std::optional<std::string> chosen = Host().fileDialogs->Run(request);
    // A cancelled dialog returns false without a message.
    return chosen && SaveAs(*chosen);
}

bool CDatDocument::SaveAs(const std::string& chosen) {
    if (!m_Dat)
        return false;
    // The chosen name is tested before SaveAsPathFor maps it, as the original would otherwise turn
    // into its .tmp and be written there.
    if (m_SaveAsOnly && (SameFile(chosen, m_Path) || SameFile(chosen, SavePathFor(m_Path)))) {
        ShowMessage(StrFormat("Cannot open %s for writing : %s", chosen.c_str(),
                              "these edits were not made on the archive that is there now"));
        return false;
    }
    const std::string target = SaveAsPathFor(chosen);
    // Asked for by name: said each time, even after the question of a refused Save.
    if (std::string why = RefusalOnDisk(target); !why.empty()) {
        ShowMessage(why);
        return false;
    }
    // Declining the rename does not stop the save; the members are then written under their old
    // names. An accepted rename stays in the document even if the write fails, until it is undone.
    if (std::optional<MainMembersRename> rename = MainMembersFor(target)) {
        if (rename->renames.empty())
            ShowMessage(rename->question);
        else if (AskYesNo(rename->question, Question::RenameMainMembers))
            Do(MakeMainMembersRename(*rename));
    }
    return m_Dat->Write(target, AskBeforeWriting) != 0;
}
