/*
 * Exports one 3DO, from a file of its own or from an archive, to a model file for other 3D tools.
 * The callback checks the output format and the display settings before it opens the input, so a
 * mistake in the options costs no loading. It then passes the C3do to bridge::ExportModel and logs
 * what was left out and which files were written. The display settings reach the exporter only
 * with --as-shown.
 */
#include "Commands.h"
#include "Documents.h"

#include "ExportModel.h"

#include "foundations/Log.h"
#include "foundations/Profile.h"
#include "model3do/C3do.h"
#include "view3d/ViewSettings3d.h"

#include <cstdio>

void RegisterExportModelCommand(CLI::App& app, CliContext& ctx) {
    struct Options {
        std::string in, output;
        bool asShown = false;
        int drawDistance = -1;
        // Negative distances have meanings of their own, so no number can stand for "not given";
        // this flag does.
        bool haveDrawDistance = false;
        std::vector<std::string> sets;
    };
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand(
        "export-model",
        "Export Model: a 3DO's tree as glTF 2.0 (.glb, .gltf) or OBJ for other 3D tools");
    cmd->add_option("IN", opts->in, "A .3do file or ARCHIVE.dat:MEMBER.3do")->required();
    cmd->add_option("-o,--output", opts->output, "The model to write: .glb, .gltf or .obj")
        ->required();
    CLI::Option* asShown =
        cmd->add_flag("--as-shown", opts->asShown,
                      "Only what the 3D view shows (display classes, draw distance, objects, "
                      "sprites), not everything");
    // Because of needs, CLI11 rejects this option without --as-shown, and RunCommandLine turns
    // that into kExitUsage.
    cmd->add_option_function<int>(
           "--draw-distance",
           [opts](int d) {
               opts->drawDistance = d;
               opts->haveDrawDistance = true;
           },
           "With --as-shown: the draw distance (-1 last level, -2 all)")
        ->needs(asShown);
    cmd->add_option("--set", opts->sets,
                    "With --as-shown: KEY=VALUE of a display setting (3doPreferences key)")
        ->needs(asShown);
    AddQuestionOptions(*cmd, ctx.host.Answers());
    cmd->callback([opts, &ctx] {
        if (bridge::ModelFormatOf(opts->output) == bridge::ModelFormat::Unknown) {
            LogErr() << "export-model: " << opts->output
                     << ": unknown model format (use .glb, .gltf or .obj)" << std::endl;
            ctx.status = kExitUsage;
            return;
        }
        ViewSettings3d settings;
        // A profile made here, with nothing stored in it, lets the settings start from their
        // defaults.
        MemoryProfile defaults;
        settings.Load(defaults);
        if (opts->haveDrawDistance)
            settings.m_DrawDistance = opts->drawDistance;
        for (const std::string& set : opts->sets) {
            // Splits at the first equals sign, so "A=b=c" sets key "A" to "b=c". These settings
            // are applied after --draw-distance and in the order given, so the last one for a key
            // wins.
            const std::size_t eq = set.find('=');
            if (eq == std::string::npos || !settings.Set(set.substr(0, eq), set.substr(eq + 1))) {
                LogErr() << "export-model: bad --set " << set << std::endl;
                ctx.status = kExitUsage;
                return;
            }
        }
        CliDocument doc;
        if (!doc.Open(ParseTarget(opts->in))) {
            ctx.status = kExitFailed;
            return;
        }
        // The cast also gives null when File() is null, as for a whole track, so one test covers
        // both that and a file of another type.
        auto* file = dynamic_cast<C3do*>(doc.File());
        if (!file) {
            LogErr() << "export-model: " << opts->in << " is not a 3do file" << std::endl;
            ctx.status = kExitFailed;
            return;
        }
        // A null settings pointer asks for everything rather than the view's selection.
        bridge::ExportResult result =
            bridge::ExportModel(*file, opts->output, opts->asShown ? &settings : nullptr);
        if (!result.ok) {
            LogErr() << "export-model: " << result.error << std::endl;
            ctx.status = kExitFailed;
            return;
        }
        // Parts left out are only reported; the export still counts as a success.
        for (const std::string& note : result.notes)
            LogErr() << "export-model: not exported: " << note << std::endl;
        for (const std::string& written : result.files)
            LogErr() << "Wrote " << written << std::endl;
        ctx.status = kExitOk;
    });
}
