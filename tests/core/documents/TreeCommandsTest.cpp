#include "../model3do/Model3doTestUtil.h"

#include "documents/AliasEdit.h"
#include "documents/Commands.h"
#include "documents/Document3do.h"
#include "documents/FileItems.h"
#include "documents/Commands.h"
#include "documents/NewNode.h"
#include "documents/ObjectTreeCommands.h"
#include "documents/PointEdits.h"
#include "foundations/MemoryTreePanel.h"
#include "images/ImageFile.h"
#include "model3do/NodeFactory.h"
#include "model3do/NodeStatistics.h"
#include "model3do/Polygons.h"

#include "support/Fixtures.h"
#include "support/TreeSearch.h"
#include "support/Model3doBuilder.h"

#include <gtest/gtest.h>

namespace {

// Member order matters, because members are built from top to bottom and destroyed in reverse. The
// last-read record precedes the host that takes its address, and the panel precedes the document
// and the commands that hold on to it, so the panel outlives both.
struct Opened {
    LastTreeRead last;
    ScopedHost keep{HostServices{.lastTreeRead = &last}};
    RecordingHost host;
    ScopedEditors editors;
    RecordingDialogs dialogs;
    TempDir dir;
    MemoryTreePanel panel;
    CMy3DOEditorDoc doc{panel};
    CObjectTreeCommands commands{panel};
    // A plain pointer copied from the document after opening. It owns nothing and does not follow
    // if the document's m_3do changes later.
    C3do* file = nullptr;

    Opened() {
        WriteFile(dir / "obj.3do", Sample3do(0));
        doc.OnOpenDocument(dir / "obj.3do");
        file = doc.m_3do;
    }
    // The index is not checked here, so it must name an existing slot: the sample's root has three
    // children, 0 to 2. The slot is read on every call, so after an edit it gives the new
    // occupant.
    Node* RootChild(int i) { return file->m_Root->m_Children[static_cast<std::size_t>(i)]; }
    // Searches from the panel's root each time. A node shared by several parents can have several
    // items and this returns just one, so a test that cares about the place must walk down from a
    // known parent item.
    TreeItem ItemOf(Observer* object) { return FindObject(panel, panel.GetRootItem(), object); }
};

TEST(TreeCommands, RemoveAsksThenEmptiesTheSlotAndUndoPutsTheSubTreeBack) {
    Opened o;
    Node* seven = o.RootChild(1);
    // The host answers no to the removal question first: the command must return null and leave
    // the slot alone.
    o.host.removeNode = false;
    EXPECT_EQ(o.commands.RemoveNode(o.ItemOf(seven)), nullptr);
    EXPECT_EQ(o.RootChild(1), seven);
    o.host.removeNode = true;
    auto edit = o.commands.RemoveNode(o.ItemOf(seven));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(o.host.questions.back(), "I'm removing a tree Node OK?");
    // The slot is filled with an empty node and not closed up, so the siblings after it keep their
    // indexes.
    EXPECT_EQ(o.RootChild(1)->Describe(), "Empty Node -1");
    EXPECT_EQ(o.file->m_Modified, 1);
    EXPECT_TRUE(o.doc.Undo());
    EXPECT_EQ(Write3do(*o.file), Sample3do(0));
    // The modified mark is not sticky: undoing the single step takes it from 1 back to 0, which
    // says the file matches what was opened.
    EXPECT_EQ(o.file->m_Modified, 0);
}

TEST(TreeCommands, CutThenPasteMovesTheNodeAndPasteBeforeCutDoesNothing) {
    Opened o;
    Node* six = o.RootChild(0);
    Node* seven = o.RootChild(1);
    // The target item is valid here; the null comes from there being nothing to paste yet.
    EXPECT_EQ(o.commands.PasteNode(o.ItemOf(six)), nullptr);
    auto cut = o.commands.CutNode(o.ItemOf(seven));
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(o.commands.m_CutNode, seven);
    auto paste = o.commands.PasteNode(o.ItemOf(six));
    ASSERT_NE(paste, nullptr);
    // After a cut, the paste puts the very same node object into the target's slot, replacing what
    // was there. Compare the copy test, where the pointer must differ.
    EXPECT_EQ(o.RootChild(0), seven);
    EXPECT_EQ(o.commands.m_CutNode, seven);
    // The pasted node is shown: every item above it is open.
    const TreeItem shown = o.ItemOf(seven);
    ASSERT_NE(shown, kNoItem);
    // Climbs from the parent to the top and stops when there is no further parent. The pasted item
    // itself may stay closed; only its ancestors have to be open for it to be visible.
    for (TreeItem p = o.panel.GetParentItem(shown); p; p = o.panel.GetParentItem(p))
        EXPECT_TRUE(o.panel.IsExpanded(p));
    // Two steps are undone in reverse: first the paste gives slot 0 its old node back, then the
    // cut refills slot 1.
    EXPECT_TRUE(o.doc.Undo());
    EXPECT_TRUE(o.doc.Undo());
    EXPECT_EQ(Write3do(*o.file), Sample3do(0));
}

// A cut undone leaves the node in the clipboard; pasting it onto one of its own children puts
// a copy there, never the node under itself.
TEST(TreeCommands, PasteInsideTheCutNodePutsACopy) {
    Opened o;
    Node* seven = o.RootChild(1);
    ASSERT_GT(seven->ChildCount(), 0);
    ASSERT_NE(o.commands.CutNode(o.ItemOf(seven)), nullptr);
    // From here the node is both in the tree and in the clipboard. Putting the same object below
    // itself would close a loop, and any walk down the tree would never end.
    ASSERT_TRUE(o.doc.Undo());
    ASSERT_EQ(o.RootChild(1), seven);
    Node* inner = seven->m_Children[0];
    RebuildFileItems(*o.file, o.panel); // as the editor does after an undo
    // The child's item under the cut node's own item (the child is shared elsewhere too).
    TreeItem sevenItem = o.ItemOf(seven);
    ASSERT_NE(sevenItem, kNoItem);
    // Children are listed on demand, so the item has to be told it is expanding before it has a
    // child item to ask for.
    TreeItemExpanding(o.panel, sevenItem);
    TreeItem innerItem = o.panel.GetChildItem(sevenItem);
    ASSERT_EQ(o.panel.GetItemObject(innerItem), inner);
    ASSERT_NE(o.commands.PasteNode(innerItem), nullptr);
    Node* pasted = seven->m_Children[0];
    // The slot must have changed hands, but to neither the clipboard node itself nor the old
    // child, which leaves a new node.
    EXPECT_NE(pasted, seven);
    EXPECT_NE(pasted, inner);
    // The file still writes and reads back to the same tree.
    auto reread = Read3do(Write3do(*o.file));
    // Positions are taken out of both dumps because a tree that was edited in memory and one that
    // was read back need not agree on them; everything else must.
    EXPECT_EQ(WithoutPositions(Dump(*reread)), WithoutPositions(Dump(*o.file)));
}

TEST(TreeCommands, CopyNodePastesARealCopyEachTime) {
    Opened o;
    Node* seven = o.RootChild(1);
    o.commands.CopyNode(o.ItemOf(seven));
    EXPECT_TRUE(o.host.messages.empty());
    auto first = o.commands.PasteNode(o.ItemOf(o.RootChild(0)));
    ASSERT_NE(first, nullptr);
    Node* copy = o.RootChild(0);
    EXPECT_NE(copy, seven);
    // Pointers differ by design, so sameness is judged by dumping both subtrees as text.
    std::ostringstream a, b;
    copy->DumpTree(a);
    seven->DumpTree(b);
    EXPECT_EQ(WithoutPositions(a.str()), WithoutPositions(b.str()));
    // The clipboard survives the first paste. The second paste must make another node, since
    // reusing the first copy would leave two slots sharing one object and an edit in one would
    // show in the other.
    auto second = o.commands.PasteNode(o.ItemOf(o.RootChild(2)));
    ASSERT_NE(second, nullptr);
    EXPECT_NE(o.RootChild(2), copy);
    auto reread = Read3do(Write3do(*o.file));
    EXPECT_EQ(WithoutPositions(Dump(*reread)), WithoutPositions(Dump(*o.file)));
}

TEST(TreeCommands, ReplaceBuildsTheChosenFlavorWithFourVertices) {
    for (std::int32_t code : {0x81D, 0x81E, 0x81F, 0x820, 0x821}) {
        SCOPED_TRACE(code);
        // Each code gets a freshly opened sample, so slot 0 holds the original node every time and
        // no earlier replacement leaks in.
        Opened o;
        std::vector<ListChoice> shown;
        // Keeps the offered lines for the check below and answers with the code under test.
        o.editors.choose = [&](const std::vector<ListChoice>& lines) {
            shown = lines;
            return std::optional<std::int32_t>(code);
        };
        auto edit = o.commands.ReplaceNode(o.ItemOf(o.RootChild(0)));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(shown.size(), 34u);
        auto* polygon = dynamic_cast<NodePolygon*>(o.RootChild(0));
        ASSERT_NE(polygon, nullptr);
        ASSERT_EQ(polygon->m_VertexCount, 4);
        // The new polygon is given vertices 0, 1, 2 and 3. The sample has exactly those four
        // points, so the indexes are valid at once.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(polygon->Vertices()[i], i);
        // Not every polygon carries texture coordinates; U is null for those that have none, so it
        // is tested before indexing.
        if (polygon->U()) {
            EXPECT_EQ(polygon->U()[2], 1);
            EXPECT_EQ(polygon->V()[1], 1);
            EXPECT_EQ(polygon->V()[3], 0);
        }
        // The parent link has to be set along with the slot, since code that walks upward relies
        // on it.
        EXPECT_EQ(polygon->m_Parent, o.file->m_Root);
        auto reread = Read3do(Write3do(*o.file));
        EXPECT_EQ(reread->m_Root->m_Children[0]->m_Flavor, code);
    }
}

TEST(TreeCommands, NewNodeCancelledOrUnknownChangesNothing) {
    Opened o;
    Node* six = o.RootChild(0);
    // With no chooser set the selection counts as cancelled, and null comes back.
    EXPECT_EQ(o.commands.ReplaceNode(o.ItemOf(six)), nullptr);
    o.editors.choose = [](const std::vector<ListChoice>&) {
        return std::optional<std::int32_t>(0x511);
    };
    EXPECT_EQ(o.commands.ReplaceNode(o.ItemOf(six)), nullptr);
    // The message shows the code in hexadecimal and then in decimal: 0x511 is 5 * 256 + 17 = 1297.
    EXPECT_EQ(o.host.messages.back(), "Unknown Command 0 511 (Dec=1297)");
    EXPECT_EQ(o.RootChild(0), six);
    EXPECT_EQ(Write3do(*o.file), Sample3do(0));
}

TEST(TreeCommands, InsertChildAsksForTheCountOrRefusesAFullNode) {
    Opened o;
    // This node has no room for another child, so the command explains itself in a message and
    // asks nothing; the later check for exactly one dialog depends on that.
    o.commands.InsertChildNode(o.ItemOf(o.RootChild(0)));
    EXPECT_EQ(
        o.host.messages.back(),
        "You Cannot Insert a Child to this object\nit is fully populated use replace instead");
    o.editors.choose = [](const std::vector<ListChoice>&) {
        return std::optional<std::int32_t>(4);
    };
    // Answers are queued before the command runs. The dialog offers "1" and the queued "3"
    // overrides it, so the node made below must have three children.
    o.dialogs.Ok({"3"});
    auto edit = o.commands.InsertChildNode(o.ItemOf(o.file->m_Root));
    ASSERT_NE(edit, nullptr);
    ASSERT_EQ(o.dialogs.shown.size(), 1u);
    EXPECT_EQ(o.dialogs.shown[0].labels, std::vector<std::string>{"Children"});
    EXPECT_EQ(o.dialogs.shown[0].description, "Select the number of child objects you require");
    EXPECT_EQ(o.dialogs.shown[0].texts, std::vector<std::string>{"1"});
    // The new node is appended, so the root grows from three to four and the node sits at index 3.
    ASSERT_EQ(o.file->m_Root->ChildCount(), 4);
    Node* made = o.RootChild(3);
    EXPECT_EQ(made->ChildCount(), 3);
    EXPECT_TRUE(o.doc.Undo());
    // Undo takes the added slot away altogether; an empty node left in it would still count as a
    // fourth child.
    EXPECT_EQ(o.file->m_Root->ChildCount(), 3);
    EXPECT_EQ(Write3do(*o.file), Sample3do(0));
}

TEST(TreeCommands, InsertPointPlaneAndStringAddRecordsThroughTheirEditors) {
    Opened o;
    TreeItem node = o.ItemOf(o.RootChild(0));
    o.dialogs.Ok({"1", "2", "3"});
    auto point = o.commands.InsertPoint(node);
    ASSERT_NE(point, nullptr);
    ASSERT_EQ(o.dialogs.shown.size(), 1u);
    // Indexes start at 0 and the sample has four points, so the new one is number 4.
    EXPECT_EQ(o.file->m_Points.back()->m_Index, 4);
    EXPECT_EQ(o.file->m_Points.back()->m_Y, 2);
    // Cancelled (or Escape), no plane and no step; confirmed, the editor's values.
    const int planes = o.file->m_PlaneCount;
    const std::uint64_t revision = o.doc.Revision();
    // No plane editor is set at this point, which counts as cancelling. The unchanged revision
    // proves that no empty step was recorded.
    EXPECT_EQ(o.commands.InsertPlane(o.ItemOf(o.RootChild(0))), nullptr);
    EXPECT_EQ(o.file->m_PlaneCount, planes);
    EXPECT_EQ(o.doc.Revision(), revision);
    // The editor changes the values in place and confirms by returning true. Only element 1 is
    // touched.
    o.editors.plane = [](std::array<double, 4>& v) {
        v[1] = 0.5;
        return true;
    };
    EXPECT_NE(o.commands.InsertPlane(o.ItemOf(o.RootChild(0))), nullptr);
    EXPECT_EQ(o.file->m_PlaneCount, planes + 1);
    EXPECT_EQ(o.file->m_Planes.back()->m_Values[1].m_Value, 0.5);
    o.editors.imageName = [](const std::string& current) {
        // Adding to the offered name shows what was offered: "unknown" plus "2" gives the
        // "unknown2" expected below.
        return std::optional<std::string>(current + "2");
    };
    EXPECT_NE(o.commands.InsertString(o.ItemOf(o.RootChild(0))), nullptr);
    EXPECT_EQ(o.file->GetStringAt(9), "unknown2");
    // The string, the plane, the point's values, the point.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(o.doc.Undo());
    // A fifth undo must fail. Inserting the point took two steps, the plane and the string one
    // each, and the cancelled plane none.
    EXPECT_FALSE(o.doc.Undo());
    EXPECT_EQ(Write3do(*o.file), Sample3do(0));
}

TEST(TreeCommands, ExploreOfTableRecordsComesBackAsEdits) {
    Opened o;
    o.dialogs.Ok({"9", "0", "-1"});
    o.editors.plane = [](std::array<double, 4>& v) {
        v[3] = 8;
        return true;
    };
    // Sets the string offset to 0 and leaves the second value as it was given.
    o.editors.handle = [](std::int32_t& s, std::int32_t&) {
        s = 0;
        return true;
    };
    auto p = o.commands.Explore(o.ItemOf(o.file->m_Points[1].get()));
    auto n = o.commands.Explore(o.ItemOf(o.file->m_Normals[0].get()));
    auto h = o.commands.Explore(o.ItemOf(o.file->m_Handles[0].get()));
    // The points editor keeps its own edit in the document's history.
    EXPECT_EQ(p, nullptr);
    // Unlike the point, the normal and the handle hand their edits back to the caller, so both
    // results must be non-null.
    ASSERT_TRUE(n && h);
    EXPECT_EQ(o.file->m_Points[1]->m_X, 9);
    EXPECT_EQ(o.file->m_Normals[0]->m_Values[3].m_Value, 8);
    EXPECT_EQ(o.file->m_Handles[0]->StringOffset(), 0);
    // One change each for the point, the normal and the handle makes at least three; the three
    // undos below take them back.
    EXPECT_GE(o.doc.Revision(), 3u);
    EXPECT_TRUE(o.doc.Undo());
    EXPECT_TRUE(o.doc.Undo());
    EXPECT_TRUE(o.doc.Undo());
    EXPECT_EQ(Write3do(*o.file), Sample3do(0));
    EXPECT_EQ(o.commands.Explore(o.ItemOf(o.file->m_Points[1].get())), nullptr);
}

TEST(TreeCommands, TopSelectionOutputAndStats) {
    Opened o;
    std::vector<Change> changes;
    // Collects the announcements, so that choosing the top node and selecting a point can each be
    // shown to make one.
    o.doc.Changed().Subscribe([&](const Change& c) { changes.push_back(c); });
    o.commands.SetTopOfDrawingTree(o.ItemOf(o.RootChild(1)));
    EXPECT_EQ(o.file->m_TopNode, o.RootChild(1));
    o.commands.SelectPoint(o.ItemOf(o.file->m_Points[2].get()));
    EXPECT_EQ(o.file->m_SelectedPoint, o.file->m_Points[2].get());
    EXPECT_EQ(changes.size(), 2u);
    // Both choices are announced to listeners but are not part of the file's content, so they must
    // not mark it as modified.
    EXPECT_EQ(o.file->m_Modified, 0);

    o.commands.OutputTree(o.ItemOf(o.RootChild(0)), o.dir / "tree.txt");
    // Output is refused for a node's item; the same call on the file's own item succeeds and
    // writes exactly the dump.
    EXPECT_EQ(o.host.messages.back(), "Cannot Output Tree");
    o.commands.OutputTree(o.file->m_TreeItem, o.dir / "tree.txt");
    auto text = ReadFileBytes(o.dir / "tree.txt");
    EXPECT_EQ(std::string(text.begin(), text.end()), Dump(*o.file));

    // Clears what earlier commands logged, so the text found below can only come from the
    // statistics.
    o.host.log.str("");
    o.commands.View3doStats();
    EXPECT_NE(o.host.log.str().find("Code 4 1\n"), std::string::npos);
}

TEST(TreeCommands, PopupMenuByKind) {
    RecordingHost host;
    C3do file;
    Point3D point(&file, 0);
    CPlanes plane;
    struct Row {
        Observer* object;
        TreeMenu menu;
    } rows[] = {{nullptr, TreeMenu::Tree},
                {&point, TreeMenu::Tree},
                {&plane, TreeMenu::Tree},
                {&file, TreeMenu::File3do}};
    // The general tree menu is the fallback: no object at all gets it, as do table records, while
    // the file itself has a menu of its own.
    for (const Row& r : rows)
        EXPECT_EQ(TreeMenuFor(r.object), r.menu);
    Observer image(KIND_IMAGE), mip(KIND_MIP), trk(KIND_TRK), ini(KIND_INI);
    EXPECT_EQ(TreeMenuFor(&image), TreeMenu::StringEntry);
    EXPECT_EQ(TreeMenuFor(&mip), TreeMenu::File);
    EXPECT_EQ(TreeMenuFor(&trk), TreeMenu::File);
    // A kind can be known and still have no special menu, in which case it gets the general one.
    EXPECT_EQ(TreeMenuFor(&ini), TreeMenu::Tree);
}

// A file whose listing fails at once, to show how a rebuild copes with an error thrown halfway.
class FailingFile : public C3do {
public:
    void AddToTree(TreeItem, ITreePanel&) override { throw C3doErrorException("broken tree"); }
};

TEST(TreeCommands, RebuildShowsTheTreeErrorAndGoesOn) {
    RecordingHost host;
    MemoryTreePanel panel;
    FailingFile file;
    file.m_Name = "a.3do";
    RebuildFileItems(file, panel);
    EXPECT_EQ(host.messages, std::vector<std::string>{"broken tree"});
    // The file's own item is made and labelled apart from the listing that threw, so it is still
    // there, with the name "a.3do" after the fixed prefix, and still leads back to the file.
    EXPECT_EQ(panel.GetItemText(file.m_TreeItem), "3DO File a.3do");
    EXPECT_EQ(panel.GetItemObject(file.m_TreeItem), &file);
}

} // namespace

namespace {

// Which commands act on which item: the menus enable exactly these.
TEST(TreeCommands, CommandsApplyToTheKindsTheyActOn) {
    Opened o;
    Node* seven = o.RootChild(1);
    TreeItem node = o.ItemOf(seven);
    TreeItem file = o.ItemOf(o.file);
    TreeItem point = o.ItemOf(o.file->m_Points[0].get());
    ASSERT_TRUE(node && file && point);
    // One row per command, with the expected answer for a node, the file, a point and no item at
    // all. Only the statistics apply with no item, since that command takes none.
    struct Row {
        int command;
        bool onNode, onFile, onPoint, onNothing;
    } rows[] = {
        {cmd::Explore, true, true, true, false},
        {cmd::SetTopOfDrawingTree, true, false, false, false},
        {cmd::RemoveNode, true, false, false, false},
        {cmd::ReplaceNode, true, false, false, false},
        {cmd::InsertChildNode, true, false, false, false},
        {cmd::PasteNode, false, false, false, false}, // nothing cut yet
        {cmd::SelectPoint, false, false, true, false},
        {cmd::SaveSelectedFileAs, false, true, false, false},
        {cmd::OutputTree, true, true, true, false},
        {cmd::View3doStats, true, true, true, true},
        {cmd::Rename, false, false, false, false},
        {cmd::Open, false, false, false, false}, // not a tree command
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.command);
        EXPECT_EQ(o.commands.Applies(r.command, node), r.onNode);
        EXPECT_EQ(o.commands.Applies(r.command, file), r.onFile);
        EXPECT_EQ(o.commands.Applies(r.command, point), r.onPoint);
        EXPECT_EQ(o.commands.Applies(r.command, kNoItem), r.onNothing);
    }
    // Copying fills the same clipboard as cutting, so paste becomes available although nothing was
    // cut.
    o.commands.CopyNode(node);
    EXPECT_TRUE(o.commands.Applies(cmd::PasteNode, node));
    // The file closing takes the copy with it: nothing is left to paste.
    o.commands.Forget(*o.file);
    EXPECT_EQ(o.commands.m_CutNode, nullptr);
    EXPECT_FALSE(o.commands.Applies(cmd::PasteNode, node));
    // PasteNode checks the clipboard itself and does not rely on the caller having asked Applies
    // first.
    EXPECT_EQ(o.commands.PasteNode(node), nullptr);
}

TEST(TreeCommands, EverySubMenuStartsWithExplore) {
    for (TreeMenu menu : {TreeMenu::Tree, TreeMenu::File, TreeMenu::File3do, TreeMenu::StringEntry}) {
        const std::vector<int>& ids = TreeMenuCommands(menu);
        ASSERT_FALSE(ids.empty());
        EXPECT_EQ(ids.front(), cmd::Explore);
        // An id of 0 is a menu entry with no command behind it. One may stand between commands but
        // must not close the menu.
        EXPECT_NE(ids.back(), 0);
    }
    EXPECT_STREQ(TreeMenuName(TreeMenu::File3do), "3do Menu");
    // The string entry menu shares this title with its own, shorter list of commands.
    EXPECT_STREQ(TreeMenuName(TreeMenu::StringEntry), "Tree Menu");
}

} // namespace

TEST(TreeCommands, EditAndRenameThroughTheirDialogsAreOneStepEach) {
    Opened o;
    TreeItem node = o.ItemOf(o.RootChild(0));
    o.dialogs.Cancel();
    EXPECT_FALSE(o.commands.Edit(node));
    ASSERT_EQ(o.dialogs.shown.size(), 1u);
    EXPECT_EQ(o.doc.NextUndo(), nullptr);
    // Reuses the texts the cancelled dialog showed, so every field but the first goes back as it
    // was.
    std::vector<std::string> texts = o.dialogs.shown.back().texts;
    ASSERT_FALSE(texts.empty());
    // Picks a value certain to differ from the current one: "1" becomes "0", and anything else
    // becomes "1". Otherwise the edit might change nothing and leave no step to undo.
    texts[0] = texts[0] == "1" ? "0" : "1";
    o.dialogs.Ok(texts);
    // Runs the edit by its command number this time, to cover the way from number to command as
    // well as the direct call.
    EXPECT_TRUE(o.commands.Run(32834, o.ItemOf(o.RootChild(0))));
    ASSERT_NE(o.doc.NextUndo(), nullptr);
    EXPECT_NE(Write3do(*o.file), Sample3do(0));

    CImageFile* entry = o.file->m_Strings.GetAtAs<CImageFile>(0);
    ASSERT_NE(entry, nullptr);
    o.editors.imageName = [](const std::string& current) {
        return std::optional<std::string>(current == "x" ? "" : "renamed");
    };
    // 32828 is the rename command. The entry's name is not "x", so the editor answers "renamed".
    EXPECT_TRUE(o.commands.Run(32828, o.ItemOf(entry)));
    EXPECT_EQ(entry->m_Name, "renamed");
    // A rename on anything else does nothing.
    EXPECT_EQ(o.commands.Rename(o.ItemOf(o.RootChild(0))), nullptr);
    // 32820 is Explore. On this node it reports false, and the undo count below confirms it
    // recorded nothing.
    EXPECT_FALSE(o.commands.Run(32820, node));
    EXPECT_TRUE(o.doc.Undo());
    EXPECT_TRUE(o.doc.Undo());
    // Exactly two steps exist, the edit and the rename; the cancelled edit and the refused rename
    // added none.
    EXPECT_FALSE(o.doc.Undo());
    EXPECT_EQ(Write3do(*o.file), Sample3do(0));
}

TEST(TreeCommands, EveryCommandOfTheMenusIsInTheTable) {
    for (TreeMenu menu : {TreeMenu::Tree, TreeMenu::File, TreeMenu::File3do, TreeMenu::StringEntry}) {
        ASSERT_FALSE(TreeMenuCommands(menu).empty());
        EXPECT_EQ(TreeMenuCommands(menu).front(), 32820);
        // Zero entries are skipped; every other id must be found in the command table, or the menu
        // would offer something that cannot be run.
        for (int id : TreeMenuCommands(menu))
            EXPECT_TRUE(id == 0 || FindCommand(id)) << id;
    }
    EXPECT_EQ(TreeMenuCommands(TreeMenu::StringEntry), (std::vector<int>{32820, 32828}));
}

TEST(TreeCommands, MovedOrRenamedPointUpdatesItsOwnItemOnly) {
    Opened o;
    // Passes each change on to the commands, as nothing else here refreshes the panel. Without
    // this the rows would keep their old text.
    o.doc.Changed().Subscribe([&o](const Change& c) { o.commands.Refresh(c); });
    Point3D& point = *o.file->m_Points[1];
    const TreeItem item = o.ItemOf(&point);
    ASSERT_NE(item, kNoItem);
    const std::string opened = o.panel.GetItemText(item);
    EXPECT_EQ(opened, point.TreeText());
    // The count is the proof against a hidden rebuild: it must be the same after the move and the
    // alias.
    const std::size_t items = o.panel.ItemCount();

    // The edit takes the old position along with the new one, so undo has something to put back.
    // Coordinates are shown with four decimals, so 2.5 appears as 2.5000.
    o.doc.Do(std::make_unique<CPointMoveEdit>("Move Point", point, PositionOf(point),
                                              PointXyz{2.5, -1, 4}));
    EXPECT_EQ(o.panel.GetItemText(item), "[1] (2.5000,-1.0000,4.0000)unk=2");
    // The alias is given by point index, not by point, and is appended to the row's text after a
    // space.
    o.doc.Do(std::make_unique<CPointAliasEdit>(*o.file, 1, "gate"));
    EXPECT_EQ(o.panel.GetItemText(item), "[1] (2.5000,-1.0000,4.0000)unk=2 gate");
    // The same item, nothing rebuilt.
    EXPECT_EQ(o.panel.ItemCount(), items);
    EXPECT_EQ(o.panel.GetItemObject(item), &point);
    ASSERT_TRUE(o.doc.Undo());
    ASSERT_TRUE(o.doc.Undo());
    EXPECT_EQ(o.panel.GetItemText(item), opened);

    // Once its item is gone a move touches no other item.
    o.panel.DeleteItem(o.panel.GetParentItem(item));
    const std::size_t left = o.panel.ItemCount();
    o.doc.Do(std::make_unique<CPointMoveEdit>("Move Point", point, PositionOf(point),
                                              PointXyz{1, 1, 1}));
    EXPECT_EQ(o.panel.ItemCount(), left);
    // Asking for the text of a deleted item gives an empty string.
    EXPECT_EQ(o.panel.GetItemText(item), "");
}

// The document's New Plane and New Normal add a record only when its editor is confirmed; New
// String appends "unknown" (or the name chosen) as one step.
TEST(TreeCommands, DocumentInsertsAddOnlyWhatTheirEditorsConfirm) {
    Opened o;
    const int planes = o.file->m_PlaneCount, normals = o.file->m_NormalCount;
    EXPECT_EQ(o.doc.OnAddPlane(), nullptr);
    EXPECT_EQ(o.doc.OnAddNormal(), nullptr);
    EXPECT_EQ(o.file->m_PlaneCount, planes);
    EXPECT_EQ(o.file->m_NormalCount, normals);
    EXPECT_EQ(o.doc.NextUndo(), nullptr);
    // The same editor serves planes and normals, so both new records get 2 as their first value.
    o.editors.plane = [](std::array<double, 4>& v) {
        v[0] = 2;
        return true;
    };
    EXPECT_NE(o.doc.OnAddPlane(), nullptr);
    EXPECT_NE(o.doc.OnAddNormal(), nullptr);
    EXPECT_EQ(o.file->m_Planes.back()->m_Values[0].m_Value, 2);
    EXPECT_EQ(o.file->m_Normals.back()->m_Values[0].m_Value, 2);
    const int strings = o.file->StringCount();
    // No name editor is set, yet a string is still added: here a missing answer means the default
    // name, not a cancel.
    EXPECT_NE(o.doc.OnAddString(), nullptr);
    ASSERT_EQ(o.file->StringCount(), strings + 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(o.doc.Undo());
    // Three steps for the plane, the normal and the string; the two cancelled inserts left none.
    EXPECT_FALSE(o.doc.Undo());
    EXPECT_EQ(Write3do(*o.file), Sample3do(0));
}

// A node's change, as its editor's edit or its undo announces it, shows in its line, and
// what was open stays open.
TEST(TreeCommands, ANodesChangeShowsInItsLine) {
    Opened o;
    Node* node = o.RootChild(0);
    TreeItem item = o.ItemOf(node);
    ASSERT_NE(item, kNoItem);
    for (TreeItem up = o.panel.GetParentItem(item); up; up = o.panel.GetParentItem(up))
        o.panel.Expand(up); // opened down to it, as the user did to see it
    const std::string before = o.panel.GetItemText(item);
    // Changes the field directly, bypassing the document, so no announcement is made and Refresh
    // has to be called by hand.
    node->m_Offset += 0x100;
    o.commands.Refresh({ChangeTarget::Node, ChangeKind::Changed, o.file, node, -1});
    // Refreshing may replace the row, so the handle is looked up again before its text is read.
    item = o.ItemOf(node);
    ASSERT_NE(item, kNoItem);
    EXPECT_NE(o.panel.GetItemText(item), before);
    EXPECT_TRUE(o.panel.IsExpanded(o.panel.GetParentItem(item)));
    node->m_Offset -= 0x100;
    o.commands.Refresh({ChangeTarget::Node, ChangeKind::Changed, o.file, node, -1});
    EXPECT_EQ(o.panel.GetItemText(o.ItemOf(node)), before);
}

// A picked point's row: found below the points table whether or not its rows are listed yet,
// by the point and not its place, and listing them changes nothing in the file.
TEST(TreeCommands, PointItemListsThePointsTableAndFindsThePointsRow) {
    Opened o;
    // The first lookup meets rows that may not be listed yet; the next two find them listed.
    // Asking for 1 twice shows that the answer does not depend on that.
    for (int index : {1, 0, 1}) {
        const TreeItem item = PointItem(*o.file, o.panel, index);
        ASSERT_NE(item, kNoItem) << index;
        EXPECT_EQ(o.panel.GetItemObject(item), o.file->m_Points[static_cast<std::size_t>(index)].get());
        EXPECT_EQ(o.panel.GetItemText(item), o.file->m_Points[static_cast<std::size_t>(index)]->TreeText());
    }
    EXPECT_FALSE(o.file->m_Modified);
    EXPECT_EQ(o.doc.NextUndo(), nullptr);
    const int count = static_cast<int>(o.file->m_Points.size());
    // Just below the range, the first index past the end, and well beyond it: each must give no
    // item instead of reading outside the points.
    for (int index : {-1, count, count + 5})
        EXPECT_EQ(PointItem(*o.file, o.panel, index), kNoItem) << index;

    // Listed again, the file's items are new ones: the new row is found, not the old handle.
    const TreeItem before = PointItem(*o.file, o.panel, 1);
    RebuildFileItems(*o.file, o.panel);
    const TreeItem after = PointItem(*o.file, o.panel, 1);
    ASSERT_NE(after, kNoItem);
    EXPECT_NE(after, before);
    EXPECT_EQ(o.panel.GetItemObject(after), o.file->m_Points[1].get());
    // A file whose item is gone has no rows to find.
    o.panel.DeleteItem(o.file->m_TreeItem);
    EXPECT_EQ(PointItem(*o.file, o.panel, 1), kNoItem);
}

// A picked polygon's row: the file's items opened down to it, in a file whose node rows were
// not listed yet, and again after the items were listed anew; none for another file's node.
TEST(TreeCommands, NodeItemOpensTheTreeDownToTheNodesRow) {
    Opened o;
    Node* seven = o.RootChild(1);
    ASSERT_GE(seven->ChildCount(), 2);
    Node* deep = seven->m_Children[1]->m_Children[0]; // the textured polygon under its selector
    ASSERT_NE(deep, nullptr);
    // The deepest node goes first, while nothing above it is listed. Then one of its ancestors is
    // asked for, and then the deep one again with its row already there.
    for (Node* node : {deep, seven, deep}) {
        const TreeItem item = NodeItem(*o.file, o.panel, *node);
        ASSERT_NE(item, kNoItem);
        EXPECT_EQ(o.panel.GetItemObject(item), node);
        for (TreeItem up = o.panel.GetParentItem(item); up; up = o.panel.GetParentItem(up))
            EXPECT_TRUE(o.panel.IsExpanded(up));
    }
    EXPECT_FALSE(o.file->m_Modified);
    const TreeItem before = NodeItem(*o.file, o.panel, *deep);
    RebuildFileItems(*o.file, o.panel);
    const TreeItem after = NodeItem(*o.file, o.panel, *deep);
    ASSERT_NE(after, kNoItem);
    EXPECT_NE(after, before);
    EXPECT_EQ(o.panel.GetItemObject(after), deep);

    Opened other;
    // The other file was opened from identical data, so only the identity of the node tells them
    // apart; a match by content would wrongly find a row.
    EXPECT_EQ(NodeItem(*o.file, o.panel, *other.RootChild(1)), kNoItem);
    o.panel.DeleteItem(o.file->m_TreeItem);
    EXPECT_EQ(NodeItem(*o.file, o.panel, *deep), kNoItem);
}

// A node its first parent shows as an empty slot (a listing cut short by repeats) is revealed
// where another parent lists it.
TEST(TreeCommands, NodeItemFindsANodeWhereAnotherParentListsIt) {
    Opened o;
    Node* seven = o.RootChild(1);
    Node* deep = seven->m_Children[1]->m_Children[0];
    ASSERT_NE(deep, nullptr);
    o.file->m_Root->AddChild(deep); // shared: also the root's last child
    // This must come before the counter is raised: it lists the root's children while slots are
    // still filled, so the shared node gets a real row there.
    const TreeItem sevenItem = NodeItem(*o.file, o.panel, *seven); // lists the root's children
    ASSERT_NE(sevenItem, kNoItem);
    // The value is widened before shifting because 1 << 60 does not fit an int. With the counter
    // this high, the selector's children, listed later, show as empty.
    o.file->m_ListedNodes = std::int64_t{1} << 60; // every later slot is listed empty
    const TreeItem item = NodeItem(*o.file, o.panel, *deep);
    ASSERT_NE(item, kNoItem);
    EXPECT_EQ(o.panel.GetItemObject(item), deep);
    // The row found hangs under the root, not under the node's first parent, which proves that the
    // search went on to the other place.
    EXPECT_EQ(o.panel.GetItemObject(o.panel.GetParentItem(item)), o.file->m_Root);
}

// Past the first batch of rows (held back until walked to) and in the integer table.
TEST(TreeCommands, PointItemReachesRowsOfLaterBatches) {
    for (const char* tag : {"SZYX", "PERP"}) {
        RecordingHost host;
        TempDir dir;
        MemoryTreePanel panel;
        CMy3DOEditorDoc doc{panel};
        std::vector<std::vector<float>> floats;
        std::vector<std::vector<std::int32_t>> ints;
        for (int i = 0; i < 9000; ++i) {
            // The second value is the record's own number, which makes every point different. Both
            // tables are built from the same numbers.
            floats.push_back({0, float(i), 0, 0});
            ints.push_back({0, i, 0, 0});
        }
        // The tag decides how the records are encoded, as floats or as integers; the data must
        // match it for the file to open.
        const bool isFloat = std::string(tag) == "SZYX";
        WriteFile(dir / "many.3do",
                  Make3do(0, {{tag, isFloat ? XyzsData(floats) : PrepData(ints)}}));
        ASSERT_TRUE(doc.OnOpenDocument(dir / "many.3do")) << tag;
        C3do& file = *doc.m_3do;
        ASSERT_EQ(file.m_Points.size(), 9000u) << tag;
        // Starts with the last of the 9000 rows, which can only be found by listing everything
        // before it. 4096 and 4095 lie on either side of a power of two, and 0 is the first row.
        for (int index : {8999, 4096, 4095, 0}) {
            const TreeItem item = PointItem(file, panel, index);
            EXPECT_EQ(panel.GetItemObject(item), file.m_Points[static_cast<std::size_t>(index)].get())
                << tag << " " << index;
        }
    }
}
