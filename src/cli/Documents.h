#pragma once

#include "foundations/MemoryTreePanel.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDat;
class C3do;
class CDatDocument;
class CLpDocument;
class CLpSet;
class CMy3DOEditorDoc;
class CRavolaFile;

// A file named on the command line: a path, or "ARCHIVE.dat:MEMBER" for one member.
struct FileTarget {
    std::string path;
    std::string member; // empty for a whole file
};
FileTarget ParseTarget(const std::string& text);

// Why the file cannot be opened for reading, in the system's words ("No such file or
// directory", "Permission denied", "Is a directory"); empty when it can be.
std::string WhyCannotOpen(const std::string& path);
// The error line of a file that did not open: "Cannot open PATH: WHY", or "Cannot open PATH"
// when the system sees nothing wrong with it (the file's content was refused).
void LogCannotOpen(const std::string& path);

enum class DocumentKind { Track, Object3do, AiLine, Unknown };
DocumentKind DocumentKindOf(const std::string& path);

// One document opened as the editor's File > Open would, listed in its own tree panel.
class CliDocument {
public:
    CliDocument();
    ~CliDocument();
    CliDocument(const CliDocument&) = delete;
    CliDocument& operator=(const CliDocument&) = delete;

    // Opens the target; false (with a line on the error log) when it cannot be opened.
    bool Open(const FileTarget& target);
    // Opens a track's directory only (see CDatDocument::OpenDirectory); false (with a line on
    // the error log) when it cannot be opened.
    bool OpenDirectory(const std::string& path);

    MemoryTreePanel& Panel() { return m_Panel; }
    CDatDocument* Track() const { return m_Track.get(); }
    CDat* Archive() const;
    // The file a member target or a lone file names, when there is one.
    CRavolaFile* File() const { return m_File; }
    // The AI lines of an opened .lp file.
    CLpSet* Lines() const;
    // Every 3DO file the document holds, loaded or not: the archive's members, or the one file.
    std::vector<C3do*> Models() const;

private:
    bool OpenMember(const FileTarget& target);

    MemoryTreePanel m_Panel;
    std::unique_ptr<CDatDocument> m_Track;
    std::unique_ptr<CDat> m_MemberArchive;
    std::unique_ptr<CLpDocument> m_Lines;
    std::unique_ptr<CMy3DOEditorDoc> m_3doDocument;
    std::unique_ptr<CRavolaFile> m_LoneFile;
    CRavolaFile* m_File = nullptr;
};
