/*
 * Checks how archive members get their kind, tree image, tree group and save support, and how the
 * small formats (ini, setup, srb, wav and lp) are read and listed. Inputs are bytes built in the
 * test, given to a reader directly or written to a temporary directory and opened as an archive.
 * Results are mostly compared as the text of a MemoryTreePanel, so image indices, wording and
 * order in the tree are all part of what is fixed here. Messages and log lines are collected by a
 * RecordingHost that each test creates before it starts loading.
 */
#include "documents/FileKinds.h"
#include "ailines/Lp.h"
#include "ailines/LpSet.h"
#include "archive/Dat.h"
#include "archive/Ini.h"
#include "archive/Setup.h"
#include "archive/UnknownFile.h"
#include "archive/Wav.h"
#include "documents/TrackTree.h"
#include "foundations/MemoryTreePanel.h"
#include "images/Srb.h"

#include "support/Bytes.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {
// Turns a panel into text, one line per item: indentation, image index, a bar and the item text,
// as in "  21|Unk3 -7". With expand false, items that fill themselves on opening show only their
// placeholder child.
std::string Tree(MemoryTreePanel& panel, bool expand = false) {
    std::ostringstream out;
    PrintTree(panel, out, expand, true);
    return out.str();
}
} // namespace

TEST(FileKinds, MembersGetTheKindAndImageOfTheirExtensionOrBase) {
    using I = TreeImage;
    // The rows pin down the order of the rules. The last extension decides and letter case is
    // ignored, so "a.b.mip" and "a.MI4" are found. The base name "setup" counts only when the
    // extension has no kind: "setup.x" is a setup but "setup.wav" is a sound. As an extension,
    // "setup" means nothing. By name alone, lp and ini files stay unknown.
    struct Case {
        const char* name;
        std::int32_t kind;
        TreeImage image;
    } cases[] = {
        {"a.3DO", KIND_3DO, I::Object3do},     {"a.mip", KIND_MIP, I::Mip},
        {"a.Srb", KIND_SRB, I::Srb},           {"a.cam", KIND_CAM, I::Camera},
        {"a.trk", KIND_TRK, I::Trk},           {"a.pbf", KIND_PBF, I::Picture},
        {"a.pcx", KIND_PCX, I::Picture},       {"a.MI4", KIND_MI4, I::Mip},
        {"a.wav", KIND_WAV, I::Sound},         {"setup.x", KIND_SETUP, I::Setup},
        {"SETUP", KIND_SETUP, I::Setup},       {"setup.wav", KIND_WAV, I::Sound},
        {"setup.3do", KIND_3DO, I::Object3do}, {"race.lp", KIND_UNKNOWN, I::File},
        {"track.ini", KIND_UNKNOWN, I::File},  {"noext", KIND_UNKNOWN, I::File},
        {"a.b.mip", KIND_MIP, I::Mip},         {"a.setup", KIND_UNKNOWN, I::File},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CreateFileForName(c.name)->m_Kind, c.kind) << c.name;
        EXPECT_EQ(TreeImageForName(c.name), c.image) << c.name;
    }
}

// The images keep the indices of the image list: hosts print them.
TEST(FileKinds, ImagesKeepTheirIndices) {
    using I = TreeImage;
    // The numbers have gaps: 3, 10 and 15 are not in this list. A new image must not close them
    // up, or the ones behind would shift.
    const std::pair<TreeImage, int> images[] = {
        {I::Object3do, 0},
        {I::Value, 1},
        {I::NodeGroup, 2},
        {I::File, 4},
        {I::Camera, 5},
        {I::Record, 6},
        {I::Mip, 7},
        {I::FlatPolygon, 8},
        {I::Point, 9},
        {I::Srb, 11},
        {I::Picture, 12},
        {I::Sound, 13},
        {I::Trk, 14},
        {I::CurvedSection, 16},
        {I::StraightSection, 17},
        {I::CurvedBackSection, 18},
        {I::LoadFailed, 19},
        {I::Ini, 20},
        {I::Setup, 21},
        {I::AiLine, 22},
        {I::SetupGears, 23},
        {I::SetupTyres, 24},
        {I::SetupFuel, 25},
        {I::SetupBrakes, 26},
        {I::SetupSteering, 27},
        {I::TexturedPolygon, 28},
        {I::Line, 29},
    };
    for (const auto& [image, index] : images)
        EXPECT_EQ(TreeImageIndex(image), index);
    // Icons follow the index from a base of 131: the camera has index 5 and icon 136, the line
    // index 29 and icon 160.
    EXPECT_EQ(TreeImageIcon(TreeImage::Object3do), 131); // the plan's object symbol
    EXPECT_EQ(TreeImageIcon(TreeImage::Camera), 136);
    EXPECT_EQ(TreeImageIcon(TreeImage::Line), 160);
    // The count is the highest index plus one, 29 + 1, so it includes the gaps.
    EXPECT_EQ(kTreeImageCount, 30);
}

// Checks the per-kind table in three ways: the group title and image, which kinds can be saved,
// and what the save dialog is asked for.
TEST(FileKinds, GroupsSavingAndTheSaveDialogAreTheKindsOwn) {
    struct Group {
        std::int32_t kind;
        const char* text;
        TreeImage image;
    } groups[] = {
        {KIND_MIP, "Mip Files", TreeImage::Mip},
        {KIND_MI4, "Mi4 Files", TreeImage::Mip},
        {KIND_SRB, "Srb Files", TreeImage::Srb},
        {KIND_PBF, "Pbf Files", TreeImage::Picture},
        {KIND_PCX, "Pcx Files", TreeImage::Picture},
        {KIND_3DO, "3do Files", TreeImage::Object3do},
        {KIND_SETUP, "Setup Files", TreeImage::Setup},
        {KIND_LP, "Lp Files", TreeImage::AiLine},
        {KIND_INI, "Ini Files", TreeImage::Ini},
        {KIND_WAV, "Sound Files (Wav)", TreeImage::Sound},
    };
    for (const Group& g : groups) {
        const FileKindInfo* k = FindFileKind(g.kind);
        // The pointer is used right below, so a kind missing from the table has to end the test
        // here.
        ASSERT_NE(k, nullptr) << g.text;
        EXPECT_STREQ(k->group, g.text);
        EXPECT_EQ(k->image, g.image) << g.text;
    }
    // A camera file has a table entry but no group, which is why such members end up directly
    // under the document in the track tree. KIND_NODE has no entry at all.
    EXPECT_EQ(FindFileKind(KIND_CAM)->group, nullptr);
    EXPECT_EQ(FindFileKind(KIND_NODE), nullptr);

    // The sweep starts below zero and runs through the whole range, so a kind that becomes savable
    // by accident shows up, as does a number that is no file kind.
    for (std::int32_t kind = -1; kind <= 26; ++kind) {
        const bool savable = kind == KIND_MIP || kind == KIND_SRB || kind == KIND_3DO ||
                             kind == KIND_CAM || kind == KIND_TRK || kind == KIND_PBF ||
                             kind == KIND_MI4 || kind == KIND_PCX;
        EXPECT_EQ(IsSavableKind(kind), savable) << kind;
    }

    RecordingHost host;
    RecordingFileDialogs dialogs;
    // Puts the recording dialogs in place for this scope. The other services are left null, and
    // messages still arrive at the RecordingHost, as the last check of this test relies on.
    ScopedHost scope(HostServices{nullptr, &dialogs, nullptr, nullptr, nullptr});
    TempDir dir;
    UnknownFile file;
    // No answer has been set yet, so the dialog counts as cancelled; the request is recorded all
    // the same.
    EXPECT_EQ(SaveSelectedFileAs(file), 0); // cancelled
    ASSERT_EQ(dialogs.requests.size(), 1u);
    const FileDialogRequest& r = dialogs.requests[0];
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.initialName, "unnamed");
    EXPECT_EQ(r.defaultExtension, "*");
    // The filter is a run of label and pattern pairs, each part closed by a bar, including the
    // last one. Order and spelling are compared exactly.
    EXPECT_EQ(r.filter, "3DO File(*.3do)|*.3do|CAM File(*.cam)|*.cam|TRK File(*.trk)|*.trk|"
                        "MIP File(*.mip)|*.mip|SRB File(*.srb)|*.srb|PBF File(*.pbf)|*.pbf|"
                        "LP File(*.lp)|*.lp|All Files (*.*)|*.*|");
    dialogs.answer = dir / "chosen.bin";
    // Now a path is chosen, but the result is 0 again because an unknown file has no writer. Only
    // the message tells this apart from a cancelled dialog.
    EXPECT_EQ(SaveSelectedFileAs(file), 0);
    EXPECT_EQ(host.messages.back(), "No Writer Exists for this file type");
}

// Members go to their kind's group; the setup group takes names beginning with "setup"
// (exact case) before the sound group, and a member whose group is missing stays under the
// document.
TEST(FileKinds, TheTrackTreeGroupsMembersByKindAndSetupsByName) {
    RecordingHost host;
    TempDir dir;
    // The members are listed in another order than the groups, so the expected text shows that the
    // groups follow a fixed order and not that of the archive.
    WriteFile(dir / "t.dat", MakeArchive({{"e.srb", ToBytes("")},
                                          {"d.mi4", ToBytes("")},
                                          {"c.pbf", ToBytes("")},
                                          {"b.pcx", ToBytes("")},
                                          {"Setup.x", ToBytes("")},
                                          {"setup.wav", ToBytes("")},
                                          {"z.wav", ToBytes("")},
                                          {"t.cam", ToBytes("")}}));
    CDat dat(CreateFileForName);
    ASSERT_EQ(dat.Open(dir / "t.dat"), 1);
    MemoryTreePanel panel;
    BuildTrackTree(dat, panel, panel.GetRootItem());
    // The groups with their members, and the members under the document (without their lines).
    std::string tree;
    // Writes a line by hand in the same form Tree uses, because the full print would include the
    // value lines of each member.
    auto add = [&](TreeItem item, const char* indent) {
        tree += indent + std::to_string(panel.GetItemImage(item)) + "|" + panel.GetItemText(item) +
                "\n";
    };
    for (TreeItem top = panel.GetChildItem(panel.GetRootItem()); top;
         top = panel.GetNextSiblingItem(top)) {
        add(top, "  ");
        // An item without an object is a group, and only groups are descended into. Failure lines
        // standing directly in a group are skipped.
        if (!panel.GetItemObject(top))
            for (TreeItem m = panel.GetChildItem(top); m; m = panel.GetNextSiblingItem(m))
                if (panel.GetItemText(m).find("Could not load") == std::string::npos)
                    add(m, "    ");
    }
    // "Setup.x" has the setup kind and image but its capital S keeps it out of the group, while
    // "setup.wav" is taken in and keeps its sound image. The Lp and Ini groups appear without
    // members, but there is no Mip or 3do group because the archive has no such file.
    EXPECT_EQ(tree, "  7|Mi4 Files\n"
                    "    7|d.mi4\n"
                    "  11|Srb Files\n"
                    "    11|e.srb\n"
                    "  12|Pbf Files\n"
                    "    12|c.pbf\n"
                    "  12|Pcx Files\n"
                    "    12|b.pcx\n"
                    "  21|Setup Files\n"
                    "    13|setup.wav\n"
                    "  22|Lp Files\n"
                    "  20|Ini Files\n"
                    "  13|Sound Files (Wav)\n"
                    "    13|z.wav\n"
                    "  21|Setup.x\n"
                    "  5|t.cam\n");

    // This archive holds no member of the setup kind, so there is no setup group for "setup.wav"
    // to go to.
    CDat sounds(CreateFileForName);
    WriteFile(dir / "s.dat", MakeArchive({{"setup.wav", ToBytes("")}}));
    ASSERT_EQ(sounds.Open(dir / "s.dat"), 1);
    MemoryTreePanel other;
    BuildTrackTree(sounds, other, other.GetRootItem());
    // Two spaces of indentation mean directly under the document; inside a group the line would
    // have four. So the member does not fall back to the sound group.
    EXPECT_NE(Tree(other).find("\n  13|setup.wav\n"), std::string::npos) << Tree(other);
}

TEST(RavolaFile, VerboseLoadLogsOnceAndUnknownFilesNeverLoad) {
    RecordingHost host;
    TempDir dir;
    WriteFile(dir / "t.dat", MakeArchive({{"setup.stp", ToBytes("x")}, {"a.pcx", ToBytes("p")}}));
    CDat dat(CreateFileForName);
    ASSERT_EQ(dat.Open(dir / "t.dat"), 1);
    // Clears what opening the archive may have logged, so the comparison below sees the loads
    // alone.
    host.log.str("");
    dat.GetMember(0)->Load(1);
    // The second call finds the member loaded already and must neither read nor log again.
    dat.GetMember(0)->Load(1);
    EXPECT_EQ(host.log.str(), "setup.stp loading.....done\n");
    CRavolaFile* pcx = dat.GetMember(1);
    pcx->Load(0);
    // A pcx member has a kind but nothing that reads it, so Load leaves it unloaded and Explore
    // can only show a message.
    EXPECT_EQ(pcx->m_Loaded, 0);
    pcx->Explore();
    EXPECT_EQ(host.messages.back(), "Current I Do not know how to show you data on this type");
    std::ostringstream raw;
    // Copying the raw bytes works from the archive and does not depend on the member being loaded.
    EXPECT_EQ(pcx->CopyRawTo(raw), 1);
    EXPECT_EQ(raw.str(), "p");
}

TEST(RavolaFile, SaveAsWithoutAWriterKeepsTheTargetAndSaysSo) {
    RecordingHost host;
    TempDir dir;
    WriteFile(dir / "keep.bin", std::string("keep"));
    UnknownFile file;
    std::string path = dir / "keep.bin";
    // The target already exists and must keep its content, so the lack of a writer has to be
    // noticed before the path is opened for writing.
    EXPECT_EQ(file.SaveAs(&path), 0);
    EXPECT_EQ(host.messages, std::vector<std::string>{"No Writer Exists for this file type"});
    EXPECT_EQ(ReadFileBytes(path), ToBytes("keep"));
    // Without a path SaveAs has to ask for one, and a cancelled dialog gives the same 0 as a
    // missing writer.
    EXPECT_EQ(file.SaveAs(nullptr), 0); // the default host cancels the dialog
}

TEST(Ini, TrackIniListsItsFiveValuesAsWritten) {
    RecordingHost host;
    TempDir dir;
    // The decoy section comes first with its own track_name, so a lookup that ignores sections
    // would return "no". Key case and the blanks around "Monza" vary to show that neither matters.
    WriteFile(dir / "Track.INI",
              std::string("[other]\ntrack_name=no\n[Track]\nTRACK_NAME = Monza \n"
                          "track_name_short=MZA\ntrack_num_turns=11\n"
                          "track_length=5.793 km\n"));
    WriteFile(dir / "t.dat", MakeArchive({}));
    CDat dat(CreateFileForName);
    // Opening the archive also sets up the two ini files from its directory. Track.INI is found
    // despite its case, and record.ini does not exist.
    ASSERT_EQ(dat.Open(dir / "t.dat"), 1);
    MemoryTreePanel panel;
    dat.m_TrackIni->AddToTree(panel.GetRootItem(), panel);
    dat.m_RecordIni->AddToTree(panel.GetRootItem(), panel);
    std::string d = dir.path().string();
    // Labels are fixed texts, not the keys of the file: track_num_turns is shown as
    // Track_Number_Turns. Values stay text, so the length keeps its unit. A missing key shows
    // NULL, and a missing file becomes a single line with image 19.
    EXPECT_EQ(Tree(panel), "0|All Objects\n"
                           "  4|Ini File " +
                               d +
                               "/Track.INI\n"
                               "    4|Track\n"
                               "      1|Track_Name=Monza\n"
                               "      1|Track_Name_Short=MZA\n"
                               "      1|Track_Number_Turns=11\n"
                               "      1|Track_Length=5.793 km\n"
                               "      1|Track_Altitude=NULL\n"
                               "  19|Could not load Ini File " +
                               d + "/record.ini\n");
}

TEST(Setup, ListsItsValuesWithTheirTexts) {
    RecordingHost host;
    Bytes b;
    b.fill(20).f32(3.5f).fill(20).f32(4.1f); // 1st gear at 20, differential at 44
    b.i32(-7);                               // Unk3 at 48
    // Pads up to offset 244, where the clutch count goes, followed by the fuel at 248. Eight more
    // bytes lead to the single byte at 260, and three after it round the block up to 264.
    b.fill(244 - b.size()).i32(2).f32(30.25f).fill(8).u8(1).fill(3);
    ASSERT_EQ(b.size(), 264u);
    CSetup setup;
    BinaryReader in = BinaryReader::FromBytes(b.data());
    ASSERT_EQ(setup.ReadFromStream(in), 1);
    // The stream is read directly here and not through Load, so the flag is set by hand before
    // listing.
    setup.m_Loaded = 1;
    MemoryTreePanel panel;
    setup.AddToTree(panel.GetRootItem(), panel);
    std::string tree = Tree(panel);
    for (const char* line :
         {"  23|1st Gear 3.50\n", "  23|Differential Ratio 4.10\n", "  21|Unk3 -7\n",
          "  21|Unk11 0\n", "  24|TirePressureFL 0.00\n", "  21|No_Clutches 2\n",
          "  25|GallonsFuel 30.25\n", "  27|SteeringRatio 0.00\n", "  26|FrontBrakeBias 0.00\n",
          "  21|AssymetricEdit 1\n"})
        EXPECT_NE(tree.find(line), std::string::npos) << line;
    // 62 lines in all, the root included. The searches above would not notice a line that was
    // added or lost; the total does.
    EXPECT_EQ(std::count(tree.begin(), tree.end(), '\n'), 1 + 9 + 9 + 38 + 5);
}

TEST(Srb, ReadsItsBlockAndListsTheValues) {
    RecordingHost host;
    // Three block lengths: none, the full nine floats (36 bytes), and a length that matches
    // neither.
    for (int blockLength : {0, 36, 8}) {
        Bytes b;
        b.fixed("TAG1", 8).i32(1).fixed("TAG2", 8).i32(2);
        for (int i = 0; i < 6; ++i)
            b.f32(static_cast<float>(i) + 0.5f);
        b.fixed("TAG3", 8).i32(blockLength);
        for (int i = 0; i < blockLength / 4; ++i)
            b.f32(static_cast<float>(i + 10));
        CSrb srb;
        BinaryReader in = BinaryReader::FromBytes(b.data());
        ASSERT_EQ(srb.ReadFromStream(in), 1);
        // The part before the block takes 60 bytes: two tags with a number each (24), six floats
        // (24), then the third tag and the length (12). A block of 8 bytes must still be passed
        // over, leaving the reader at 68.
        EXPECT_EQ(in.Tell(), 60u + static_cast<unsigned>(blockLength));
        EXPECT_EQ(srb.m_Value2, 2);
        EXPECT_EQ(srb.m_SXY[5], 5.5f);
        // Only a block of 36 bytes is taken as values, the last being 8 + 10 = 18. With 8 bytes
        // the block does hold 10 and 11, but the values stay zero.
        EXPECT_EQ(srb.m_SHXY[8], blockLength == 36 ? 18.0f : 0.0f);
        // The mip object exists after reading even though no bytes follow the block.
        ASSERT_TRUE(srb.m_Mip);
        srb.m_Loaded = 1;
        MemoryTreePanel panel;
        srb.AddToTree(panel.GetRootItem(), panel);
        std::string tree = Tree(panel);
        EXPECT_NE(tree.find("  6|SXY\n    5|SXY[0] = 0.500000\n"), std::string::npos);
        EXPECT_NE(tree.find(blockLength == 36 ? "    5|SHXY[0] = 10.000000\n"
                                              : "    5|SHXY[0] = 0.000000\n"),
                  std::string::npos);
    }
}

TEST(Wav, ReadsNoMoreThanIsThere) {
    CWav wav;
    // The length is set beforehand and says how much to read. It claims 1000 bytes where 8 are
    // present, and the buffer must end up with the 8.
    wav.m_Length = 1000;
    BinaryReader in = BinaryReader::FromBytes(ToBytes("RIFF...."));
    ASSERT_EQ(wav.ReadFromStream(in), 1);
    EXPECT_EQ(wav.m_Sound.size(), 8u);
}

TEST(Lp, AcceptsByEitherVersionAndListsRecords) {
    RecordingHost host;
    // Either number is enough: 2.0 passes by its major version, 1.1 by its minor, and 3.0 has
    // neither.
    struct Case {
        std::uint16_t major, minor;
        bool accepted;
    } cases[] = {{2, 0, true}, {1, 1, true}, {3, 0, false}};
    for (const Case& c : cases) {
        CLp lp;
        BinaryReader in = BinaryReader::FromBytes(
            Bytes().u16(c.major).u16(c.minor).i32(1).f32(1.5f).f32(2).f32(3).f32(4).i32(-5).data());
        EXPECT_EQ(lp.ReadFromStream(in) != 0, c.accepted) << c.major << "." << c.minor;
        // A refused file must not keep the count that stands in its header.
        EXPECT_EQ(lp.m_RecordCount, c.accepted ? 1 : 0);
    }
    EXPECT_NE(host.log.str().find("Not a Ravola LP File\n"), std::string::npos);

    TempDir dir;
    WriteFile(dir / "race.lp",
              Bytes().u16(2).u16(0).i32(1).f32(1.5f).f32(2).f32(3).f32(4).i32(-5).data());
    WriteFile(dir / "PIT.LP", Bytes().u16(2).u16(0).i32(0).data());
    CLpSet lines;
    // The directory is passed with its trailing slash. Both files are found although one name is
    // in capitals, and the tree shows the names as they are on disk.
    lines.LoadTrackLines(dir.path().string() + "/");
    MemoryTreePanel panel;
    lines.m_Race->AddToTree(panel.GetRootItem(), panel);
    lines.m_Pit->AddToTree(panel.GetRootItem(), panel);
    std::string d = dir.path().string();
    // Unopened, each file carries one placeholder child named subTree, even the one without
    // records.
    EXPECT_EQ(Tree(panel), "0|All Objects\n  4|Lp File " + d +
                               "/race.lp\n    1|subTree\n"
                               "  4|Lp File " +
                               d + "/PIT.LP\n    1|subTree\n");
    // Expanding replaces the placeholder with the versions, the count and one line per record;
    // with a count of 0 the list ends at the count.
    EXPECT_EQ(Tree(panel, true), "0|All Objects\n"
                                 "  4|Lp File " +
                                     d +
                                     "/race.lp\n"
                                     "    1|Major Version = 2\n"
                                     "    1|Minor Version = 0\n"
                                     "    1|Number Of Records = 1\n"
                                     "      1|? 1.500000 ?=2.000000 ?=3.000000 ?=4.000000 ?=-5\n"
                                     "  4|Lp File " +
                                     d +
                                     "/PIT.LP\n"
                                     "    1|Major Version = 2\n"
                                     "    1|Minor Version = 0\n"
                                     "    1|Number Of Records = 0\n");
}

TEST(Lp, RefusesRecordCountsTheFileCannotHold) {
    RecordingHost host;
    // One record is present; a count beyond it by more than 1 MiB of records is refused.
    for (std::int32_t count : {-1, 1 + (1 << 20) / 20 + 1, 0x7FFFFFFF}) {
        CLp lp;
        BinaryReader in = BinaryReader::FromBytes(Bytes().u16(2).u16(0).i32(count).fill(20).data());
        EXPECT_EQ(lp.ReadFromStream(in), 0) << count;
        // After a refusal both the count and the list are empty, so nothing can walk records that
        // were never read.
        EXPECT_EQ(lp.m_RecordCount, 0);
        EXPECT_TRUE(lp.m_Records.empty());
    }
}

TEST(Lp, AFileCutShortReadsTheMissingValuesAsZero) {
    RecordingHost host;
    CLp lp;
    // The name is set by hand because the log line checked at the end contains it.
    lp.m_Name = "race.lp";
    // Three records declared, one and a half present.
    BinaryReader in = BinaryReader::FromBytes(
        Bytes().u16(2).u16(0).i32(3).f32(1).f32(2).f32(3).f32(4).i32(5).f32(6).f32(7).data());
    // Three records need 60 bytes and 28 are there. The 32 missing ones are far below the limit
    // for refusal, so the read succeeds with all three records.
    ASSERT_EQ(lp.ReadFromStream(in), 1);
    ASSERT_EQ(lp.m_RecordCount, 3);
    ASSERT_EQ(lp.m_Records.size(), 3u);
    EXPECT_EQ(lp.m_Records[0].value5, 5);
    EXPECT_EQ(lp.m_Records[1].value2, 7);
    // The data ends after the second value of record 1: 6 and 7 are kept, the rest of that record
    // and all of record 2 read as zero.
    EXPECT_EQ(lp.m_Records[1].value3, 0);
    EXPECT_EQ(lp.m_Records[2].value1, 0);
    EXPECT_NE(host.log.str().find("LP file race.lp is cut short"), std::string::npos);
}
