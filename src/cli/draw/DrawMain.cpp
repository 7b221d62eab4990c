#include "CliHost.h"
#include "Commands.h"

#include <iostream>

// stradel-draw: the drawing commands of stradel, which starts this program for them.
int main(int argc, char** argv) {
    CliHost host(std::cerr);
    CliContext ctx{host, std::cout};

    CLI::App app{"stradel: draw Ravola track files to PNG pictures", "stradel"};
    app.set_version_flag("--version", std::string("stradel ") + STRADEL_VERSION);
    app.require_subcommand(1);
    AddProgramOptions(app, ctx);
    RegisterRenderCommand(app, ctx);
    RegisterPlanCommand(app, ctx);
    RegisterChartCommand(app, ctx);

    return RunCommandLine(app, ctx, argc, argv);
}
