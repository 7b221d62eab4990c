/*
 * Registers the demo command, which passes a folder, a detail scale and a seed to MakeDemoTrack
 * and prints a summary from the report it fills. The report is read only after success; on failure
 * the callback just sets the status and prints no summary.
 */
#include "Commands.h"

#include "demo/DemoTrack.h"
#include "foundations/Format.h"

void RegisterDemoCommand(CLI::App& app, CliContext& ctx) {
    // The defaults here are what a run without --scale or --seed uses, so they have to agree with
    // the help texts below.
    struct Options {
        std::string folder;
        int scale = 1;
        std::uint64_t seed = 1;
    };
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand(
        "demo", "Make a complete demo track folder: demo.dat, track.ini, record.ini, AI lines");
    cmd->add_option("DIR", opts->folder, "The track folder to write (made when missing)")
        ->required();
    // 2000 is about two million 3DO nodes and a quarter of the archive's 2 GiB.
    cmd->add_option("--scale", opts->scale,
                    "Multiplies the circuit's detail: sections, polygons, cameras (1 to 2000, "
                    "default 1; 900 makes about a million 3DO nodes)")
        ->check(CLI::Range(1, 2000));
    cmd->add_option("--seed", opts->seed, "The same seed gives the same files (default 1)");
    cmd->callback([opts, &ctx] {
        DemoReport report;
        if (!MakeDemoTrack(opts->folder, DemoOptions{opts->scale, opts->seed}, &report)) {
            ctx.status = kExitFailed;
            return;
        }
        // StrFormat takes printf-style formats, so each argument is cast to the exact type its
        // specifier expects: size() to int for %d, the byte count to unsigned long long for %llu.
        ctx.out << StrFormat("Demo track %s: %d members, %llu bytes\n", report.archivePath.c_str(),
                             static_cast<int>(report.members.size()),
                             static_cast<unsigned long long>(report.archiveBytes));
        ctx.out << StrFormat("  lap %.0f m, %d sections, %d walls, %d cameras, %zu 3do nodes\n",
                             report.lapMetres, report.sections, report.walls, report.cameras,
                             report.nodes);
        ctx.out << "  members:";
        for (const std::string& name : report.members)
            ctx.out << ' ' << name;
        ctx.out << "\n  beside it:";
        for (const std::string& name : report.besideFiles)
            ctx.out << ' ' << name;
        ctx.out << '\n';
        ctx.out.flush();
        ctx.status = kExitOk;
    });
}
