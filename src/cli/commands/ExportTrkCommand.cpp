/*
 * Registers export-trk, which opens a track, checks for a main track definition and leaves the CSV
 * writing to the track document.
 */
#include "Commands.h"
#include "commands/TrackDocument.h"

#include "documents/DatDocument.h"
#include "foundations/Log.h"

void RegisterExportTrkCommand(CLI::App& app, CliContext& ctx) {
    struct Options {
        std::string track;
        std::string output = "track.csv";
    };
    // Shared with the callback, because the parser fills these fields after this function has
    // returned.
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand(
        "export-trk", "Export Trk to Excel: the main track definition's sections as CSV");
    cmd->add_option("TRACK", opts->track, "The track (.dat, .pck or .trk)")->required();
    cmd->add_option("-o,--output", opts->output, "The CSV file (default track.csv)");
    AddQuestionOptions(*cmd, ctx.host.Answers());
    cmd->callback([opts, &ctx] {
        CliDocument doc;
        if (!OpenTrackFor("export-trk", doc, opts->track, ctx.status))
            return;
        // An archive can open properly and still hold no main definition, so this is a failure of
        // its own with its own message.
        if (!doc.Track()->MainTrk()) {
            LogErr() << "export-trk: " << opts->track << " has no main track definition"
                     << std::endl;
            ctx.status = kExitFailed;
            return;
        }
        ctx.status = doc.Track()->OnExportTrk(&opts->output) ? kExitOk : kExitFailed;
    });
}
