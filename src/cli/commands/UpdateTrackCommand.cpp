#include "Commands.h"
#include "commands/TrackDocument.h"

#include "archive/Dat.h"
#include "documents/DatDocument.h"
#include "foundations/Log.h"
#include "track/Trk.h"

void RegisterUpdateTrackCommand(CLI::App& app, CliContext& ctx) {
    auto track = std::make_shared<std::string>();
    CLI::App* cmd = app.add_subcommand(
        "update-track", "Update Track: recompute section starts and the track length, then save "
                        "(a project: Save All into Temp; an archive: its .tmp)");
    cmd->add_option("TRACK", *track, "The track (.dat, .pck or .trk)")->required();
    AddQuestionOptions(*cmd, ctx.host.Answers());
    cmd->callback([track, &ctx] {
        CliDocument doc;
        if (!OpenTrackFor("update-track", doc, *track, ctx.status))
            return;
        CDatDocument& document = *doc.Track();
        if (document.MainTrk() && !document.MainTrk()->HasTables()) {
            // Nothing to update, and nothing worth saving.
            LogErr() << "update-track: the track definition of " << *track << " could not be read"
                     << std::endl;
            ctx.status = kExitFailed;
            return;
        }
        {
            // The old and new length and the total angle are what the command is run for: they
            // show whether or not it is verbose.
            ScopedLogs report(ctx.host.Log(), LogErr());
            if (!document.OnUpdateTrack()) {
                ctx.status = kExitFailed;
                return;
            }
        }
        if (document.m_Dat && document.m_Dat->IsProject()) {
            document.OnSaveAll();
            ctx.status = kExitOk;
            return;
        }
        ctx.status = document.SaveInPlace() ? kExitOk : kExitFailed;
    });
}
