/*
 * Builds titles by string work alone, without touching the disk.
 */
#include "documents/WindowTitles.h"

std::string FileWindowTitle(const std::string& path) {
    const auto slash = path.find_last_of('/');
    // A path without a slash is kept whole; "a/b/" gives an empty title.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ViewWindowTitle(const std::string& file, const std::string& view) {
    return view.empty() ? file : file + " \u2014 " + view;
}

std::string MemberWindowTitle(const std::string& file, const std::string& member) {
    // Without a file name, no chevron leads the title.
    if (file.empty())
        return member;
    return file + " \u203a " + member;
}
