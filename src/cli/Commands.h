#pragma once

#include "CliHost.h"

#include <CLI/CLI.hpp>
#include <functional>
#include <ostream>
#include <string>

// What every command can reach.
struct CliContext {
    CliHost& host;
    std::ostream& out; // documents a command produces, unless -o names a file
    int status = 0;
};

// Exit statuses.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

// The options of the program itself, before any command: -v/--verbose (also allowed after the
// command's name).
void AddProgramOptions(CLI::App& app, CliContext& ctx);

// Adds the answers to the model's questions: --read-track-tree and --track-3do.
void AddQuestionOptions(CLI::App& command, CliAnswers& answers);

// Runs `write` on the file named by -o (written under a temporary name and renamed into place)
// or on standard output; returns its status, or kExitFailed when the file cannot be written.
int WithOutput(CliContext& ctx, const std::string& outputPath,
               const std::function<int(std::ostream&)>& write);

// Parses the command line and runs the command: its status, kExitUsage for a usage error,
// kExitFailed when memory ran out (even where a read caught it and went on).
int RunCommandLine(CLI::App& app, CliContext& ctx, int argc, char** argv);

// Each command file registers its subcommand; the callback stores the exit status in ctx.
void RegisterTreeCommand(CLI::App& app, CliContext& ctx);
void RegisterArchiveCommands(CLI::App& app, CliContext& ctx);
void RegisterInfoCommand(CLI::App& app, CliContext& ctx);
void RegisterExportTrkCommand(CLI::App& app, CliContext& ctx);
void RegisterExportCamCommand(CLI::App& app, CliContext& ctx);
void RegisterUpdateTrackCommand(CLI::App& app, CliContext& ctx);
void RegisterImageCommand(CLI::App& app, CliContext& ctx);
void RegisterCreate3doCommand(CLI::App& app, CliContext& ctx);
void RegisterDemoCommand(CLI::App& app, CliContext& ctx);
void RegisterModel3doCommands(CLI::App& app, CliContext& ctx);
void RegisterImportCommands(CLI::App& app, CliContext& ctx);
void RegisterExportModelCommand(CLI::App& app, CliContext& ctx);
// The drawing commands, registered by stradel-draw.
void RegisterRenderCommand(CLI::App& app, CliContext& ctx);
void RegisterPlanCommand(CLI::App& app, CliContext& ctx);
void RegisterChartCommand(CLI::App& app, CliContext& ctx);
