/*
 * Checks shell logic that works on plain files and a settings profile: the tip box, the recent
 * file list, the outside tools and the palette import. Tests use, as needed, a TempDir for real
 * files, a MemoryProfile for stored settings and a RecordingHost whose messages list catches what
 * a user would be shown. State passes between objects through the profile, so a second object
 * built on the same profile shows what the first one saved. The RecordingHost is not handed to the
 * code under test; it has to be alive before the first call that may report something.
 */
#include "documents/ExternalTools.h"
#include "documents/RecentFiles.h"
#include "documents/TipOfTheDay.h"
#include "foundations/Profile.h"
#include "images/PaletteFile.h"
#include "support/Fixtures.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

// The constructor already reads a tip, and the place kept in the profile is the one after the tip
// last shown. The first box shows one, two, one, so the second box opens with Tip two.
TEST(TipOfTheDay, SkipsCommentsWrapsAroundAndKeepsItsPlace) {
    TempDir dir;
    std::string tips = dir / "tips.txt";
    // The first four lines are skipped for four different reasons: a semicolon, an empty line, a
    // leading blank and a leading tab.
    WriteFile(tips, std::string("; comment\n\n first blank\n\tTab\nTip one\nTip two\n"));
    MemoryProfile profile;
    RecordingHost host;
    {
        TipOfTheDay box(profile, tips);
        EXPECT_TRUE(box.ShowAtStartupChecked());
        EXPECT_EQ(box.Text(), "Tip one");
        box.NextTip();
        EXPECT_EQ(box.Text(), "Tip two");
        box.NextTip();
        EXPECT_EQ(box.Text(), "Tip one"); // started again at the beginning
        box.Accept(false);
    }
    // The stored flag is the reverse of the check box: Accept(false) writes 1. The default of 0
    // makes a missing key fail here.
    EXPECT_EQ(profile.GetProfileInt("Tip", "StartUp", 0), 1);
    EXPECT_FALSE(TipOfTheDay::ShowAtStartup(profile));
    {
        TipOfTheDay box(profile, tips); // same file, same time stamp: goes on where it stopped
        EXPECT_EQ(box.Text(), "Tip two");
    }
    // A changed file starts from its beginning.
    WriteFile(tips, std::string("New first\nNew second\n"));
    // Both writes can fall within one tick of the file clock, so the stamp is moved an hour ahead
    // to make it differ.
    fs::last_write_time(tips, fs::last_write_time(tips) + std::chrono::hours(1));
    TipOfTheDay changed(profile, tips);
    EXPECT_EQ(changed.Text(), "New first");
    EXPECT_TRUE(host.messages.empty());
}

TEST(TipOfTheDay, AMissingFileOrOneWithoutTipsNeverHangs) {
    TempDir dir;
    MemoryProfile profile;
    RecordingHost host;
    {
        TipOfTheDay missing(profile, dir / "tips.txt");
        EXPECT_FALSE(missing.FileOpened());
        EXPECT_EQ(missing.Text(), "Tips file does not exist in the prescribed directory");
    }
    WriteFile(dir / "tips.txt", std::string("; only\n; comments\n\n"));
    TipOfTheDay none(profile, dir / "tips.txt");
    EXPECT_TRUE(none.FileOpened());
    EXPECT_EQ(none.Text(), "");
    // Every line of this file is skipped, so a search that starts again at the end has to give up
    // after a full round without a tip.
    none.NextTip();
    EXPECT_EQ(none.Text(), "");
    EXPECT_TRUE(host.messages.empty());
}

TEST(RecentFiles, FourLatestFirstWithoutRepeatsAndBackFromTheProfile) {
    RecentFiles list;
    for (const char* p : {"/t/a.dat", "/t/b.pck", "/t/c.3do", "/t/d.trk", "/t/e.lp"})
        list.Add(p);
    // After five adds the list holds e, d, c, b, as the fifth pushed a out. Adding c again moves
    // it to the front instead of listing it twice.
    list.Add("/t/c.3do");
    EXPECT_EQ(list.Paths(), (std::vector<std::string>{"/t/c.3do", "/t/e.lp", "/t/d.trk", "/t/b.pck"}));
    EXPECT_EQ(list.MenuText(0), "&1 c.3do");
    MemoryProfile profile;
    list.Save(profile);
    // The keys count from 1, so File2 is the second path of the list.
    EXPECT_EQ(profile.GetProfileString("Recent File List", "File2", ""), "/t/e.lp");
    RecentFiles back;
    back.Load(profile);
    EXPECT_EQ(back.Paths(), list.Paths());
    back.Add("/u/c.3do"); // same name, other folder: the full paths tell them apart
    EXPECT_EQ(back.MenuText(0), "&1 /u/c.3do");
    // An ampersand in a menu text marks the shortcut letter, so one in a file name is doubled to
    // show as itself.
    back.Add("/t/R&D.dat");
    EXPECT_EQ(back.MenuText(0), "&1 R&&D.dat");
}

TEST(ExternalTools, LocationsNameFoldersOfTheWinePrefixAndStartWithoutAShell) {
    MemoryProfile profile;
    // With nothing stored a default folder is used. It ends in a backslash and the join adds
    // another, so the path holds two, which LocalPathOf folds into one slash.
    EXPECT_EQ(ToolProgramPath(ExternalTool::Ravola, profile), "c:\\Mollen\\ravola\\\\ravola.exe");
    EXPECT_EQ(LocalPathOf(ToolProgramPath(ExternalTool::Ravola, profile), "", "/home/u"),
              "/home/u/.wine/drive_c/Mollen/ravola/ravola.exe");
    // A given prefix wins over the home folder; the empty one above fell back to .wine in it. The
    // drive letter becomes drive_ plus the letter in lower case, as D: shows below.
    EXPECT_EQ(LocalPathOf(ToolProgramPath(ExternalTool::Pictavo, profile), "/p", "/home/u"),
              "/p/drive_c/Program Files/Pictavo/Pictavo.exe");
    EXPECT_EQ(LocalPathOf("D:\\games\\ravola\\ravola.exe", "/p", "/h"),
              "/p/drive_d/games/ravola/ravola.exe");

    TempDir dir;
    RecordingHost host;
    // No choice at all (nullopt) and a folder that does not exist are both refused, with false and
    // one message.
    EXPECT_FALSE(StoreToolLocation(ExternalTool::Ravola, std::nullopt, profile));
    EXPECT_FALSE(StoreToolLocation(ExternalTool::Pictavo, dir / "absent", profile));
    EXPECT_EQ(host.messages, (std::vector<std::string>{"Failed to find Ravola directory",
                                                       "Failed to Locate Pictavo directory"}));
    // The slash at the end is dropped before the program name is joined. The result has no drive
    // letter, so LocalPathOf adds no prefix and just turns the backslash round.
    EXPECT_TRUE(StoreToolLocation(ExternalTool::Ravola, dir.path().string() + "/", profile));
    EXPECT_EQ(ToolProgramPath(ExternalTool::Ravola, profile), dir.path().string() + "\\ravola.exe");
    EXPECT_EQ(LocalPathOf(ToolProgramPath(ExternalTool::Ravola, profile), "", "/h"),
              (dir.path() / "ravola.exe").string());
    EXPECT_EQ(LocationDialogTitle(ExternalTool::Pictavo), "Select Pictavo Location");

    // A location is a path, never a command line: no shell sees it.
    fs::create_directory(dir.path() / "bin");
    std::string wine = (dir.path() / "bin" / "wine").string();
    WriteFile(wine, std::string("#!/bin/sh\n"));
    fs::permissions(wine, fs::perms::owner_all);
    // The first folder does not exist, so the search has to go on to the second.
    std::string path = "/nonexistent:" + (dir.path() / "bin").string();
    // The ending is matched without regard to case, and the whole path, blanks and semicolon
    // included, arrives as one argument.
    LaunchCommand viaWine = LaunchCommandFor("/x/a b;rm -rf ~/Ravola.EXE", path);
    EXPECT_EQ(viaWine.program, wine);
    EXPECT_EQ(viaWine.arguments, (std::vector<std::string>{"/x/a b;rm -rf ~/Ravola.EXE"}));
    // With no wine on the search path the program is started directly.
    LaunchCommand noWine = LaunchCommandFor("/x/ravola.exe", "/nonexistent");
    EXPECT_EQ(noWine.program, "/x/ravola.exe");
    EXPECT_TRUE(noWine.arguments.empty());
    // Here wine could be found, but a name without .exe does not go through it.
    EXPECT_TRUE(LaunchCommandFor("/x/tool", path).arguments.empty());
}

TEST(ImportPalette, FillsWhatTheFileHoldsAndKeepsTheRest) {
    TempDir dir;
    RecordingHost host;
    struct Case {
        std::size_t bytes;
        std::size_t filled;
    };
    // Entries are whole triples of bytes: 770 bytes fill 256 entries with two bytes over, 300 fill
    // 100, and 2 fill none. A short file still counts as success.
    for (Case c : {Case{770, 256}, Case{300, 100}, Case{2, 0}}) {
        std::vector<std::uint8_t> bytes(c.bytes);
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i % 251 + 1);
        WriteFile(dir / "p.pal", bytes);
        std::array<Rgb, 256> palette{};
        ASSERT_TRUE(ImportPalette(dir / "p.pal", palette));
        for (std::size_t i = 0; i < 256; ++i) {
            Rgb want = i < c.filled ? Rgb{bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]} : Rgb{};
            ASSERT_EQ(palette[i], want) << c.bytes << " entry " << i;
        }
    }
    std::array<Rgb, 256> palette{};
    EXPECT_FALSE(ImportPalette(dir / "none.pal", palette));
    // Some platforms let a folder be opened like a file, so it is tried apart from the missing
    // file; both must fail with the message.
    EXPECT_FALSE(ImportPalette(dir.path().string(), palette));
    EXPECT_EQ(host.messages,
              (std::vector<std::string>{"Cannot Open Palette " + (dir / "none.pal") + " ",
                                        "Cannot Open Palette " + dir.path().string() + " "}));
}
