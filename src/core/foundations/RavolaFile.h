#pragma once

#include "foundations/BinaryReader.h"
#include "foundations/EditHost.h"
#include "foundations/Host.h"
#include "foundations/MemberLookup.h"
#include "foundations/Observer.h"

#include <cstdint>
#include <ostream>
#include <string>

// Base of every file kind a track can hold: its place in the archive, lazy loading, writing
// and the raw copies that unpacking and building rely on.
class CRavolaFile : public Observer {
public:
    explicit CRavolaFile(std::int32_t kind) : Observer(kind) {}

    // The five directory fields, in the order the archive gives them.
    void InitEntry(std::int32_t flags, std::int32_t length, std::int32_t length2,
                   const std::string& name, std::int32_t offset);

    virtual std::string GetDefaultExtension() const { return ""; }
    // Parses the file from a reader positioned at its first byte; nonzero on success.
    virtual int ReadFromStream(BinaryReader& in);
    virtual int LoadFromPath(const std::string& path);
    virtual int WriteToStream(std::ostream& out);
    // Copies the member's stored bytes; returns how many were copied.
    virtual std::int64_t CopyRawTo(std::ostream& out);
    virtual int ExtractAsIs();
    // Adds the file's descriptive child items under its own item.
    virtual void AddToTree(TreeItem parent, ITreePanel& panel);

    // Makes sure the content is parsed (once successfully).
    void Load(int verbose);
    // Saves through the writer to the path, or, when null, to a path chosen in the dialog
    // (the file kinds' SaveFileAsRequest()).
    int SaveAs(const std::string* path, const FileDialogRequest& dialog = {});
    int WriteToTemp();
    int CopyFromTemp(std::ostream& out);

    // The member's stored bytes as a bounded reader (empty when there is no archive).
    BinaryReader MemberReader() const;
    // Where the member lives in its project's Temp folder.
    std::string TempPath() const;
    // The folder of the document being read, where the files this one names are looked for
    // outside an archive: the archive's folder for a member, else the folder a lone file was
    // read from (empty for a file made in memory: nothing is looked for).
    std::string LookupFolder() const;

    TreeItem m_TreeItem = kNoItem;
    // The "subTree" placeholder under it until it is expanded.
    TreeItem m_SubTreeItem = kNoItem;
    int m_Loaded = 0;
    IMemberLookup* m_Dat = nullptr; // the archive that holds the file, if any
    // The document whose undo stack the file's record edits go to; null outside the editor.
    IRecordEditHost* m_EditHost = nullptr;
    std::string m_Name;
    std::int32_t m_Offset = 0;
    std::int32_t m_Length = 0;
    std::int32_t m_Length2 = 0;
    std::int32_t m_EntryFlags = 0;
    int m_Modified = 0;
    // Counts the saves that wrote the file (an undo after one leaves the file modified).
    std::uint32_t m_Saves = 0;
    int m_Verbose = 0;
    // The folder a lone file was read from (set by LoadFromPath).
    std::string m_Folder;

protected:
    // Opens the path and parses it with ReadFromStream; 0 when it cannot be opened.
    int ReadFile(const std::string& path);
    // Writes through WriteToStream into path via a temporary file; reports failures.
    int WriteFileAtomically(const std::string& path);
    // Called after a successful SaveAs of the file to `path`; 3DO files write their aliases.
    virtual void WriteCompanionFiles(const std::string& path) { (void)path; }
};
