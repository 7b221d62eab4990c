#include "foundations/Paths.h"
#include "foundations/AtomicFile.h"

#include "support/Fixtures.h"

#include <gtest/gtest.h>

TEST(Paths, MemberNamesThatAreNotPlainFileNamesAreUnsafe) {
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {{"monza.3do", true}, {"a b.mip", true}, {"", false},       {".", false},
                 {"..", false},       {"../x", false},   {"/etc/x", false}, {"a\\b", false},
                 {"a/b", false},      {"..x", true}};
    // Dots are refused only as the exact names "." and "..", so "..x" passes, while a slash or
    // backslash at any tested position fails.
    for (const Case& c : cases)
        EXPECT_EQ(IsSafeMemberName(c.name), c.safe) << c.name;
}

TEST(Paths, NamesCompareWithoutLetterCase) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    } cases[] = {{"TREE", "tree", true},  {"Demo.3DO", "demo.3do", true}, {"", "", true},
                 {"tree", "trees", false}, {"tree", "tref", false},        {"a\xC9", "a\xC9", true},
                 {"tree", "", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(EqualsNoCase(c.a, c.b), c.equal) << c.a << " " << c.b;
        EXPECT_EQ(EqualsNoCase(c.b, c.a), c.equal) << c.b << " " << c.a;
    }
    // Part of a longer name, as a member's base or extension is compared.
    const std::string member = "TREE.srb";
    EXPECT_TRUE(EqualsNoCase(std::string_view(member).substr(0, 4), "tree"));
    EXPECT_TRUE(EqualsNoCase(std::string_view(member).substr(5), "SRB"));
}

TEST(Paths, SplitsAndResolvesLetterCase) {
    TempDir dir;
    SplitPathResult parts = SplitPath(dir / "monza.DAT");
    EXPECT_EQ(parts.dir, dir.path().string() + "/");
    EXPECT_EQ(parts.base, "monza");
    EXPECT_EQ(parts.ext, ".DAT");
    WriteFile(dir / "TRACK.INI", std::string("x"));
    EXPECT_EQ(ResolveInFolder(dir.path().string(), "track.ini"), dir / "TRACK.INI");
    // Without a match in any letter case the name comes back as it was asked for.
    EXPECT_EQ(ResolveInFolder(dir.path().string(), "none.ini"), dir / "none.ini");
    EXPECT_EQ(ExtensionOf("a.b.3do"), "3do");
    EXPECT_EQ(BaseOf("setup"), "setup");
    EXPECT_EQ(ExtensionOf("setup"), "");
}

TEST(AtomicFileWriter, ReplacesOnlyOnCommit) {
    TempDir dir;
    std::string path = dir / "out.dat";
    WriteFile(path, std::string("old"));
    {
        AtomicFileWriter w(path);
        ASSERT_TRUE(w.IsOpen());
        w.Stream() << "new";
    } // not committed: the old file stays, no temporary is left behind
    EXPECT_EQ(ReadFileBytes(path), ToBytes("old"));
    // {} is the end iterator, so the distance counts the folder's entries: just out.dat.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    {
        AtomicFileWriter w(path);
        w.Stream() << "new";
        EXPECT_TRUE(w.Commit());
    }
    EXPECT_EQ(ReadFileBytes(path), ToBytes("new"));
    AtomicFileWriter folder(dir.path().string());
    EXPECT_FALSE(folder.IsOpen());
    AtomicFileWriter nowhere(dir / "no/such/folder/x");
    EXPECT_FALSE(nowhere.IsOpen());
    EXPECT_FALSE(nowhere.ErrorText().empty());
}
