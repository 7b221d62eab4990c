/*
 * Checks how an archive's directory is read and how the members are then looked up and shown. The
 * first tests write archives to a temporary folder, open them with CDat and inspect entries,
 * bounds and name lookups. The later ones open them through CDatDocument, which fills a
 * MemoryTreePanel, and compare the printed tree or the log. Archives are either assembled field by
 * field with Bytes, when the directory has to be unusual, or made by MakeArchive.
 */
#include "documents/FileFactory.h"
#include "archive/Dat.h"
#include "documents/DatDocument.h"
#include "foundations/MemoryTreePanel.h"

#include "support/Bytes.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {
std::vector<std::uint8_t> Data(const std::string& s) {
    return ToBytes(s);
}

// With images set, each line carries a number and a bar before its text, as in "7|a.mip", still
// indented by its depth.
std::string TreeText(MemoryTreePanel& panel, bool images = false) {
    std::ostringstream out;
    PrintTree(panel, out, false, images);
    return out.str();
}

// The tree down to the members (groups and the members in them), leaving out what each
// member lists of itself.
std::string MemberLevels(MemoryTreePanel& panel) {
    // Depth is the count of leading spaces, two for each level: "All Objects" is at 0, the archive
    // at 2, groups at 4 and their members at 6. A line at 4 or less is kept and decides whether
    // the lines at 6 below it count as members. Under "7|Mip Files" they are kept, but under a
    // member listed directly at 4, such as "5|monza.cam", they are that member's own details and
    // are dropped.
    std::istringstream in(TreeText(panel, true));
    std::string line, out;
    bool inGroup = false;
    while (std::getline(in, line)) {
        std::size_t depth = line.find_first_not_of(' ');
        if (depth <= 4) {
            inGroup =
                line.find(" Files") != std::string::npos || line.find("(Wav)") != std::string::npos;
            out += line + "\n";
        } else if (depth == 6 && inGroup) {
            out += line + "\n";
        }
    }
    return out;
}
} // namespace

TEST(DatDirectory, ReadsEntriesWithoutReadingMemberData) {
    RecordingHost host;
    TempDir dir;
    Bytes b;
    b.u16(2);
    // The second length, 99, differs from the first on purpose, so that mixing up the two fields
    // shows. Offset 56 is the 2-byte count plus two entries of 27 bytes.
    b.u16(7).i32(3).i32(99).fixed("abcdefgh.3do", 13).i32(56); // 12 characters, one NUL
    b.u16(5).i32(2).i32(2).fixed("b.mip", 13).i32(59);
    b.str("xyzPQ");
    WriteFile(dir / "t.dat", b.data());

    CDat dat(CreateFileForName);
    ASSERT_EQ(dat.Open(dir / "t.dat"), 1);
    ASSERT_EQ(dat.GetCount(), 2);
    CRavolaFile* first = dat.GetMember(0);
    EXPECT_EQ(first->m_Name, "abcdefgh.3do");
    EXPECT_EQ(first->m_EntryFlags, 7);
    EXPECT_EQ(first->m_Length, 3);
    EXPECT_EQ(first->m_Length2, 99);
    EXPECT_EQ(first->m_Offset, 56);
    EXPECT_EQ(first->m_Kind, KIND_3DO);
    EXPECT_EQ(first->m_Dat, &dat);
    EXPECT_EQ(first->m_Loaded, 0);
    EXPECT_EQ(dat.GetMember(1)->m_Kind, KIND_MIP);
    BinaryReader data = dat.MemberData(*dat.GetMember(1));
    // Ten bytes are asked for but the member has two, so the read is cut short instead of failing.
    EXPECT_EQ(data.ReadBytes(10), Data("PQ"));
    EXPECT_EQ(dat.CountKind(KIND_MIP), 1);
    EXPECT_EQ(dat.CountKind(KIND_CAM), 0);
    // The lines beside the archive are looked for and reported on the error channel.
    EXPECT_NE(host.log.str().find("Reading LP files\nDone Reading LP files\n"), std::string::npos);
}

TEST(DatDirectory, EmptyArchiveHasNoMembers) {
    RecordingHost host;
    TempDir dir;
    WriteFile(dir / "e.dat", Bytes().u16(0).data());
    CDat dat(CreateFileForName);
    ASSERT_EQ(dat.Open(dir / "e.dat"), 1);
    EXPECT_EQ(dat.GetCount(), 0);
    // A file that cannot be opened gives 0, unlike an archive with no members, which opens
    // normally.
    EXPECT_EQ(dat.Open(dir / "missing.dat"), 0);
}

TEST(DatDirectory, HostileDirectoriesAreBoundedByTheBytesPresent) {
    RecordingHost host;
    TempDir dir;
    // 65535 entries claimed, two and a half present; the second points far outside the file.
    Bytes b;
    b.u16(0xFFFF);
    b.u16(5).i32(4).i32(4).fixed("a.mip", 13).i32(2 + 27 * 2 + 13);
    // Offset plus length is 4294967279, which would wrap to -17 in a signed 32-bit sum and so pass
    // a simple comparison with the file size. The bounds check must not be fooled by that.
    b.u16(5).i32(0x7FFFFFFF).i32(0).fixed("big.wav", 13).i32(0x7FFFFFF0);
    // This entry stops after 11 of its 27 bytes, so it is not counted and two members remain.
    b.u16(5).i32(1).fixed("cut", 5);
    WriteFile(dir / "h.dat", b.data());
    CDat dat(CreateFileForName);
    ASSERT_EQ(dat.Open(dir / "h.dat"), 1);
    ASSERT_EQ(dat.GetCount(), 2);
    EXPECT_NE(host.log.str().find("2 of 65535 entries present"), std::string::npos);
    CRavolaFile* big = dat.GetMember(1);
    EXPECT_FALSE(dat.MemberInBounds(*big));
    // A member out of bounds yields an empty reader, so callers get no data instead of reading
    // past the end.
    EXPECT_EQ(dat.MemberData(*big).Size(), 0u);
    big->Load(0); // a sound member reads only what is there
    std::ostringstream copy;
    EXPECT_EQ(big->CopyRawTo(copy), 0);
}

TEST(DatDirectory, LookupsIgnoreCaseAndUseTheArchivesBaseName) {
    RecordingHost host;
    TempDir dir;
    // Tree appears as both .srb and .mip, and there are two .3do members, so a lookup has to match
    // the base name and the extension together.
    WriteFile(dir / "monza.dat", MakeArchive({{"MONZA.3DO", Data("x")},
                                              {"tree.srb", Data("x")},
                                              {"Tree.Mip", Data("x")},
                                              {"monza.cam", Data("x")},
                                              {"stand.3do", Data("x")}}));
    CDat dat(CreateFileForName);
    ASSERT_EQ(dat.Open(dir / "monza.dat"), 1);
    EXPECT_EQ(dat.FindMain3do(), dat.GetMember(0));
    EXPECT_EQ(dat.FindMainCam(), dat.GetMember(3));
    // The archive has no .trk member, and a lookup that finds nothing returns null.
    EXPECT_EQ(dat.FindMainTrk(), nullptr);
    EXPECT_EQ(dat.FindSrb("TREE"), dat.GetMember(1));
    EXPECT_EQ(dat.FindMip("tree"), dat.GetMember(2));
    EXPECT_EQ(dat.Find3do("stand"), dat.GetMember(4));
    // The base name exists here, but not with the .3do extension.
    EXPECT_EQ(dat.Find3do("tree"), nullptr);
}

TEST(DatDocument, ListsMembersGroupedByKind) {
    RecordingHost host;
    TempDir dir;
    // The members are deliberately not in the order of the tree, which is arranged by group: mip,
    // 3do, setup, lp, ini and sound, followed by the cam, trk and lp members directly under the
    // archive.
    WriteFile(dir / "monza.dat", MakeArchive({{"MONZA.3DO", Data("")},
                                              {"monza.cam", Data("")},
                                              {"monza.trk", Data("")},
                                              {"a.mip", Data("")},
                                              {"b.wav", Data("RIFF")},
                                              {"setup.x", Data("")},
                                              {"race.lp", Data("")}}));
    MemoryTreePanel panel;
    {
        // The inner scope ends the document while the panel lives on, so the tree can be examined
        // after the document's destructor has run.
        CDatDocument doc(panel);
        ASSERT_TRUE(doc.Open(dir / "monza.dat"));
        std::string tree = MemberLevels(panel);
        std::string d = dir.path().string();
        std::string expected = "0|All Objects\n"
                               "  4|TrackFile File " +
                               d +
                               "/monza.dat\n"
                               "    7|Mip Files\n"
                               "      7|a.mip\n"
                               "    0|3do Files\n"
                               "      0|MONZA.3DO\n"
                               "    21|Setup Files\n"
                               "      21|setup.x\n";
        // This has to be an ASSERT: if the tree were shorter than the expected text, the substr
        // below would throw for a start beyond the end.
        ASSERT_EQ(tree.substr(0, expected.size()), expected);
        // The setup lists its values (all 0 for an empty member).
        EXPECT_NE(TreeText(panel, true).find("        23|1st Gear 0.00\n"), std::string::npos);
        std::string rest = tree.substr(expected.size());
        // The Lp and Ini groups report files looked for in the archive's folder. That is why
        // race.lp is said not to load although the archive has a member of that name, which
        // appears separately as the last line.
        std::string expectedRest = "    22|Lp Files\n"
                                   "      19|Could not load Lp File " +
                                   d +
                                   "/race.lp\n"
                                   "      19|Could not load Lp File " +
                                   d +
                                   "/minrace.lp\n"
                                   "      19|Could not load Lp File " +
                                   d +
                                   "/maxrace.lp\n"
                                   "      19|Could not load Lp File " +
                                   d +
                                   "/pass1.lp\n"
                                   "      19|Could not load Lp File " +
                                   d +
                                   "/pass2.lp\n"
                                   "      19|Could not load Lp File " +
                                   d +
                                   "/pit.lp\n"
                                   "    20|Ini Files\n"
                                   "      19|Could not load Ini File " +
                                   d +
                                   "/track.ini\n"
                                   "      19|Could not load Ini File " +
                                   d +
                                   "/record.ini\n"
                                   "    13|Sound Files (Wav)\n"
                                   "      13|b.wav\n"
                                   "    5|monza.cam\n"
                                   "    14|monza.trk\n"
                                   "    4|race.lp\n";
        EXPECT_EQ(rest, expectedRest);
        EXPECT_EQ(doc.m_Main3do, doc.m_Dat->GetMember(0));
        EXPECT_EQ(doc.m_MainCam, doc.m_Dat->GetMember(1));
        EXPECT_EQ(doc.m_MainTrk, doc.m_Dat->GetMember(2));
    }
    // Closing the document removes its items.
    EXPECT_EQ(TreeText(panel), "All Objects\n");
}

TEST(DatDocument, OpensATrackWithoutMainFilesAndSaysSo) {
    RecordingHost host;
    TempDir dir;
    // The only .3do member does not share the base name x, so it does not count as the main one.
    WriteFile(dir / "x.dat", MakeArchive({{"other.3do", Data("")}}));
    MemoryTreePanel panel;
    CDatDocument doc(panel);
    ASSERT_TRUE(doc.Open(dir / "x.dat"));
    const std::string log = host.log.str();
    // One search for the joined text also fixes the order: the tree is loaded first, then the
    // three missing main files are reported. None of them makes Open fail.
    EXPECT_NE(log.find("Loading Tree\nDone Loading Tree\n"
                       "Cannot Find Main Track.3do file (Non track file type)\n"
                       "Cannot Find Main Camera file\n"
                       "Cannot Find Main Trk file\n"),
              std::string::npos)
        << log;
    // An archive that does not exist does make Open fail, here for a second document on the same
    // panel.
    EXPECT_FALSE(CDatDocument(panel).Open(dir / "nothing.dat"));
}
