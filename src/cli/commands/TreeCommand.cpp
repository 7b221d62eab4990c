#include "Commands.h"
#include "Documents.h"

#include "foundations/Host.h"
#include "foundations/Log.h"
#include "foundations/Profile.h"
#include "model3do/Polygons.h"

void RegisterTreeCommand(CLI::App& app, CliContext& ctx) {
    struct Options {
        std::string file;
        std::string output;
        bool expand = false;
        bool images = false;
        bool byType = false;
    };
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("tree", "Open a file as the editor does and print its tree");
    cmd->add_option("FILE", opts->file,
                    "A .dat, .pck, .trk, .3do or .lp file, or ARCHIVE.dat:MEMBER")
        ->required();
    cmd->add_flag("--expand", opts->expand, "Expand every item, top to bottom");
    cmd->add_flag("--images", opts->images, "Show each item's image index");
    cmd->add_flag("--by-type", opts->byType, "List a 3DO's node repository grouped by flavor");
    cmd->add_option("-o,--output", opts->output, "Write the tree to this file");
    AddQuestionOptions(*cmd, ctx.host.Answers());
    cmd->callback([opts, &ctx] {
        FileTarget target = ParseTarget(opts->file);
        if (target.member.empty() && DocumentKindOf(target.path) == DocumentKind::Unknown) {
            LogErr() << "tree: " << opts->file << " is not a .dat, .pck, .trk, .3do or .lp file"
                     << std::endl;
            ctx.status = kExitUsage;
            return;
        }
        Host().profile->WriteProfileInt("3doPreferences", "sortRepositoryType",
                                        opts->byType ? 1 : 0);
        CliDocument doc;
        if (!doc.Open(target)) {
            ctx.status = kExitFailed;
            return;
        }
        ctx.status = WithOutput(ctx, opts->output, [&](std::ostream& out) {
            // Nothing edits the files while they are listed.
            PlaneMemoScope planes(doc.Models());
            PrintTree(doc.Panel(), out, opts->expand, opts->images, true);
            return kExitOk;
        });
    });
}
