/*
 * Checks what the tool prints on standard error: progress only when asked for, warnings
 * regardless, and the system's reason when a file does not open. The quiet run of tree is the
 * reference for the verbose ones, whose standard output must be identical.
 */
#include "support/Bytes.h"
#include "support/Fixtures.h"
#include "support/RunTool.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
ToolResult Stradel(const std::vector<std::string>& args) {
    return RunTool(STRADEL_EXE, args);
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}
} // namespace

// Loading messages only with -v, wherever it stands; warnings always.
TEST(CliMessages, LoadingMessagesOnlyWhenVerbose) {
    TempDir dir;
    // The archive does not contain race.lp: that file lies beside it in the folder, and tree on
    // the archive reads it too.
    WriteFile(dir / "monza.dat", MakeArchive({{"monza.3do", ToBytes("")}, {"a.mip", ToBytes("mip!")}}));
    // Declares three records and holds one: a warning while reading.
    WriteFile(dir / "race.lp", Bytes().u16(2).u16(0).i32(3).f32(1).f32(2).f32(3).f32(4).i32(5).data());
    const std::string dat = dir / "monza.dat";

    ToolResult quiet = Stradel({"tree", dat});
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    for (const char* loading : {"Reading LP files", "Loading Tree", "loading.....", "question:"})
        EXPECT_FALSE(Has(quiet.err, loading)) << loading << "\n" << quiet.err;
    EXPECT_TRUE(Has(quiet.err, "is cut short")) << quiet.err;
    EXPECT_FALSE(quiet.out.empty());

    // The short flag before the command and the long one after its argument must act alike.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-v", "tree", dat},
                                                 {"tree", dat, "--verbose"}}) {
        ToolResult verbose = Stradel(args);
        ASSERT_EQ(verbose.status, 0) << verbose.err;
        EXPECT_TRUE(Has(verbose.err, "Reading LP files\n")) << verbose.err;
        EXPECT_TRUE(Has(verbose.err, "Done Reading LP files\nLoading Tree\n")) << verbose.err;
        EXPECT_TRUE(Has(verbose.err, "is cut short"));
        EXPECT_TRUE(Has(verbose.err, "question: ")) << verbose.err;
        EXPECT_EQ(verbose.out, quiet.out);
    }

    // Unpacking says nothing unless asked; its result is the same.
    ToolResult unpack = Stradel({"unpack", dat});
    ASSERT_EQ(unpack.status, 0) << unpack.err;
    EXPECT_FALSE(Has(unpack.err, "Unpacking.")) << unpack.err;
    // Members are unpacked into a Temp folder beside the archive.
    EXPECT_TRUE(fs::exists(dir / "Temp/a.mip"));
}

// A file that does not open says why, in the system's words, for every command that reads one.
TEST(CliMessages, AFileThatCannotBeOpenedSaysWhy) {
    TempDir dir;
    fs::create_directory(dir / "folder.dat");
    WriteFile(dir / "locked.dat", MakeArchive({{"a.mip", ToBytes("mip!")}}));
    fs::permissions(dir / "locked.dat", fs::perms::none);
    // Root would open the locked file without an error, so that case is added only for other
    // users.
    const bool root = ::geteuid() == 0; // reads whatever the permissions say

    struct Case {
        std::string file, why;
    };
    // On Linux a folder can be opened for reading and fails only when read, yet the tool must
    // report it with the same "Cannot open" line as a missing file.
    std::vector<Case> cases = {{dir / "missing.dat", "No such file or directory"},
                               {dir / "folder.dat", "Is a directory"}};
    if (!root)
        cases.push_back({dir / "locked.dat", "Permission denied"});
    // Six commands for each file. Where the argument names a member, as in missing.dat:a.mip, the
    // message must still name the archive alone.
    for (const Case& c : cases)
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"tree", c.file}, {"info", c.file}, {"extract", c.file},
              {"dump-tree", c.file}, {"image", c.file + ":a.mip", "-o", dir / "a.png"},
              {"tree", c.file + ":a.mip"}}) {
            ToolResult r = Stradel(args);
            EXPECT_EQ(r.status, 1) << args[0] << " " << c.file;
            // The newline is part of the text looked for, so nothing may follow the reason on its
            // line.
            EXPECT_TRUE(Has(r.err, "Cannot open " + c.file + ": " + c.why + "\n"))
                << args[0] << ": " << r.err;
        }
}
