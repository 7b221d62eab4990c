/*
 * Splits and compares names ignoring case, and turns names into paths on disk. SplitPath builds on
 * AbsolutePath, and PathInFolder lets a name reach ResolveInFolder once IsSafeMemberName has
 * accepted it. ResolveInFolder asks the disk on each call, while FolderIndex lists its folder once
 * and answers from that listing plus the names it has handed out. File system errors go into error
 * codes and lead to a fallback result.
 */
#include "foundations/Paths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

std::string ToLower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    // Without lowered copies: a track's read compares member names once per sprite node.
    auto lower = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
    // The sizes must be compared first: std::equal reads as many characters of b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool EndsWithNoCase(const std::string& s, const std::string& suffix) {
    // The length test keeps the subtraction from wrapping around when the suffix is longer.
    return s.size() >= suffix.size() && EqualsNoCase(s.substr(s.size() - suffix.size()), suffix);
}

std::string ExtensionOf(const std::string& name) {
    auto dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string BaseOf(const std::string& name) {
    auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string AbsolutePath(const std::string& path) {
    std::error_code ec;
    fs::path abs = fs::absolute(fs::path(path), ec);
    if (ec)
        return path;
    return abs.lexically_normal().string();
}

SplitPathResult SplitPath(const std::string& path) {
    SplitPathResult r;
    std::string abs = AbsolutePath(path);
    auto slash = abs.rfind('/');
    std::string file = slash == std::string::npos ? abs : abs.substr(slash + 1);
    r.dir = slash == std::string::npos ? std::string() : abs.substr(0, slash + 1);
    auto dot = file.rfind('.');
    // A leading dot starts no extension: ".ini" is all base, while "a.b.3do" gives "a.b" and
    // ".3do".
    if (dot == std::string::npos || dot == 0) {
        r.base = file;
    } else {
        r.base = file.substr(0, dot);
        r.ext = file.substr(dot);
    }
    return r;
}

std::string FolderOf(const std::string& path) {
    fs::path parent = fs::path(path).parent_path();
    // A bare file name has no parent, so it means the current folder.
    if (parent.empty())
        parent = ".";
    std::error_code ec;
    fs::path absolute = fs::absolute(parent, ec);
    return (ec ? parent : absolute.lexically_normal()).string();
}

std::string ResolveInFolder(const std::string& dir, const std::string& name) {
    fs::path folder(dir.empty() ? "." : dir);
    fs::path exact = folder / name;
    std::error_code ec;
    if (fs::exists(exact, ec))
        return (fs::path(dir) / name).string();
    // Reached when no exact name exists. A folder that can't be listed ends the loop, and the name
    // is returned as given.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        if (EqualsNoCase(entry, name))
            return (fs::path(dir) / entry).string();
    }
    return (fs::path(dir) / name).string();
}

bool IsSafeMemberName(const std::string& name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    return name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

std::optional<std::string> PathInFolder(const std::string& folder, const std::string& fileName) {
    if (folder.empty() || !IsSafeMemberName(fileName))
        return std::nullopt;
    return ResolveInFolder(folder, fileName);
}

FolderIndex::FolderIndex(std::string dir) : m_Dir(std::move(dir)) {
    std::error_code ec;
    for (fs::directory_iterator it(m_Dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::string entry = it->path().filename().string();
        // With "A.mip" and "a.mip" both on disk, the first listed keeps the lower-case key;
        // m_Exact holds both, so each still resolves to itself.
        m_Names.emplace(ToLower(entry), entry);
        m_Exact.insert(entry);
    }
}

std::string FolderIndex::Resolve(const std::string& name) {
    auto it = m_Names.find(ToLower(name));
    // A new name is recorded as if it were on disk: after "New.mip", asking for "NEW.MIP" gives
    // "New.mip" again.
    if (it == m_Names.end() || m_Exact.count(name)) {
        m_Names.emplace(ToLower(name), name);
        m_Exact.insert(name);
        return (fs::path(m_Dir) / name).string();
    }
    return (fs::path(m_Dir) / it->second).string();
}
