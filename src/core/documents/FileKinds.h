#pragma once

#include "foundations/Host.h"
#include "foundations/RavolaFile.h"
#include "foundations/TreeImage.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

// How the track tree places the files of a kind.
enum class Grouping {
    None,           // under the document item
    Kind,           // in the kind's group, before any name rule
    NamePrefix,     // the group holds members whose name begins with `base` (exact case)
    KindAfterNames, // in the kind's group, unless a name rule took the member first
    OwnFiles,       // the group always exists and holds the archive's own files, not members
};

// Everything the system decides by a file's kind.
struct FileKindInfo {
    std::int32_t kind;
    const char* label; // how listings name the kind
    // Member extensions the factory makes this kind for (lower case; null past the last).
    std::array<const char*, 2> extensions;
    // A member base name that makes this kind whatever its extension; null for none.
    const char* base;
    const char* group; // the tree group's text; null for none
    Grouping grouping;
    TreeImage image;                        // of the kind's member items and of its group
    const char* saveFilter;                 // its entry of the save dialog's filter; null for none
    bool savable;                           // "Save Selected File As..." is offered for it
    std::unique_ptr<CRavolaFile> (*make)(); // null: members never get this kind by name
};

// The kinds; the save dialog lists the filters in this order.
std::span<const FileKindInfo> FileKinds();
// The row of a kind; null for kinds that are no file (nodes, records, ...).
const FileKindInfo* FindFileKind(std::int32_t kind);
// The row a member name makes: its extension first, then its base; the unknown kind otherwise.
const FileKindInfo& FileKindForName(const std::string& name);

// The file object for a member name, chosen by its extension (or its base "setup").
std::unique_ptr<CRavolaFile> CreateFileForName(const std::string& name);
// The tree image of a member name.
TreeImage TreeImageForName(const std::string& name);
// True for the kinds that "Save Selected File As..." is offered for.
bool IsSavableKind(std::int32_t kind);
// The listing label of a kind ("other" for kinds without a row).
const char* KindLabel(std::int32_t kind);

// The save dialog of "Save Selected File As...".
FileDialogRequest SaveFileAsRequest();
// Saves the file to a path the user chooses in that dialog; 0 when cancelled or failed.
int SaveSelectedFileAs(CRavolaFile& file);
