#pragma once

#include <optional>
#include <string>
#include <vector>

class IProfile;

// The two outside programs the editor starts: the simulation and the image tool.
enum class ExternalTool { Ravola, Pictavo };

struct ExternalToolInfo {
    std::string name;          // "Ravola"
    std::string locationKey;   // "RavolaLocation" in section "Preferences"
    std::string defaultLocation; // "c:\Mollen\ravola\"
    std::string program;       // "ravola.exe"
};
const ExternalToolInfo& InfoOf(ExternalTool tool);

// The stored location, or the default.
std::string ToolLocation(ExternalTool tool, IProfile& profile);
// The location, a backslash and the program name, as the registry value gives it.
std::string ToolProgramPath(ExternalTool tool, IProfile& profile);

// Where a path of the registry lies on this system: "c:\Mollen\ravola\\ravola.exe" names
// drive_c/Mollen/ravola/ravola.exe in the Wine prefix (`wineprefix`: $WINEPREFIX, or
// ~/.wine when empty; `home` is $HOME); any other path is taken as a local one, with
// backslashes as separators.
std::string LocalPathOf(const std::string& path, const std::string& wineprefix,
                        const std::string& home);

// A program and its arguments, started directly (never through a shell).
struct LaunchCommand {
    std::string program;
    std::vector<std::string> arguments;
};
// A Windows program (".exe") runs through `wine` when `pathVariable` ($PATH) has it; anything
// else, or without wine, starts on its own.
LaunchCommand LaunchCommandFor(const std::string& localPath, const std::string& pathVariable);
// The executable named `name` in one of the folders of `pathVariable`, or nothing.
std::optional<std::string> FindOnPath(const std::string& name, const std::string& pathVariable);

// The whole road from the profile to the command, with the process's environment.
LaunchCommand ToolLaunchCommand(ExternalTool tool, IProfile& profile);

// "Edit Ravola Location" after the folder dialog: `chosen` is nothing when the user cancelled.
// Shows the message of a cancel or of a folder that is not there; otherwise stores the folder
// (without a trailing separator). True when it was stored.
bool StoreToolLocation(ExternalTool tool, const std::optional<std::string>& chosen,
                       IProfile& profile);
// The folder dialog's title: "Select Ravola Location".
std::string LocationDialogTitle(ExternalTool tool);
