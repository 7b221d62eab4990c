/*
 * Turns the arguments into an EditorCommandLine and prints the help and version texts. Parsing
 * goes left to right and ends early at a help or version request, at --recent without a file, or
 * at --open. Unknown arguments are passed over without an error.
 */
#include "CommandLine.h"

namespace {
struct OptionHelp {
    const char* names;
    const char* text;
};
constexpr OptionHelp kOptions[] = {
    {"-h, --help", "Print this help and exit"},
    {"--version", "Print the version and exit"},
    {"--open FILE...", "Open the files that follow (track archives, projects, 3DO, TRK and LP files)"},
    {"--recent FILE", "Put FILE at the top of the recent-file list (File menu)"},
};
} // namespace

EditorCommandLine ParseEditorCommandLine(const std::vector<std::string>& args) {
    EditorCommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help")
            line.action = EditorCommandLine::Action::Help;
        else if (a == "--version")
            line.action = EditorCommandLine::Action::Version;
        else if (a == "--open") {
            // All that follows is taken as files, even words with dashes: "--open a.trk --version"
            // lists two files and prints no version.
            line.open.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        } else if (a == "--recent") {
            if (i + 1 == args.size()) {
                line.action = EditorCommandLine::Action::Error;
                line.error = "--recent needs a file";
                return line;
            }
            // Stepping i consumes the value, so it is not read as an option in the next round.
            line.recent.push_back(args[++i]);
        }
        if (line.action != EditorCommandLine::Action::Run)
            return line;
    }
    return line;
}

void PrintEditorHelp(std::ostream& out) {
    out << "Usage: stradel-editor [OPTIONS] [--open FILE...]\n"
           "The Ravola Stradel editor: opens Ravola track archives (.dat), track projects "
           "(.pck), 3D objects (.3do), track definitions (.trk) and AI lines (.lp), shows them "
           "in 3D, in plan, as tables and charts, edits them with undo, and unpacks and builds "
           "tracks. Its manual opens with F1.\n\n"
           "Options:\n";
    for (const OptionHelp& o : kOptions) {
        std::string names = o.names;
        // Pads the names to a column of 22, so "--version" gets 13 spaces. Names of 22 characters
        // or more get one space, keeping them apart from the text.
        names.resize(names.size() < 22 ? 22 : names.size() + 1, ' ');
        out << "  " << names << o.text << "\n";
    }
    out << "\nThe window system's own options (-platform NAME, -style NAME, -display NAME, ...) "
           "are passed on to it.\n";
}

void PrintEditorVersion(std::ostream& out) {
    out << "stradel-editor " << STRADEL_VERSION << "\n";
}
