#include "Commands.h"
#include "Documents.h"

#include "archive/Dat.h"
#include "documents/FileKinds.h"
#include "foundations/FdStreamBuf.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "foundations/Profile.h"
#include "foundations/WriteBehind.h"
#include "model3do/Polygons.h"
#include "track/Trk.h"

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// A track's TRK items (most of the lines of a large track's listing) listed on a thread of
// their own into a temporary file while the main thread lists the items before them, then
// copied in at their place. The TRK is a file of its own: expanding it touches no other item
// or file, and it is listed from a panel of its own, as it stood after the open.
class TrkListingAside {
public:
    TrkListingAside() = default;
    TrkListingAside(const TrkListingAside&) = delete;
    TrkListingAside& operator=(const TrkListingAside&) = delete;
    ~TrkListingAside() {
        if (m_Thread.joinable())
            m_Thread.join();
        if (m_File)
            std::fclose(m_File);
    }

    // What PrintTree is to take from here; an empty aside when the document has no TRK items
    // as the open made them, or no temporary file or thread could be had.
    PrintAside Start(CliDocument& doc, bool images) {
        CDat* dat = doc.Archive();
        if (!dat || !doc.Track())
            return {};
        MemoryTreePanel& panel = doc.Panel();
        for (int i = 0; i < dat->GetCount() && !m_Trk; ++i)
            if (auto* trk = dynamic_cast<CTrk*>(dat->GetMember(i));
                trk && trk->m_Loaded && trk->m_TreeItem && panel.GetChildItem(trk->m_TreeItem) &&
                !panel.IsExpanded(trk->m_TreeItem))
                m_Trk = trk;
        if (!m_Trk)
            return {};
        std::size_t depth = 0;
        for (TreeItem p = panel.GetParentItem(m_Trk->m_TreeItem); p; p = panel.GetParentItem(p))
            ++depth;
        m_File = std::tmpfile();
        if (!m_File)
            return {};
        std::string text(panel.ItemText(m_Trk->m_TreeItem));
        TreeImage image = TreeImageForName(m_Trk->m_Name);
        try {
            m_Thread = std::thread([this, depth, images, text, image] {
                TreeItem item = m_Panel.AddItem(m_Panel.GetRootItem(), text, image);
                m_Panel.SetItemObject(item, m_Trk);
                m_Trk->AddToTree(item, m_Panel);
                FdStreamBuf file(fileno(m_File));
                {
                    WriteBehindBuf behind(file);
                    std::ostream stream(&behind);
                    PrintSubtree(m_Panel, item, depth, stream, true, images);
                    stream.flush();
                    m_Failed = !stream || behind.Failed();
                }
                m_Failed = file.pubsync() != 0 || file.Failed() || m_Failed;
            });
        } catch (const std::system_error&) {
            return {};
        }
        return {m_Trk->m_TreeItem, [this](std::ostream& out) { CopyTo(out); }};
    }

private:
    void CopyTo(std::ostream& out) {
        m_Thread.join();
        if (m_Failed) {
            out.setstate(std::ios::badbit);
            return;
        }
        const int fd = fileno(m_File);
        if (auto* behind = dynamic_cast<WriteBehindBuf*>(out.rdbuf())) {
            behind->AppendFile(fd); // copied by the writing thread
            return;
        }
        std::vector<char> buffer(256 * 1024);
        for (off_t at = 0;;) {
            ssize_t n = ::pread(fd, buffer.data(), buffer.size(), at);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                out.setstate(std::ios::badbit);
            if (n <= 0)
                return;
            out.write(buffer.data(), n);
            at += n;
        }
    }

    MemoryTreePanel m_Panel;
    CTrk* m_Trk = nullptr;
    std::FILE* m_File = nullptr;
    std::thread m_Thread;
    bool m_Failed = false;
};

} // namespace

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
        // Outlives the output's writing, which may still be copying from its file.
        TrkListingAside trk;
        ctx.status = WithOutput(ctx, opts->output, [&](std::ostream& out) {
            // Nothing edits the files while they are listed.
            PlaneMemoScope planes(doc.Models());
            PrintAside aside;
            if (opts->expand && !opts->output.empty())
                aside = trk.Start(doc, opts->images);
            PrintTree(doc.Panel(), out, opts->expand, opts->images, true, aside);
            return kExitOk;
        });
    });
}
