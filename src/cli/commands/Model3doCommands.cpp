/*
 * Three commands on 3DO files: one writes the node tree as text, one prints the node counts, and
 * one reads a file and saves it again. The first two open a CliDocument and let Target3do find the
 * 3DO in it, then load that before using it. Resave also takes files of other kinds, and reads a
 * file on its own unless a member is named.
 */
#include "Commands.h"
#include "Documents.h"

#include "documents/DatDocument.h"
#include "documents/FileKinds.h"
#include "documents/WriteQuestions.h"
#include "foundations/Log.h"
#include "foundations/Paths.h"
#include "model3do/C3do.h"
#include "model3do/NodeFactory.h"

#include <filesystem>

namespace {

// The 3DO a command works on: the file or member named, or a track's main 3DO.
C3do* Target3do(CliDocument& doc) {
    // A file or member that is itself a 3DO wins over the track's main one. dynamic_cast gives
    // null for a null pointer or another type, so callers must be ready for a null result.
    if (auto* file = dynamic_cast<C3do*>(doc.File()))
        return file;
    if (doc.Track())
        return dynamic_cast<C3do*>(doc.Track()->m_Main3do);
    return nullptr;
}

void RegisterDumpTree(CLI::App& app, CliContext& ctx) {
    struct Options {
        std::string file;
        // Kept when -o is not given, so without that option the text goes to tree.txt and not to
        // the console.
        std::string output = "tree.txt";
    };
    auto opts = std::make_shared<Options>();
    CLI::App* cmd =
        app.add_subcommand("dump-tree", "Write a 3DO's node tree as text (Output Tree)");
    cmd->add_option("FILE", opts->file, "A .3do file, ARCHIVE.dat:MEMBER, or a .dat/.pck track")
        ->required();
    cmd->add_option("-o,--output", opts->output, "Where the text goes (default tree.txt)");
    AddQuestionOptions(*cmd, ctx.host.Answers());
    cmd->callback([opts, &ctx] {
        CliDocument doc;
        if (!doc.Open(ParseTarget(opts->file))) {
            ctx.status = kExitFailed;
            return;
        }
        C3do* file = Target3do(doc);
        if (!file) {
            LogErr() << "Cannot Output Tree" << std::endl;
            ctx.status = kExitFailed;
            return;
        }
        // Loading comes before WithOutput, so the tree is complete when the lambda starts to write
        // it.
        file->Load(1);
        ctx.status = WithOutput(ctx, opts->output, [&](std::ostream& out) {
            file->OutputTree(out);
            return kExitOk;
        });
    });
}

void RegisterStats(CLI::App& app, CliContext& ctx) {
    auto file = std::make_shared<std::string>();
    CLI::App* cmd = app.add_subcommand(
        "stats", "Read a file and print the node counts by flavor (View 3do Stats)");
    cmd->add_option("FILE", *file, "A .3do file, ARCHIVE.dat:MEMBER, or a .dat/.pck track")
        ->required();
    AddQuestionOptions(*cmd, ctx.host.Answers());
    cmd->callback([file, &ctx] {
        CliDocument doc;
        if (!doc.Open(ParseTarget(*file))) {
            ctx.status = kExitFailed;
            return;
        }
        // Loaded before the logs are redirected, so what the loading logs does not go out through
        // the redirection meant for the counts.
        if (C3do* object = Target3do(doc))
            object->Load(1);
        // Print writes to a log stream; for the rest of this callback LogOut is pointed at the
        // command's own output so that the counts land there.
        ScopedLogs toStdout(ctx.out, LogErr());
        if (C3do* object = Target3do(doc))
            object->m_NodeStatistics.Print(LogOut());
        ctx.out.flush();
        ctx.status = kExitOk;
    });
}

void RegisterResave(CLI::App& app, CliContext& ctx) {
    struct Options {
        std::string in;
        std::string out;
        bool aliases = false;
    };
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("resave", "Read a file and write it again with its writer");
    cmd->add_option("IN", opts->in, "A file, or ARCHIVE.dat:MEMBER")->required();
    cmd->add_option("OUT", opts->out, "The file to write")->required();
    cmd->add_flag("--aliases", opts->aliases, "Write a 3DO's point alias file too");
    AddQuestionOptions(*cmd, ctx.host.Answers());
    cmd->callback([opts, &ctx] {
        FileTarget target = ParseTarget(opts->in);
        CliDocument doc;
        // Owns a file read outside any document. It and doc are declared out here because file
        // points into one of them and is used until the save is over.
        std::unique_ptr<CRavolaFile> lone;
        CRavolaFile* file = nullptr;
        if (!target.member.empty()) {
            if (!doc.Open(target)) {
                ctx.status = kExitFailed;
                return;
            }
            file = doc.File();
        } else {
            std::error_code ec;
            if (!std::filesystem::is_regular_file(target.path, ec)) {
                LogCannotOpen(target.path);
                ctx.status = kExitFailed;
                return;
            }
            std::string path = AbsolutePath(target.path);
            // The factory picks the class from the name; the path and the loaded flag are then set
            // by hand, because no document does it on this route.
            lone = CreateFileForName(path);
            lone->m_Name = path;
            lone->m_Loaded = lone->LoadFromPath(path);
            file = lone.get();
        }
        // One test for both routes: it catches a member that gave no file as well as a file that
        // did not load.
        if (!file || !file->m_Loaded) {
            LogErr() << "Cannot read " << opts->in << std::endl;
            ctx.status = kExitFailed;
            return;
        }
        AskBeforeWriting(*file);
        auto* object = dynamic_cast<C3do*>(file);
        // SaveToPath is used only when --aliases is given and the file is a 3DO; on other kinds
        // the flag has no effect and SaveAs does the writing.
        int ok = opts->aliases && object ? object->SaveToPath(opts->out) : file->SaveAs(&opts->out);
        if (!ok && opts->aliases && object)
            LogErr() << "Cannot Open " << opts->out << " for writing" << std::endl;
        ctx.status = ok ? kExitOk : kExitFailed;
    });
}

} // namespace

void RegisterModel3doCommands(CLI::App& app, CliContext& ctx) {
    RegisterDumpTree(app, ctx);
    RegisterStats(app, ctx);
    RegisterResave(app, ctx);
}
