#pragma once

#include <ostream>
#include <string>
#include <vector>

// The editor's own command line, read before the window system is reached, so --help and
// --version work without a display.
struct EditorCommandLine {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    std::vector<std::string> open;   // the files after --open
    std::vector<std::string> recent; // each --recent FILE
    std::string error;               // for Action::Error
};

// argv without the program name. Arguments it does not know are left to Qt (-platform, -style…).
EditorCommandLine ParseEditorCommandLine(const std::vector<std::string>& args);
void PrintEditorHelp(std::ostream& out);
void PrintEditorVersion(std::ostream& out);
