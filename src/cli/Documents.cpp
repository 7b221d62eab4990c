/*
 * Opens what a command names, be it a track, one member of an archive, a set of AI lines or a lone
 * 3DO, and gives the command access to it. ParseTarget splits the argument, DocumentKindOf goes by
 * the extension, and CliDocument fills the owner that fits. Outside whole tracks it also sets
 * m_File, a borrowed pointer into that owner, valid only while the CliDocument lives. Failures
 * that Open detects are logged here, so callers only have to set their status.
 */
#include "Documents.h"

#include "ailines/Lp.h"
#include "ailines/LpSet.h"
#include "archive/Dat.h"
#include "documents/DatDocument.h"
#include "documents/Document3do.h"
#include "documents/FileKinds.h"
#include "documents/LpDocument.h"
#include "foundations/Log.h"
#include "foundations/Paths.h"
#include "model3do/C3do.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

std::string WhyCannotOpen(const std::string& path) {
    // Really opening the file gives the system's own reason in errno.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::strerror(errno);
    struct stat st {};
    // A directory can be opened read-only without an error, so it needs this separate test. The
    // error is stored before close, which may change errno.
    int error = ::fstat(fd, &st) != 0 ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
    ::close(fd);
    return error ? std::strerror(error) : std::string();
}

void LogCannotOpen(const std::string& path) {
    std::string why = WhyCannotOpen(path);
    LogErr() << "Cannot open " << path << (why.empty() ? "" : ": ") << why << std::endl;
}

// Splits at the last colon, but only if no file has the whole text as its name and the part before
// the colon looks like an archive. "a/x.dat:y.3do" becomes path "a/x.dat" and member "y.3do",
// while "x.3do:y" stays one path. "x.dat:" gives an empty member and so means the whole archive.
FileTarget ParseTarget(const std::string& text) {
    std::error_code ec;
    auto colon = text.rfind(':');
    if (colon != std::string::npos && !std::filesystem::exists(text, ec)) {
        std::string archive = text.substr(0, colon);
        if (EndsWithNoCase(archive, ".dat") || EndsWithNoCase(archive, ".tmp") ||
            EndsWithNoCase(archive, ".pck"))
            return {archive, text.substr(colon + 1)};
    }
    return {text, ""};
}

DocumentKind DocumentKindOf(const std::string& path) {
    // A .tmp is the archive a save of an opened .dat wrote.
    if (EndsWithNoCase(path, ".dat") || EndsWithNoCase(path, ".tmp") ||
        EndsWithNoCase(path, ".pck") || EndsWithNoCase(path, ".trk"))
        return DocumentKind::Track;
    if (EndsWithNoCase(path, ".3do"))
        return DocumentKind::Object3do;
    if (EndsWithNoCase(path, ".lp"))
        return DocumentKind::AiLine;
    return DocumentKind::Unknown;
}

CliDocument::CliDocument() = default;

CliDocument::~CliDocument() {
    // Tree items point at the model: the documents go before the panel.
    m_Track.reset();
    m_3doDocument.reset();
    m_LoneFile.reset();
    m_Lines.reset();
    m_MemberArchive.reset();
}

// A track's own archive comes first, then the one opened for a member target. The result is null
// for a lone .3do or .lp file.
CDat* CliDocument::Archive() const {
    if (m_Track)
        return m_Track->m_Dat.get();
    return m_MemberArchive.get();
}

// Meant for one call per object: an owner filled by an earlier call for another kind of file would
// stay set.
bool CliDocument::Open(const FileTarget& target) {
    if (!target.member.empty())
        return OpenMember(target);
    std::error_code ec;
    // Missing paths and directories stop here, before any document object is made.
    if (!std::filesystem::is_regular_file(target.path, ec)) {
        LogCannotOpen(target.path);
        return false;
    }
    switch (DocumentKindOf(target.path)) {
    case DocumentKind::Track:
        m_Track = std::make_unique<CDatDocument>(m_Panel);
        if (!m_Track->Open(target.path)) {
            LogCannotOpen(target.path);
            return false;
        }
        return true;
    case DocumentKind::AiLine:
        m_Lines = std::make_unique<CLpDocument>();
        m_Lines->OnOpenDocument(target.path, m_Panel, m_Panel.GetRootItem());
        // File() gives only the m_Race entry; the whole set is reached through Lines().
        m_File = m_Lines->Lines().m_Race.get();
        return true;
    case DocumentKind::Object3do: {
        m_3doDocument = std::make_unique<CMy3DOEditorDoc>(m_Panel);
        m_3doDocument->OnOpenDocument(AbsolutePath(target.path));
        m_File = m_3doDocument->m_3do;
        return true;
    }
    case DocumentKind::Unknown:
        break;
    }
    LogErr() << "Cannot open " << target.path << ": not a track, 3do or lp file" << std::endl;
    return false;
}

bool CliDocument::OpenDirectory(const std::string& path) {
    m_Track = std::make_unique<CDatDocument>(m_Panel);
    if (!m_Track->OpenDirectory(path)) {
        LogCannotOpen(path);
        return false;
    }
    return true;
}

bool CliDocument::OpenMember(const FileTarget& target) {
    m_MemberArchive = std::make_unique<CDat>(CreateFileForName);
    if (!m_MemberArchive->Open(target.path)) {
        LogCannotOpen(target.path);
        return false;
    }
    // The member belongs to m_MemberArchive, which therefore has to stay open as long as m_File is
    // used.
    m_File = m_MemberArchive->FindMember(target.member);
    if (!m_File) {
        LogErr() << "No member " << target.member << " in " << target.path << std::endl;
        return false;
    }
    m_File->Load(1);
    // AddToTree is handed this item, so the item and its link to the file are made first.
    m_File->m_TreeItem =
        m_Panel.AddItem(m_Panel.GetRootItem(), m_File->m_Name, TreeImageForName(m_File->m_Name));
    m_Panel.SetItemObject(m_File->m_TreeItem, m_File);
    m_File->AddToTree(m_File->m_TreeItem, m_Panel);
    return true;
}

CLpSet* CliDocument::Lines() const {
    return m_Lines ? &m_Lines->Lines() : nullptr;
}

std::vector<C3do*> CliDocument::Models() const {
    std::vector<C3do*> models;
    if (CDat* archive = Archive())
        for (int i = 0; i < archive->GetCount(); ++i)
            if (auto* model = dynamic_cast<C3do*>(archive->GetMember(i)))
                models.push_back(model);
    // A member opened on its own can already be in the list through its archive, and the search
    // keeps it from appearing twice. A lone .3do has no archive and is added only here. For an .lp
    // file the cast gives null and the list stays empty.
    if (auto* model = dynamic_cast<C3do*>(m_File);
        model && std::find(models.begin(), models.end(), model) == models.end())
        models.push_back(model);
    return models;
}
