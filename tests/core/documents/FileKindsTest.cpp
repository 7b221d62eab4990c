#include "ailines/Lp.h"
#include "ailines/LpSet.h"
#include "archive/Dat.h"
#include "documents/FileFactory.h"
#include "archive/Ini.h"
#include "archive/Setup.h"
#include "images/Srb.h"
#include "archive/UnknownFile.h"
#include "archive/Wav.h"
#include "foundations/MemoryTreePanel.h"

#include "support/Bytes.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {
std::string Tree(MemoryTreePanel& panel, bool expand = false) {
    std::ostringstream out;
    PrintTree(panel, out, expand, true);
    return out.str();
}
} // namespace

TEST(FileFactory, ChoosesTheKindAndImageByExtensionOrBase) {
    struct Case {
        const char* name;
        std::int32_t kind;
        int image;
    } cases[] = {
        {"a.3DO", KIND_3DO, 0},       {"a.mip", KIND_MIP, 7},         {"a.Srb", KIND_SRB, 11},
        {"a.cam", KIND_CAM, 5},       {"a.trk", KIND_TRK, 14},        {"a.pbf", KIND_PBF, 12},
        {"a.pcx", KIND_PCX, 12},      {"a.MI4", KIND_MI4, 7},         {"a.wav", KIND_WAV, 13},
        {"setup.x", KIND_SETUP, 21},  {"SETUP", KIND_SETUP, 21},      {"setup.wav", KIND_WAV, 13},
        {"race.lp", KIND_UNKNOWN, 4}, {"track.ini", KIND_UNKNOWN, 4}, {"noext", KIND_UNKNOWN, 4},
        {"a.b.mip", KIND_MIP, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CreateFileForName(c.name)->m_Kind, c.kind) << c.name;
        EXPECT_EQ(TreeImageForName(c.name), c.image) << c.name;
    }
}

TEST(RavolaFile, VerboseLoadLogsOnceAndUnknownFilesNeverLoad) {
    RecordingHost host;
    TempDir dir;
    WriteFile(dir / "t.dat", MakeArchive({{"setup.stp", ToBytes("x")}, {"a.pcx", ToBytes("p")}}));
    CDat dat(CreateFileForName);
    ASSERT_EQ(dat.Open(dir / "t.dat"), 1);
    host.log.str("");
    dat.GetMember(0)->Load(1);
    dat.GetMember(0)->Load(1);
    EXPECT_EQ(host.log.str(), "setup.stp loading.....done\n");
    CRavolaFile* pcx = dat.GetMember(1);
    pcx->Load(0);
    EXPECT_EQ(pcx->m_Loaded, 0);
    pcx->Explore();
    EXPECT_EQ(host.messages.back(), "Current I Do not know how to show you data on this type");
    std::ostringstream raw;
    EXPECT_EQ(pcx->CopyRawTo(raw), 1);
    EXPECT_EQ(raw.str(), "p");
}

TEST(RavolaFile, SaveAsWithoutAWriterKeepsTheTargetAndSaysSo) {
    RecordingHost host;
    TempDir dir;
    WriteFile(dir / "keep.bin", std::string("keep"));
    UnknownFile file;
    std::string path = dir / "keep.bin";
    EXPECT_EQ(file.SaveAs(&path), 0);
    EXPECT_EQ(host.messages, std::vector<std::string>{"No Writer Exists for this file type"});
    EXPECT_EQ(ReadFileBytes(path), ToBytes("keep"));
    EXPECT_EQ(file.SaveAs(nullptr), 0); // the default host cancels the dialog
}

TEST(Ini, TrackIniListsItsFiveValuesAsWritten) {
    RecordingHost host;
    TempDir dir;
    WriteFile(dir / "Track.INI",
              std::string("[other]\ntrack_name=no\n[Track]\nTRACK_NAME = Monza \n"
                          "track_name_short=MZA\ntrack_num_turns=11\n"
                          "track_length=5.793 km\n"));
    WriteFile(dir / "t.dat", MakeArchive({}));
    CDat dat(CreateFileForName);
    ASSERT_EQ(dat.Open(dir / "t.dat"), 1);
    MemoryTreePanel panel;
    dat.m_TrackIni->AddToTree(panel.GetRootItem(), panel);
    dat.m_RecordIni->AddToTree(panel.GetRootItem(), panel);
    std::string d = dir.path().string();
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
    b.fill(244 - b.size()).i32(2).f32(30.25f).fill(8).u8(1).fill(3);
    ASSERT_EQ(b.size(), 264u);
    CSetup setup;
    BinaryReader in = BinaryReader::FromBytes(b.data());
    ASSERT_EQ(setup.ReadFromStream(in), 1);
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
    EXPECT_EQ(std::count(tree.begin(), tree.end(), '\n'), 1 + 9 + 9 + 38 + 5);
}

TEST(Srb, ReadsItsBlockAndListsTheValues) {
    RecordingHost host;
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
        EXPECT_EQ(in.Tell(), 60u + static_cast<unsigned>(blockLength));
        EXPECT_EQ(srb.m_Value2, 2);
        EXPECT_EQ(srb.m_SXY[5], 5.5f);
        EXPECT_EQ(srb.m_SHXY[8], blockLength == 36 ? 18.0f : 0.0f);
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
    wav.m_Length = 1000;
    BinaryReader in = BinaryReader::FromBytes(ToBytes("RIFF...."));
    ASSERT_EQ(wav.ReadFromStream(in), 1);
    EXPECT_EQ(wav.m_Sound.size(), 8u);
}

TEST(Lp, AcceptsByEitherVersionAndListsRecords) {
    RecordingHost host;
    struct Case {
        std::uint16_t major, minor;
        bool accepted;
    } cases[] = {{2, 0, true}, {1, 1, true}, {3, 0, false}};
    for (const Case& c : cases) {
        CLp lp;
        BinaryReader in = BinaryReader::FromBytes(
            Bytes().u16(c.major).u16(c.minor).i32(1).f32(1.5f).f32(2).f32(3).f32(4).i32(-5).data());
        EXPECT_EQ(lp.ReadFromStream(in) != 0, c.accepted) << c.major << "." << c.minor;
        EXPECT_EQ(lp.m_RecordCount, c.accepted ? 1 : 0);
    }
    EXPECT_NE(host.log.str().find("Not a Ravola LP File\n"), std::string::npos);

    TempDir dir;
    WriteFile(dir / "race.lp",
              Bytes().u16(2).u16(0).i32(1).f32(1.5f).f32(2).f32(3).f32(4).i32(-5).data());
    WriteFile(dir / "PIT.LP", Bytes().u16(2).u16(0).i32(0).data());
    CLpSet lines;
    lines.LoadTrackLines(dir.path().string() + "/");
    MemoryTreePanel panel;
    lines.m_Race->AddToTree(panel.GetRootItem(), panel);
    lines.m_Pit->AddToTree(panel.GetRootItem(), panel);
    std::string d = dir.path().string();
    EXPECT_EQ(Tree(panel), "0|All Objects\n  4|Lp File " + d +
                               "/race.lp\n    1|subTree\n"
                               "  4|Lp File " +
                               d + "/PIT.LP\n    1|subTree\n");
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
    for (std::int32_t count : {-1, 2, 0x7FFFFFFF}) {
        CLp lp;
        BinaryReader in = BinaryReader::FromBytes(Bytes().u16(2).u16(0).i32(count).fill(20).data());
        EXPECT_EQ(lp.ReadFromStream(in), 0) << count;
        EXPECT_EQ(lp.m_RecordCount, 0);
        EXPECT_TRUE(lp.m_Records.empty());
    }
}
