#include "CliHost.h"
#include "Commands.h"
#include "DrawingCommands.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <iostream>
#include <string>
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
bool AddressSpaceLimited() {
    struct rlimit limit {};
    return ::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

// Hands a drawing command to stradel-draw, which lies beside this program in the build tree
// and in the installed one's libexec folder, and waits for it: a program that cannot load its
// libraries ends with 127 before it can say anything itself.
int RunDrawingProgram(char** argv) {
    char self[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string dir = n > 0 ? std::string(self, static_cast<std::size_t>(n)) : std::string(argv[0]);
    dir = dir.substr(0, dir.rfind('/') + 1);
    std::string program = dir + "stradel-draw";
    if (::access(program.c_str(), X_OK) != 0)
        program = dir + STRADEL_DRAW_INSTALLED;
    pid_t child = ::fork();
    if (child == 0) {
        ::execv(program.c_str(), argv);
        std::cerr << "stradel: cannot start " << program << ": " << std::strerror(errno)
                  << std::endl;
        ::_exit(kExitFailed);
    }
    if (child < 0) {
        std::cerr << "stradel: cannot start " << program << ": " << std::strerror(errno)
                  << std::endl;
        return kExitFailed;
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0)
        if (errno != EINTR)
            return kExitFailed;
    if (WIFSIGNALED(status)) {
        // Ended the same way, for whoever waits for this program.
        ::signal(WTERMSIG(status), SIG_DFL);
        ::raise(WTERMSIG(status));
        return 128 + WTERMSIG(status);
    }
    int code = WEXITSTATUS(status);
    if (code == 127) {
        std::cerr << "stradel: " << program << " could not load its libraries"
                  << (AddressSpaceLimited() ? ": out of memory" : "") << std::endl;
        return kExitFailed;
    }
    return code;
}
} // namespace

int main(int argc, char** argv) {
#ifdef STRADEL_HAVE_RENDER
    // The command is the first word that is not an option of the program (-v may come first).
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] != '-') {
            if (DrawingCommandDescription(argv[i]))
                return RunDrawingProgram(argv);
            break;
        }
#endif
    CliHost host(std::cerr);
    CliContext ctx{host, std::cout};

    CLI::App app{"stradel: view, unpack and build Ravola track files from the command line",
                 "stradel"};
    app.set_version_flag("--version", std::string("stradel ") + STRADEL_VERSION);
    app.require_subcommand(1);
    AddProgramOptions(app, ctx);
    RegisterTreeCommand(app, ctx);
    RegisterArchiveCommands(app, ctx);
    RegisterInfoCommand(app, ctx);
    RegisterExportTrkCommand(app, ctx);
    RegisterExportCamCommand(app, ctx);
    RegisterUpdateTrackCommand(app, ctx);
    RegisterImageCommand(app, ctx);
    RegisterCreate3doCommand(app, ctx);
    RegisterDemoCommand(app, ctx);
    RegisterModel3doCommands(app, ctx);
    RegisterImportCommands(app, ctx);
    RegisterExportModelCommand(app, ctx);
#ifdef STRADEL_HAVE_RENDER
    // Listed here for --help; they run in stradel-draw.
    for (const DrawingCommand& c : kDrawingCommands)
        app.add_subcommand(c.name, c.description);
#endif

    return RunCommandLine(app, ctx, argc, argv);
}
