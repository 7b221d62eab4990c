/*
 * Prints a short summary of one file to the chosen output. The path's kind decides whether it is
 * opened as an archive, and a named member is looked up in it. These steps come before WithOutput
 * is called, so the lambda has only to pick one of three forms: one member, a plain file's size,
 * or an archive's heading followed by its members. The member and archive forms share PrintMember,
 * so their lines look alike.
 */
#include "Commands.h"
#include "Documents.h"
#include "documents/FileKinds.h"

#include "archive/Dat.h"
#include "foundations/Format.h"
#include "foundations/Log.h"

#include <filesystem>

namespace {
// The size comes from the data view the archive gives for the member, and the offset and flags
// from its directory fields. A member whose range does not fit the archive is still listed, with a
// note at the end of its line.
void PrintMember(std::ostream& out, const CDat& dat, const CRavolaFile& f) {
    out << StrFormat("  %-13s %-17s %10lld bytes at %10d  flags %d%s\n", f.m_Name.c_str(),
                     KindLabel(f.m_Kind), static_cast<long long>(dat.MemberData(f).Size()),
                     f.m_Offset, f.m_EntryFlags,
                     dat.MemberInBounds(f) ? "" : "  (outside the archive)");
}
} // namespace

void RegisterInfoCommand(CLI::App& app, CliContext& ctx) {
    struct Options {
        std::string file;
        std::string output;
    };
    auto opts = std::make_shared<Options>();
    CLI::App* cmd = app.add_subcommand("info", "A short summary of a file: kind, members, sizes");
    cmd->add_option("FILE", opts->file, "A file, or ARCHIVE.dat:MEMBER")->required();
    cmd->add_option("-o,--output", opts->output, "Write the summary to this file");
    AddQuestionOptions(*cmd, ctx.host.Answers());
    cmd->callback([opts, &ctx] {
        FileTarget target = ParseTarget(opts->file);
        std::error_code ec;
        // The error_code overload reports a bad path as false, where the other one could throw out
        // of the callback.
        if (!std::filesystem::is_regular_file(target.path, ec)) {
            LogCannotOpen(target.path);
            ctx.status = kExitFailed;
            return;
        }
        bool isArchive = DocumentKindOf(target.path) == DocumentKind::Track;
        // Declared outside the branches because member points into it and the lambda reads both;
        // for a file of another kind it stays unopened.
        CDat dat(CreateFileForName);
        if (isArchive && !dat.Open(target.path)) {
            LogCannotOpen(target.path);
            ctx.status = kExitFailed;
            return;
        }
        const CRavolaFile* member = nullptr;
        if (!target.member.empty() && !(member = dat.FindMember(target.member))) {
            LogErr() << "No member " << target.member << " in " << target.path << std::endl;
            ctx.status = kExitFailed;
            return;
        }
        ctx.status = WithOutput(ctx, opts->output, [&](std::ostream& out) {
            // The member form comes first, since a target with a member would otherwise get the
            // listing of the whole archive.
            if (member) {
                out << "Member " << member->m_Name << " of " << dat.OpenedPath() << "\n";
                PrintMember(out, dat, *member);
                return kExitOk;
            }
            if (!isArchive) {
                out << StrFormat(
                    "%s: %llu bytes\n", target.path.c_str(),
                    static_cast<unsigned long long>(std::filesystem::file_size(target.path, ec)));
                return kExitOk;
            }
            // The project test comes before the .trk test, so a file that answers to both is
            // called a project.
            const char* kind = dat.IsProject()   ? "Track project"
                               : dat.IsTrkFile() ? "Track definition"
                                                 : "Track archive";
            out << StrFormat("%s %s: %d members, %llu bytes\n", kind, dat.OpenedPath().c_str(),
                             dat.GetCount(), static_cast<unsigned long long>(dat.ArchiveSize()));
            if (dat.m_OutputName)
                out << "  builds " << *dat.m_OutputName << "\n";
            for (int i = 0; i < dat.GetCount(); ++i)
                PrintMember(out, dat, *dat.GetMember(i));
            return kExitOk;
        });
    });
}
