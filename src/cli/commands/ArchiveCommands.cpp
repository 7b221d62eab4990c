/*
 * Registers the unpack, build, save and extract commands for track archives and their files. Each
 * registering function keeps the option values in a shared_ptr captured by the callback, since the
 * callback runs during the parse, after that function has returned. Unpack and build open only the
 * track's directory, save opens the full document, and extract works on a bare CDat. Each callback
 * reports its result through ctx.status.
 */
#include "Commands.h"
#include "Documents.h"
#include "documents/FileKinds.h"
#include "documents/WriteQuestions.h"

#include "archive/Dat.h"
#include "documents/DatDocument.h"
#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "foundations/Paths.h"

#include <filesystem>

namespace {

// Opens a track's directory for a command that only copies stored bytes: parsing the main 3DO,
// TRK and cameras would cost more than the copy itself.
bool OpenDirectory(CliDocument& doc, const std::string& path) {
    // CliDocument::OpenDirectory creates the track, so after a true result callers may use Track()
    // without a test of their own.
    return doc.OpenDirectory(path) && doc.Track();
}

void RegisterUnpack(CLI::App& app, CliContext& ctx) {
    auto file = std::make_shared<std::string>();
    CLI::App* cmd = app.add_subcommand("unpack", "UnPack All: extract every member into the Temp "
                                                 "folder beside the archive and write a project");
    cmd->add_option("TRACK", *file, "The track archive (.dat)")->required();
    AddQuestionOptions(*cmd, ctx.host.Answers());
    // ctx is captured by reference and must outlive the parse; the copied shared_ptr keeps the
    // file name alive.
    cmd->callback([file, &ctx] {
        // Judged by the extension alone, before anything is opened: .dat, .tmp, .pck and .trk
        // pass, anything else ends with kExitUsage.
        if (DocumentKindOf(*file) != DocumentKind::Track) {
            LogErr() << "unpack: " << *file << " is not a track archive" << std::endl;
            ctx.status = kExitUsage;
            return;
        }
        CliDocument doc;
        // The && order matters: OnUnpackAll runs only on a directory that opened, and a failure of
        // either step gives kExitFailed.
        ctx.status = OpenDirectory(doc, *file) && doc.Track()->OnUnpackAll() ? kExitOk : kExitFailed;
    });
}

void RegisterBuild(CLI::App& app, CliContext& ctx) {
    auto file = std::make_shared<std::string>();
    CLI::App* cmd = app.add_subcommand("build", "Build Track.dat: pack a project's Temp files "
                                                "into its output archive");
    cmd->add_option("PROJECT", *file, "The project file (.pck)")->required();
    AddQuestionOptions(*cmd, ctx.host.Answers());
    cmd->callback([file, &ctx] {
        // Only a project can be built. A wrong extension goes to ShowMessage and ends with
        // kExitFailed, unlike unpack, which treats it as a usage error.
        if (!EndsWithNoCase(*file, ".pck")) {
            ShowMessage("Can only build a new track from a .pck project file");
            ctx.status = kExitFailed;
            return;
        }
        CliDocument doc;
        ctx.status = OpenDirectory(doc, *file) && doc.Track()->OnBuildTrack() ? kExitOk : kExitFailed;
    });
}

void RegisterSave(CLI::App& app, CliContext& ctx) {
    auto file = std::make_shared<std::string>();
    CLI::App* cmd = app.add_subcommand(
        "save", "The document's plain save: an archive writes FILE.tmp, a project builds");
    cmd->add_option("FILE", *file, "A .dat, .pck, .trk, .3do or .lp file")->required();
    AddQuestionOptions(*cmd, ctx.host.Answers());
    cmd->callback([file, &ctx] {
        DocumentKind kind = DocumentKindOf(*file);
        if (kind == DocumentKind::Unknown) {
            LogErr() << "save: " << *file << " is not a .dat, .pck, .trk, .3do or .lp file"
                     << std::endl;
            ctx.status = kExitUsage;
            return;
        }
        CliDocument doc;
        // The target is built directly instead of through ParseTarget, so the argument always
        // means a whole file. "x.dat:y.3do" is taken as the name of a .3do file, not as a member.
        if (!doc.Open(FileTarget{*file, ""})) {
            ctx.status = kExitFailed;
            return;
        }
        bool ok = false;
        // A .dat, .pck or .trk has a Track, which saves itself. A .3do or .lp has none and is
        // written back to its own path; for .lp the file saved is the m_Race entry that Open
        // stored.
        if (doc.Track()) {
            ok = doc.Track()->SaveInPlace();
        } else if (CRavolaFile* lone = doc.File()) {
            std::string path = AbsolutePath(*file);
            // The questions come before SaveAs, so they are settled when the writing starts.
            AskBeforeWriting(*lone);
            // SaveAs reports success as a nonzero value.
            ok = lone->SaveAs(&path) != 0;
        }
        ctx.status = ok ? kExitOk : kExitFailed;
    });
}

void RegisterExtract(CLI::App& app, CliContext& ctx) {
    struct Options {
        std::string archive;
        std::vector<std::string> members;
        std::string dir = ".";
    };
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("extract", "Copy members' stored bytes into a folder");
    cmd->add_option("ARCHIVE", opts->archive, "The track archive (.dat) or project (.pck)")
        ->required();
    cmd->add_option("MEMBER", opts->members, "Members to extract (default: all)");
    cmd->add_option("-C,--directory", opts->dir, "Folder to extract into (default: current)");
    AddQuestionOptions(*cmd, ctx.host.Answers());
    cmd->callback([opts, &ctx] {
        // dat owns the members that chosen points to, so it has to outlive the extraction loop.
        CDat dat(CreateFileForName);
        if (!dat.Open(opts->archive)) {
            LogCannotOpen(opts->archive);
            ctx.status = kExitFailed;
            return;
        }
        std::vector<CRavolaFile*> chosen;
        int status = kExitOk;
        // Only an empty name list means all members. If names were given and none is found, chosen
        // stays empty and nothing is extracted.
        if (opts->members.empty()) {
            for (int i = 0; i < dat.GetCount(); ++i)
                chosen.push_back(dat.GetMember(i));
        }
        for (const std::string& name : opts->members) {
            if (CRavolaFile* f = dat.FindMember(name)) {
                chosen.push_back(f);
            } else {
                // An unknown name does not stop the others: with three names and one unknown, two
                // members are still extracted and the status is kExitFailed.
                LogErr() << "No member " << name << " in " << opts->archive << std::endl;
                status = kExitFailed;
            }
        }
        std::error_code ec;
        // The error code version does not throw on a file system error, and a folder that already
        // exists is no error.
        std::filesystem::create_directories(opts->dir, ec);
        for (CRavolaFile* f : chosen) {
            std::string path;
            // ExtractMemberTo receives path by reference, and the error line below prints what it
            // holds afterwards.
            if (!dat.ExtractMemberTo(*f, opts->dir, path)) {
                LogErr() << "Failed to unpack file " << path << std::endl;
                status = kExitFailed;
            }
        }
        ctx.status = status;
    });
}

} // namespace

void RegisterArchiveCommands(CLI::App& app, CliContext& ctx) {
    RegisterUnpack(app, ctx);
    RegisterBuild(app, ctx);
    RegisterSave(app, ctx);
    RegisterExtract(app, ctx);
}
