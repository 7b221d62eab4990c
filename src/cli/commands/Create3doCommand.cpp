/*
 * Registers create-3do, whose callback has a default-constructed CTrk write a 3DO to the -o path.
 * The command takes no track argument, so the result does not depend on an existing track.
 */
#include "Commands.h"

#include "foundations/Log.h"
#include "track/Trk.h"

void RegisterCreate3doCommand(CLI::App& app, CliContext& ctx) {
    auto output = std::make_shared<std::string>("toval.3do");
    CLI::App* cmd =
        app.add_subcommand("create-3do", "Create 3do from TRK: write the skeleton 3DO of a track");
    cmd->add_option("-o,--output", *output, "The 3DO file (default toval.3do)");
    cmd->callback([output, &ctx] {
        CTrk trk;
        if (!trk.CreateTrack3do(*output)) {
            LogErr() << "create-3do: cannot write " << *output << std::endl;
            ctx.status = kExitFailed;
            return;
        }
        ctx.status = kExitOk;
    });
}
