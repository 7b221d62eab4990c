#include "CliHost.h"
#include "Commands.h"

#include <iostream>

int main(int argc, char** argv) {
    CliHost host(std::cerr);
    CliContext ctx{host, std::cout};

    CLI::App app{"stradel: view, unpack and build Ravola track files from the command line",
                 "stradel"};
    app.set_version_flag("--version", std::string("stradel ") + STRADEL_VERSION);
    app.require_subcommand(1);
    RegisterTreeCommand(app, ctx);
    RegisterArchiveCommands(app, ctx);
    RegisterInfoCommand(app, ctx);
    RegisterExportTrkCommand(app, ctx);
    RegisterExportCamCommand(app, ctx);
    RegisterUpdateTrackCommand(app, ctx);
    RegisterImageCommand(app, ctx);
    RegisterCreate3doCommand(app, ctx);
    RegisterModel3doCommands(app, ctx);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int rc = app.exit(e, std::cout, std::cerr);
        return rc == 0 ? kExitOk : kExitUsage;
    }
    return ctx.status;
}
