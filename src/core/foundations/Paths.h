#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

// Text helpers for names and paths. Paths use '/'.
std::string ToLower(std::string s);
bool EqualsNoCase(std::string_view a, std::string_view b);
bool EndsWithNoCase(const std::string& s, const std::string& suffix);

// "abc.3do" -> "3do"; a name without a dot has an empty extension and is its own base.
std::string ExtensionOf(const std::string& name);
std::string BaseOf(const std::string& name);

struct SplitPathResult {
    std::string drive; // always empty here; kept so that paths rebuild as drive + dir + name
    std::string dir;   // absolute, ending in '/'
    std::string base;  // file name without extension
    std::string ext;   // extension with its dot, or empty
};
SplitPathResult SplitPath(const std::string& path);

// The folder that holds the file at `path`, made absolute ("." resolved) so that it stays
// right when the current folder changes.
std::string FolderOf(const std::string& path);

// The path of `name` inside `dir`: the exact name when it exists, else the first entry whose
// name matches ignoring case, else the exact name (for creating it).
std::string ResolveInFolder(const std::string& dir, const std::string& name);

// The entries of one folder by their names ignoring case, read once, for resolving many names
// without listing the folder again for each.
class FolderIndex {
public:
    explicit FolderIndex(std::string dir);
    // As ResolveInFolder, from the listing; a name it returns is remembered.
    std::string Resolve(const std::string& name);

private:
    std::string m_Dir;
    std::unordered_map<std::string, std::string> m_Names; // lower-case name -> name on disk
    std::unordered_set<std::string> m_Exact;
};

// A name taken from a file may only be used as a single path component of our own folders.
bool IsSafeMemberName(const std::string& name);

// Where a file named inside a model file (a sub-object, texture or sprite outside the archive)
// is looked for: in the folder of the document being read, never the process's current one.
// Nothing without a folder or for a name that is not a plain file name; letter case is
// ignored, as the files come from Windows.
std::optional<std::string> PathInFolder(const std::string& folder, const std::string& fileName);

std::string AbsolutePath(const std::string& path);
