// Whole files: tables, sharing, handles, cycles, depth, declined trees, overlay mode.
#include "Model3doTestUtil.h"

#include "documents/WriteQuestions.h"
#include "foundations/MemoryTreePanel.h"
#include "images/ImageFile.h"
#include "model3do/NodeFactory.h"
#include "model3do/Polygons.h"
#include "model3do/Section.h"

#include "support/Fixtures.h"
#include "support/Model3doBuilder.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Walks one sample through the parts a reader fills: points, planes, normals, texts, the tree and
// the handle roots. The tree checks rely on the child order in the sample, so a change to
// Sample3do has to be matched here.
TEST(File, ReadsTablesTreeAndHandles) {
    RecordingHost host;
    auto file = Read3do(Sample3do(0));
    EXPECT_EQ(file->m_Variant, 0);
    ASSERT_EQ(file->m_PointCount, 4);
    EXPECT_EQ(file->m_Points[1]->Describe(), "(1.0000,0.0000,0.0000)unk=2");
    EXPECT_EQ(file->m_Points[2]->m_Y, -1.0);
    ASSERT_EQ(file->m_PlaneCount, 2);
    EXPECT_EQ(file->m_Planes[0]->m_Values[3].m_Value, -2.0);
    EXPECT_EQ(file->m_Planes[0]->m_Values[0].m_Name, "Plan A");
    EXPECT_EQ(file->m_NormalCount, 1);
    // Texts are found by byte offset, not by number. Offset 1 gives the three letters "Unk" at 1
    // to 3, their zero is at 4, and the next text starts at 5.
    EXPECT_EQ(file->GetStringAt(5), "hnd");
    EXPECT_EQ(file->GetStringAt(1), "Unk"); // inside a text
    ASSERT_NE(file->m_Root, nullptr);
    ASSERT_EQ(file->m_HandleRoots.size(), 1u);
    ASSERT_NE(file->m_HandleRoots[0], nullptr);
    EXPECT_EQ(file->m_HandleRoots[0]->m_Flavor, 0x81B);
    // The polygon under the selector takes its texture from it.
    Node* seven = file->m_Root->m_Children[1];
    Node* tex = seven->m_Children[1]->m_Children[0];
    EXPECT_EQ(tex->FindSelectionValue(), 4);
    EXPECT_EQ(tex->FindPlane(), 1);
    EXPECT_EQ(file->m_Root->m_Children[2]->Describe(), "Empty Node -1");
    // Zero unconnected nodes means that the second pass found a parent for what the first one had
    // read.
    EXPECT_NE(host.log.str().find("Second Pass....0 Unconnected Nodes"), std::string::npos);
}

// A record named by two parents must become one Node with a reference count of 2. The dump follows
// parents and shows it under both, while the repository and the written file go by the node itself
// and hold it once.
TEST(File, SharedNodeIsOneObjectWrittenOnce) {
    RecordingHost host;
    auto file = Read3do(Sample3do(0));
    Node* six = file->m_Root->m_Children[0];
    Node* seven = file->m_Root->m_Children[1];
    ASSERT_EQ(six->m_Children[0], seven->m_Children[0]);
    EXPECT_EQ(six->m_Children[0]->m_RefCount, 2);
    std::string dump = Dump(*file);
    std::string text = six->m_Children[0]->Describe();
    // A first and a last match at different places prove at least two occurrences.
    EXPECT_NE(dump.find(text), dump.rfind(text)); // listed under both parents
    // The repository lists it once.
    MemoryTreePanel panel;
    file->m_Repository.m_ListItem = panel.AddItem(panel.GetRootItem(), "subTree", TreeImage::Value);
    file->m_Repository.ExpandSubTree(panel, panel.GetRootItem());
    int listed = 0;
    for (TreeItem i = panel.GetChildItem(panel.GetRootItem()); i; i = panel.GetNextSiblingItem(i))
        listed += panel.GetItemText(i) == text;
    EXPECT_EQ(listed, 1);
    std::vector<std::uint8_t> out = Write3do(*file);
    // The whole record as it stands in the file, code first: six words, 24 bytes, long enough not
    // to turn up by chance.
    std::vector<std::uint8_t> record = Ints({0x81B, 0x112233, 3, 2, 1, 0}).data();
    int copies = 0;
    for (auto it = out.begin();
         (it = std::search(it, out.end(), record.begin(), record.end())) != out.end(); ++it)
        ++copies;
    EXPECT_EQ(copies, 1);
}

// Saving without an edit must not change a byte, in either variant, and must not raise a message.
// Variant 1 files also have to keep a length that is a multiple of four.
TEST(File, UneditedRoundTripIsByteForByte) {
    for (int variant : {0, 1}) {
        RecordingHost host;
        std::vector<std::uint8_t> bytes = Sample3do(variant);
        auto file = Read3do(bytes);
        std::vector<std::uint8_t> written = Write3do(*file);
        EXPECT_EQ(written, bytes) << "variant " << variant << host.log.str();
        EXPECT_TRUE(host.messages.empty());
        if (variant == 1) {
            EXPECT_EQ(written.size() % 4, 0u);
        }
    }
}

TEST(File, RecordOrderOfOtherWritersDescribesTheSameTree) {
    // Parents before children, as another tool may write them.
    RecordingHost host;
    PrimBuilder prim(0);
    // Offsets are worked out before the records exist. The group is a code and three words, 16
    // bytes, so its first child is at root + 16; that child is a code and five words, 24 bytes, so
    // the second is at root + 40.
    std::int32_t root = prim.Next();
    prim.Add(4, Ints({2, root + 16, root + 16 + 24}));
    prim.Add(0x81B, Ints({1, 3, 0, 1, 2}));
    prim.Add(0x815, Ints({3, 0, 1}));
    prim.SetRoot(root);
    std::vector<std::uint8_t> bytes =
        Make3do(0, {{"SZYX", XyzsData({{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}})},
                    {"NRTS", StrnData({"x"})},
                    {"MIRP", prim.Data()}});
    auto file = Read3do(bytes);
    auto again = Read3do(Write3do(*file));
    // The plain dumps have to differ, which shows that the records really moved; with positions
    // removed they must agree, so only the order has changed.
    EXPECT_NE(Dump(*file), Dump(*again));
    EXPECT_EQ(WithoutPositions(Dump(*again)), WithoutPositions(Dump(*file)));
    EXPECT_NE(host.log.str().find("Root Offset Changed"), std::string::npos);
}

TEST(File, FixedPointValuesComeBackAsTheirIntegers) {
    RecordingHost host;
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold, so a value kept as float
    // would come back as 16777216. The smallest int is written as a subtraction because 2147483648
    // does not fit an int literal. The two ends of the range would show any overflow in the
    // conversion.
    std::vector<std::int32_t> values = {-1, -19684, 16777217, -2147483647 - 1, 2147483647, 7};
    std::vector<std::vector<std::int32_t>> points;
    for (std::int32_t v : values)
        points.push_back({v, v, v / 2, v / 3});
    PrimBuilder prim(1);
    prim.SetRoot(
        prim.Add(0xD, Ints({-1, -19685, 2147483647, -5, 11930465, -2147483647 - 1, 3, -1})));
    std::vector<std::uint8_t> bytes =
        Make3do(1, {{"PERP", PrepData(points)}, {"NRTS", StrnData({})}, {"MIRP", prim.Data()}});
    auto file = Read3do(bytes);
    EXPECT_EQ(Write3do(*file), bytes);
}

TEST(File, PaddingAndUnknownSections) {
    RecordingHost host;
    Bytes b;
    b.str("4OD3").i32(0).i32(0);
    b.str("NRTS").i32(0).i32(2).str("a").u8(0).fill(3, 0x20); // ends at 4k+1... then spaces
    b.str("ABCD").i32(0).i32(4).i32(9);
    b.str("SZYX").i32(0).i32(16).f32(0).f32(1).f32(2).f32(3);
    std::vector<std::uint8_t> bytes = b.data();
    // The third header word is the number of bytes after the 12-byte header, known only once the
    // sections are in place, so it is patched in at offset 8.
    auto body = static_cast<std::int32_t>(bytes.size() - 12);
    std::memcpy(bytes.data() + 8, &body, 4);
    auto file = Read3do(bytes);
    ASSERT_EQ(file->m_Sections.GetCount(), 3);
    // Header 12, texts 12 + 2, three spaces, unknown section 12 + 4, then this section's own
    // 12-byte header: 57. The reader has to skip the spaces and step over the unknown section by
    // its length to get here.
    EXPECT_EQ(file->m_Sections.GetAtAs<Section>(2)->m_DataOffset, 12 + 14 + 3 + 16 + 12);
    EXPECT_EQ(file->m_PointCount, 1);
    EXPECT_EQ(host.log.str(), "Unknown Section DCBA\n");
    // The unknown section stays in the list after reading, so it is writing that raises the
    // message.
    Write3do(*file);
    EXPECT_EQ(host.messages,
              std::vector<std::string>{"Unable to Write Section No Writer Present For this type"});
}

TEST(File, StringTableIsRewrittenWithFreshOffsetsAndPadding) {
    RecordingHost host;
    auto file = Read3do(Make3do(0, {{"NRTS", StrnData({"a", "bc"})}, {"SZYX", {}}}));
    // The new text is one byte longer, so the length, the padding and the place of the following
    // section all have to be worked out again.
    file->StringEntry(1)->m_Name = "bcd";
    std::vector<std::uint8_t> out = Write3do(*file);
    auto again = Read3do(out);
    // "a" and "bcd" with their zeros take 2 + 4 bytes, and one more byte closes the table. "bcd"
    // therefore starts at offset 2.
    EXPECT_EQ(again->m_Sections.GetAtAs<Section>(0)->m_Length, 2 + 4 + 1);
    EXPECT_EQ(again->GetStringAt(2), "bcd");
    // 12 + 12 + 7 = 31: one space, then the next chunk at 32.
    EXPECT_EQ(out[31], 0x20);
    EXPECT_EQ(again->m_Sections.GetAtAs<Section>(1)->m_DataOffset, 32 + 12);
}

TEST(File, UnknownCodeStopsTheTreeAndUnknownSubtypeEmptiesOneSlot) {
    {
        RecordingHost host;
        PrimBuilder prim(0);
        // The PRIM data starts at 52: one spare word puts the record at 0x3C.
        prim.Raw(Ints({0}));
        std::int32_t at = prim.Add(0x12, Ints({}));
        prim.SetRoot(at);
        auto file =
            Read3do(Make3do(0, {{"NRTS", StrnData({"abcdefghijk"})}, {"MIRP", prim.Data()}}));
        EXPECT_EQ(file->m_Root, nullptr);
        ASSERT_EQ(host.messages.size(), 1u);
        // 40 is hexadecimal and is the position after the code was read: the record at 0x3C plus
        // its four bytes.
        EXPECT_EQ(host.messages[0], "Unknown Command 40 12 (Dec=18)");
    }
    {
        RecordingHost host;
        PrimBuilder prim(0);
        // The second word is the subtype, and 2 is not known for code 5. The reader can leave this
        // one child null and still go on to its sibling, unlike an unknown code, which ends the
        // tree.
        std::int32_t bad = prim.Add(5, Ints({-1, 2, 0}));
        std::int32_t ok = prim.Add(0x815, Ints({1, 2, 3}));
        prim.SetRoot(prim.Add(4, Ints({2, bad, ok})));
        auto file = Read3do(Make3do(0, {{"MIRP", prim.Data()}}));
        ASSERT_NE(file->m_Root, nullptr);
        EXPECT_EQ(file->m_Root->m_Children[0], nullptr);
        EXPECT_NE(file->m_Root->m_Children[1], nullptr);
        EXPECT_EQ(host.messages, std::vector<std::string>{"Unknown (5) Sub Command 2 (2)"});
    }
}

TEST(File, CyclesEndInEveryTraversal) {
    RecordingHost host;
    PrimBuilder prim(0);
    // root(4) -> six -> group(4) -> [root, self]
    std::int32_t root = prim.Next();
    // Both records before group are a code and two words, 12 bytes each. The offsets must match
    // what Add produces, or the references would miss their records.
    std::int32_t six = root + 12;
    std::int32_t group = six + 12;
    prim.Add(4, Ints({1, six}));
    prim.Add(6, Ints({0, group}));
    prim.Add(4, Ints({2, root, group}));
    prim.SetRoot(root);
    auto file = Read3do(Make3do(0, {{"MIRP", prim.Data()}}));
    ASSERT_NE(file->m_Root, nullptr);
    std::string dump = Dump(*file);
    EXPECT_NE(dump.find("Empty Node -1"), std::string::npos);
    // The written file must be readable and must show the same tree, with the empty node where the
    // loop was cut.
    auto again = Read3do(Write3do(*file));
    ASSERT_NE(again->m_Root, nullptr);
    EXPECT_EQ(WithoutPositions(Dump(*again)), WithoutPositions(dump));
    MemoryTreePanel panel;
    file->AddToTree(panel.GetRootItem(), panel);
    std::ostringstream listing;
    PrintTree(panel, listing, true, false);
    EXPECT_NE(listing.str().find("Empty Node -1"), std::string::npos);
    std::string log = host.log.str();
    auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t p = log.find(what); p != std::string::npos; p = log.find(what, p + 1))
            ++n;
        return n;
    };
    // Two references close a loop, back to root and to group itself, and both file and again are
    // dumped, yet the log must hold a single dump entry. That keeps a looping file from flooding
    // the log.
    EXPECT_EQ(count("(dump)"), 1u);
    EXPECT_EQ(count("(writing)"), 1u);
}

TEST(File, HostileDepthIsBoundedAndKeepsWhatWasRead) {
    RecordingHost host;
    PrimBuilder prim(0);
    const int depth = 50000;
    std::int32_t child = prim.Add(0x815, Ints({1, 0, 0}));
    // Each record wraps the one before it, so the root is the outermost of 50000 levels. Following
    // them all by recursion could exhaust the stack; the reader stops at its limit, logs it and
    // keeps the upper part as a tree that can still be dumped and written.
    for (int i = 0; i < depth; ++i)
        child = prim.Add(6, Ints({0, child}));
    prim.SetRoot(child);
    auto file = Read3do(Make3do(0, {{"MIRP", prim.Data()}}));
    ASSERT_NE(file->m_Root, nullptr);
    EXPECT_NE(host.log.str().find("Tree deeper than"), std::string::npos);
    EXPECT_FALSE(Dump(*file).empty());
    EXPECT_FALSE(Write3do(*file).empty());
}

TEST(File, DoublySharedChainDumpsInBoundedTime) {
    // Each group names the next one twice: 2^60 paths, 61 records.
    RecordingHost host;
    PrimBuilder prim(0);
    std::int32_t child = prim.Add(0x815, Ints({1, 0, 0}));
    // Both slots name the same record, so each level doubles the paths but adds one node. Dump and
    // listing follow paths and need a cap on repeats.
    for (int i = 0; i < 60; ++i)
        child = prim.Add(4, Ints({2, child, child}));
    prim.SetRoot(child);
    auto file = Read3do(Make3do(0, {{"MIRP", prim.Data()}}));
    ASSERT_NE(file->m_Root, nullptr);
    EXPECT_FALSE(Dump(*file).empty());
    EXPECT_NE(host.log.str().find("dump (too many repeats)"), std::string::npos);
    MemoryTreePanel panel;
    file->AddToTree(panel.GetRootItem(), panel);
    std::ostringstream listing;
    PrintTree(panel, listing, true, false);
    EXPECT_NE(host.log.str().find("listing (too many repeats)"), std::string::npos);
    // Writing goes by node, not by path, so it needs no cut and the node count must survive the
    // round trip.
    auto again = Read3do(Write3do(*file));
    EXPECT_EQ(again->m_Repository.Count(), file->m_Repository.Count());
}

TEST(File, DeclinedTreeKeepsPrimAndLeavesHandlesEmpty) {
    RecordingHost host;
    host.readTrackTree = false;
    std::vector<std::uint8_t> bytes = Sample3do(0);
    auto file = std::make_unique<C3do>();
    // The option has to be set before reading, which is why this test does not use Read3do.
    file->m_ReadOptions.readTree = false;
    BinaryReader in = BinaryReader::FromBytes(bytes);
    file->ReadFromStream(in);
    EXPECT_EQ(file->m_Root, nullptr);
    // The handle keeps its slot, holding null, so the number of handles still matches the file.
    EXPECT_EQ(file->m_HandleRoots, std::vector<Node*>{nullptr});
    EXPECT_EQ(file->m_PointCount, 4);
    // The document asks; the reader only takes the answer.
    EXPECT_TRUE(host.questions.empty());
    EXPECT_EQ(Dump(*file), "");
    // With no tree to write from, the section's original bytes have to be kept and written back.
    EXPECT_EQ(Write3do(*file), bytes);
}

TEST(File, TrackFileInOverlayModeKeepsPrim) {
    PrimBuilder prim(0);
    std::int32_t leaf = prim.Add(0x815, Ints({1, 0, 0}));
    prim.SetRoot(prim.Add(
        0xF, Ints({1, leaf, 2, -1, 3, -1, 4, -1, -1, leaf, 0, 0, 0, 0, 1, 7, 8, 9, leaf})));
    std::vector<std::uint8_t> bytes =
        Make3do(0, {{"NRTS", StrnData({"t"})}, {"MIRP", prim.Data()}});
    // Either answer must give back the same bytes for an unedited file; the answer shows only in
    // m_OverlayWrite.
    for (bool yes : {true, false}) {
        RecordingHost host;
        host.track3do = yes;
        auto file = Read3do(bytes);
        ASSERT_EQ(file->m_Root->ChildCount(), 7);
        EXPECT_EQ(file->m_Root->m_Children[0], file->m_Root->m_Children[1]);
        EXPECT_EQ(file->m_MayBeTrack3do, 1);
        // The question belongs before writing: Write3do adds none of its own, so exactly one is
        // recorded.
        AskBeforeWriting(*file);
        EXPECT_EQ(Write3do(*file), bytes);
        EXPECT_EQ(host.questions, std::vector<std::string>{"Is this a Track 3do File"});
        EXPECT_EQ(file->m_OverlayWrite, yes ? 1 : 0);
    }
    RecordingHost host;
    // In variant 1 the same code 0xF must not lead to the question.
    auto v1 = Read3do(SingleRecord3do(1, 0xF, Ints({1, 2, 3, 4})));
    AskBeforeWriting(*v1);
    Write3do(*v1);
    EXPECT_TRUE(host.questions.empty());
}

TEST(File, StatisticsListTheLastTree) {
    RecordingHost host;
    PrimBuilder prim(0);
    std::int32_t a = prim.Add(0x821, Bytes().i32(0).i32(0).i32(0));
    std::int32_t b = prim.Add(0x21, Bytes().i32(0).i32(0).i32(0));
    std::int32_t c = prim.Add(0x820, Bytes().i32(0).i32(0).i32(0));
    std::int32_t l1 = prim.Add(0x15, Ints({1, 2, 3}));
    std::int32_t l2 = prim.Add(0x815, Ints({1, 2, 3}));
    std::int32_t s = prim.Add(5, Ints({a, 1, 0}));
    // Record a is named here and again under s, but is counted once.
    prim.SetRoot(prim.Add(4, Ints({6, s, b, c, l1, l2, a})));
    auto file = Read3do(Make3do(0, {{"MIRP", prim.Data()}}));
    std::ostringstream listing;
    file->m_NodeStatistics.Print(listing);
    // Codes are listed in hexadecimal and rising order. 0x15 is counted with 0x815, giving 2,
    // while 0x21 and 0x821 stay apart.
    EXPECT_EQ(listing.str(), "Code 4 1\nCode 5 1\nCode 5 sub 1 1\nCode 21 1\nCode 815 2\n"
                              "Code 820 1\nCode 821 1\n");
}

TEST(File, AliasFileReadAndWritten) {
    RecordingHost host;
    TempDir dir;
    std::string path = dir / "obj.3do";
    WriteFile(
        path,
        Make3do(0,
                {{"SZYX", XyzsData({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {2.7f, 1, 2, 3}})}}));
    // Awkward lines on purpose: a carriage return, point 3 named twice, point 9 in a file of four
    // points, and extra spaces before a name.
    WriteFile(dir / "obj.nam", std::string("3 A\r\n3 B\n9 far\n1   spaced name\n"));
    C3do file;
    ASSERT_EQ(file.LoadFromPath(path), 1);
    // The later of two names for a point is the one shown, and 2.7 is printed cut down to 2, not
    // rounded.
    EXPECT_EQ(file.m_Points[3]->Describe(), "(1.0000,2.0000,3.0000)unk=2 B");
    // Four lines give three aliases: both names for point 3 are kept and the one for point 9 is
    // dropped.
    EXPECT_EQ(file.m_Aliases.GetCount(), 3);
    // Point 1 already has an alias, so it is replaced and the count stays at 3.
    file.SetPointAlias(1, "renamed");
    EXPECT_EQ(file.m_Aliases.GetCount(), 3);
    ASSERT_EQ(file.SaveToPath(dir / "out.3do"), 1);
    EXPECT_EQ(ReadFileBytes(dir / "out.nam"), ToBytes("3 A\n3 B\n1 renamed\n"));
    // Saving to a given path writes the file only.
    std::string plain = dir / "plain.3do";
    ASSERT_EQ(file.SaveAs(&plain), 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "plain.nam"));
}

// There are no expectations in the loop: a run passes when reading, dumping, listing and writing
// all come to an end without a crash. What is written is read and dumped again, so the writer's
// output for a damaged tree is tried as well.
TEST(File, DamagedFilesAreReadDumpedListedAndWrittenSafely) {
    // Every byte of a sample in turn set to values that break counts, offsets and codes.
    for (int variant : {0, 1}) {
        std::vector<std::uint8_t> sample = Sample3do(variant);
        for (std::size_t i = 0; i < sample.size(); ++i) {
            for (std::uint8_t v : {0x00, 0x7F, 0xFF}) {
                RecordingHost host;
                std::vector<std::uint8_t> bytes = sample;
                bytes[i] = v;
                auto file = Read3do(bytes);
                Dump(*file);
                MemoryTreePanel panel;
                file->AddToTree(panel.GetRootItem(), panel);
                std::ostringstream listing;
                PrintTree(panel, listing, true, false);
                auto again = Read3do(Write3do(*file));
                Dump(*again);
            }
        }
    }
}

} // namespace
