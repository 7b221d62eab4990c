/*
 * Turns a stored tool location into a command that can be started on this system, and stores a
 * newly chosen location. ToolLaunchCommand runs the chain: the profile's folder plus program name
 * becomes a Windows-style path, LocalPathOf maps it into the Wine prefix, and LaunchCommandFor
 * decides whether wine has to run it. The environment is read only there, so the steps below it
 * work purely on their arguments and the file system.
 */
#include "documents/ExternalTools.h"

#include "foundations/Host.h"
#include "foundations/Profile.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
constexpr const char* kSection = "Preferences";

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    // An unset variable becomes empty text, as a std::string must not be built from null.
    return v ? v : "";
}

bool EndsWithExe(const std::string& path) {
    if (path.size() < 4)
        return false;
    std::string ext = path.substr(path.size() - 4);
    // The cast keeps bytes above 127 from reaching tolower as negative values, which is undefined.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".exe";
}
} // namespace

const ExternalToolInfo& InfoOf(ExternalTool tool) {
    static const ExternalToolInfo ravola{"Ravola", "RavolaLocation", "c:\\Mollen\\ravola\\",
                                         "ravola.exe"};
    static const ExternalToolInfo pictavo{"Pictavo", "PictavoLocation",
                                          "c:\\Program Files\\Pictavo\\", "Pictavo.exe"};
    return tool == ExternalTool::Ravola ? ravola : pictavo;
}

std::string ToolLocation(ExternalTool tool, IProfile& profile) {
    const ExternalToolInfo& info = InfoOf(tool);
    return profile.GetProfileString(kSection, info.locationKey, info.defaultLocation);
}

std::string ToolProgramPath(ExternalTool tool, IProfile& profile) {
    // The default locations already end in a backslash, so the separator may be doubled here;
    // LocalPathOf's normalising folds it into one.
    return ToolLocation(tool, profile) + "\\" + InfoOf(tool).program;
}

std::string LocalPathOf(const std::string& path, const std::string& wineprefix,
                        const std::string& home) {
    std::string p = path;
    for (char& c : p)
        if (c == '\\')
            c = '/';
    fs::path local;
    // Only a letter followed by a colon counts as a drive. With prefix /w, "C:\Tools\\a.exe"
    // becomes /w/drive_c/Tools/a.exe.
    bool drive = p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':';
    if (drive) {
        fs::path prefix = !wineprefix.empty() ? fs::path(wineprefix) : fs::path(home) / ".wine";
        char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(p[0])));
        local = prefix / (std::string("drive_") + letter);
        std::string rest = p.substr(2);
        // Leading slashes have to go, because appending an absolute path with /= would replace the
        // prefix instead of extending it.
        while (!rest.empty() && rest.front() == '/')
            rest.erase(rest.begin());
        local /= rest;
    } else {
        local = p;
    }
    return local.lexically_normal().string();
}

std::optional<std::string> FindOnPath(const std::string& name, const std::string& pathVariable) {
    std::size_t start = 0;
    // Stepping past the last entry sets start to size + 1, which ends the loop. For "/a::/b" the
    // starts are 0, 3 and 4, then 7 stops it; the empty entry at 3 is skipped.
    while (start <= pathVariable.size()) {
        std::size_t end = pathVariable.find(':', start);
        if (end == std::string::npos)
            end = pathVariable.size();
        std::string dir = pathVariable.substr(start, end - start);
        if (!dir.empty()) {
            fs::path candidate = fs::path(dir) / name;
            std::error_code ec;
            // A folder or a file without execute permission is passed over and the search goes on;
            // the error code overload keeps an unreadable entry from throwing.
            if (fs::is_regular_file(candidate, ec) && ::access(candidate.c_str(), X_OK) == 0)
                return candidate.string();
        }
        start = end + 1;
    }
    return std::nullopt;
}

LaunchCommand LaunchCommandFor(const std::string& localPath, const std::string& pathVariable) {
    if (EndsWithExe(localPath))
        if (auto wine = FindOnPath("wine", pathVariable))
            return {*wine, {localPath}};
    return {localPath, {}};
}

LaunchCommand ToolLaunchCommand(ExternalTool tool, IProfile& profile) {
    std::string local = LocalPathOf(ToolProgramPath(tool, profile), Env("WINEPREFIX"), Env("HOME"));
    return LaunchCommandFor(local, Env("PATH"));
}

std::string LocationDialogTitle(ExternalTool tool) {
    return "Select " + InfoOf(tool).name + " Location";
}

bool StoreToolLocation(ExternalTool tool, const std::optional<std::string>& chosen,
                       IProfile& profile) {
    const ExternalToolInfo& info = InfoOf(tool);
    if (!chosen) {
        ShowMessage("Failed to find " + info.name + " directory");
        return false;
    }
    std::error_code ec;
    // The empty choice and the missing folder share one message; a cancelled dialog was already
    // answered above with another.
    if (chosen->empty() || !fs::is_directory(*chosen, ec)) {
        ShowMessage("Failed to Locate " + info.name + " directory");
        return false;
    }
    std::string folder = *chosen;
    // Stops at one character so that the root folder "/" is not stripped to nothing.
    while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\'))
        folder.pop_back();
    profile.WriteProfileString(kSection, info.locationKey, folder);
    return true;
}
