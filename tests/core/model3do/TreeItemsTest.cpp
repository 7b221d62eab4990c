/*
 * Checks the text that 3DO files put into the tree panel. One test opens a small file through the
 * document class, compares the printed panel line by line, and then expects the panel to be empty
 * once the document is gone. The other compares the two ways a node gives its text, Describe and
 * AppendDescription, for nodes made by the factory and for nodes read from sample files. The two
 * must agree, since the panel's lines come from the appended form.
 */
#include "Model3doTestUtil.h"

#include "documents/Document3do.h"
#include "foundations/MemoryTreePanel.h"
#include "model3do/NodeFactory.h"

#include "support/Fixtures.h"
#include "support/Model3doBuilder.h"

#include <gtest/gtest.h>

namespace {

TEST(TreeItems, DocumentListsSectionsTablesRootsAndHandles) {
    RecordingHost host;
    TempDir dir;
    PrimBuilder prim(0);
    // Lands at offset 4, after the word that holds the root's offset. With its code, a count and
    // two entries it takes 16 bytes, so the group that follows starts at 20, shown as [14] in hex,
    // and its 12 bytes end the data at 32.
    std::int32_t ten = prim.Add(0x10, Bytes().i32(2).i32(5).i32(-7));
    prim.SetRoot(prim.Add(4, Bytes().i32(1).i32(ten)));
    std::string path = dir / "obj.3do";
    WriteFile(path, Make3do(0, {{"SZYX", XyzsData({{0, 1, 2, 3}})},
                                {"NALP", XyzsData({{0, 0, 1, -2}, {1, 0, 0, 0}, {0, 1, 0, 0}})},
                                {"NRTS", StrnData({"root"})},
                                {"MIRP", prim.Data()},
                                {"DNAH", Bytes().i32(0).i32(ten).data()}}));
    // Declared outside the inner block so that it outlives the document, whose destructor must
    // still reach it to take its items out.
    MemoryTreePanel panel;
    {
        CMy3DOEditorDoc doc(panel);
        EXPECT_EQ(doc.OnOpenDocument(path), 1);
        std::ostringstream out;
        PrintTree(panel, out, true, true);
        // The offsets follow from the input: each chunk has 12 bytes between the end of one
        // chunk's data and the start of the next. SZYX starts at 0x18, and 24 + 16 + 12 = 52 =
        // 0x34. The strings take 6 bytes and are padded to 8, so MIRP starts at 112 + 8 + 12 = 132
        // = 0x84. The flavor 16 node shows up under the root and under the handle, but once in the
        // repository.
        EXPECT_EQ(out.str(), "0|All Objects\n"
                             "  0|3DO File " +
                                 path +
                                 "\n"
                                 "    1|SZYX \"XYZS\" Length=16 Offset=0x18\n"
                                 "      9|[0] (1.0000,2.0000,3.0000)unk=0\n"
                                 "    1|NALP \"PLAN\" Length=48 Offset=0x34\n"
                                 "      6|Val[0]: 0.000000 0.000000 1.000000 -2.000000\n"
                                 "      6|Val[1]: 1.000000 0.000000 0.000000 0.000000\n"
                                 "      6|Val[2]: 0.000000 1.000000 0.000000 0.000000\n"
                                 "    1|NRTS \"STRN\" Length=6 Offset=0x70\n"
                                 "      4|(0) File: root\n"
                                 "    1|MIRP \"PRIM\" Length=32 Offset=0x84\n"
                                 "      1|3DO Tree Root 20\n"
                                 "        1|[14] Flavor=4 Children=1\n"
                                 "          1|[4] Flavor=16 Number of Entries=2 \n"
                                 "            1|[0]=5\n"
                                 "            1|[1]=-7\n"
                                 "      1|root Tree Root 4\n"
                                 "        1|[4] Flavor=16 Number of Entries=2 \n"
                                 "          1|[0]=5\n"
                                 "          1|[1]=-7\n"
                                 "    1|DNAH \"HAND\" Length=8 Offset=0xb0\n"
                                 "      6|Val[0]: String_offset=0(root) Offset=4\n"
                                 "    1|Node Repository\n"
                                 "      1|[14] Flavor=4 Children=1\n"
                                 "      1|[4] Flavor=16 Number of Entries=2 \n");
    }
    // The document that opened the file removes its items.
    EXPECT_EQ(panel.GetChildItem(panel.GetRootItem()), kNoItem);
}

} // namespace

namespace {

std::string Appended(Node& node) {
    TextBuilder out;
    node.AppendDescription(out);
    return out.Take();
}

// The tree's lines are appended in place; each must be the text Describe gives, also for a
// class that describes itself differently from the class it is built on.
TEST(TreeItems, EveryNodeAppendsTheTextItDescribes) {
    RecordingHost host;
    int made = 0;
    // These two codes lie far above the range of the loop, so they are listed by hand.
    std::vector<std::uint32_t> codes{0x80000001u, 0x80000002u};
    for (std::uint32_t code = 0; code <= 0x1000; ++code)
        if (code != 5) // made from a stream only: the samples below have them
            codes.push_back(code);
    for (std::uint32_t code : codes) {
        std::unique_ptr<Node> node;
        // The factory turns a code down in two ways, by throwing or by returning null; both are
        // skipped here.
        try {
            node.reset(CreateNode(static_cast<std::int32_t>(code), 0, nullptr, nullptr));
        } catch (const C3doErrorException&) {
            continue;
        }
        if (!node)
            continue;
        SCOPED_TRACE(code);
        ++made;
        // Checked before and after InitNew, because the text must agree for bare members as well
        // as for the values a new node gets.
        EXPECT_EQ(Appended(*node), node->Describe());
        node->InitNew();
        EXPECT_EQ(Appended(*node), node->Describe());
    }
    // Keeps the loop from passing with nothing tested, should the factory begin to refuse most
    // codes.
    EXPECT_GE(made, 30);
    for (const auto& bytes : {Sample3do(0), Sample3do(1), SampleHeaderless3do()}) {
        auto file = Read3do(bytes);
        ASSERT_GT(file->m_Repository.Count(), 0u);
        // The repository can hold null entries, hence the test before use.
        for (Node* node : file->m_Repository.InReadOrder()) {
            if (!node)
                continue;
            EXPECT_EQ(Appended(*node), node->Describe()) << node->m_Flavor;
        }
    }
}

} // namespace
