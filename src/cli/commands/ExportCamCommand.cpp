/*
 * Registers export-cam, which opens a track, makes sure it has a main camera file and has the
 * track document write the cameras to a CSV file.
 */
#include "Commands.h"
#include "commands/TrackDocument.h"

#include "documents/DatDocument.h"
#include "foundations/Log.h"

void RegisterExportCamCommand(CLI::App& app, CliContext& ctx) {
    struct Options {
        std::string track;
        std::string output = "cameras.csv";
    };
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand(
        "export-cam", "Export Cameras to Excel: the main camera file's cameras as CSV");
    cmd->add_option("TRACK", opts->track, "The track (.dat, .pck or .trk)")->required();
    cmd->add_option("-o,--output", opts->output, "The CSV file (default cameras.csv)");
    AddQuestionOptions(*cmd, ctx.host.Answers());
    cmd->callback([opts, &ctx] {
        CliDocument doc;
        // Returns without assigning a status, since OpenTrackFor is handed ctx.status for that.
        if (!OpenTrackFor("export-cam", doc, opts->track, ctx.status))
            return;
        // Tested before exporting, so a track without cameras gets a message that names it.
        if (!doc.Track()->MainCam()) {
            LogErr() << "export-cam: " << opts->track << " has no main camera file" << std::endl;
            ctx.status = kExitFailed;
            return;
        }
        ctx.status = doc.Track()->OnExportCam(&opts->output) ? kExitOk : kExitFailed;
    });
}
