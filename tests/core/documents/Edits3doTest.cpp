/*
 * Runs the edits of the documents code against small 3do files built in memory. An edit is built
 * on a loaded file, applied and reverted through a CEditableDocument, and judged mainly by the
 * bytes Write3do gives, which are read back into a second file so that the checks see what a save
 * would hold. The remaining tests cover the modified mark, the Change notices, tables that start
 * out empty, and who owns and parents a node. Edits refer to objects inside their file, so the
 * file has to outlive them, and several edits are reverted in the opposite order of their Apply.
 */
#include "../model3do/Model3doTestUtil.h"

#include "documents/Edit.h"
#include "documents/FieldEdit.h"
#include "documents/NodeEdits.h"
#include "documents/TableEdits.h"
#include "images/ImageFile.h"
#include "model3do/Groups.h"
#include "model3do/NodeCopy.h"
#include "model3do/NodeFactory.h"
#include "model3do/Polygons.h"

#include "support/Fixtures.h"
#include "support/Model3doBuilder.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Bytes3do = std::vector<std::uint8_t>;

// One row of the table-driven test. make builds the edit on the loaded file and leaves applying it
// to the test. check gets two files read back from bytes, so it can't see state that lives only in
// the edited object.
struct EditCase {
    const char* name;
    std::function<std::unique_ptr<CEdit>(C3do&)> make;
    // What reading the bytes written after the edit must show.
    std::function<void(C3do& after, C3do& before)> check;
};

// The index is not range checked, so callers that expect a new child assert ChildCount first.
Node* RootChild(C3do& f, int i) {
    return f.m_Root->m_Children[static_cast<std::size_t>(i)];
}

// Builds the rows anew on each call. Their lambdas get the file as an argument and capture
// nothing, so one row serves every variant. A new row must change the written bytes, because the
// test expects the bytes after the edit to differ from those before.
std::vector<EditCase> Cases() {
    return {
        {"NodeField",
         [](C3do& f) {
             auto* six = dynamic_cast<NodeSix*>(RootChild(f, 0));
             return MakeNodeFieldEdit<NodeSix, std::int32_t>("Edit", &f, *six,
                                                             &NodeSix::m_PlaneIndex, 1);
         },
         [](C3do& a, C3do&) {
             EXPECT_EQ(dynamic_cast<NodeSix*>(RootChild(a, 0))->m_PlaneIndex, 1);
         }},
        {"RemoveNodeAndItsSubTree",
         [](C3do& f) {
             // Removal fills slot 1 with an empty node instead of shortening the list, so the
             // children behind it keep their indices.
             auto* empty = new EmptyNode(0, f.m_Root);
             AdoptNode(f, empty);
             return std::make_unique<CSetChildSlotEdit>("Remove Node", f, *f.m_Root, 1, empty);
         },
         [](C3do& a, C3do& b) {
             EXPECT_EQ(RootChild(a, 1)->Describe(), "Empty Node -1");
             // The shared polygon stays, under the other parent; the selector and its
             // textured polygon are gone.
             EXPECT_EQ(a.m_Repository.Count() + 3, b.m_Repository.Count()) << Dump(a);
             // The shared polygon is still the first child of root child 0 after a round trip
             // through the bytes. The count of three above is the node from slot 1 itself plus the
             // selector and the textured polygon.
             EXPECT_EQ(RootChild(a, 0)->m_Children[0]->m_Flavor, 0x81B);
         }},
        {"ReplaceNode",
         [](C3do& f) {
             Node* made = CreateNode(0x81F, 0, f.m_Root, nullptr);
             AdoptNode(f, made);
             made->InitNew();
             return std::make_unique<CSetChildSlotEdit>("Replace Node", f, *f.m_Root, 0, made);
         },
         [](C3do& a, C3do&) {
             auto* p = dynamic_cast<NodePolygon*>(RootChild(a, 0));
             ASSERT_NE(p, nullptr);
             // The four vertices a freshly initialised 0x81F node starts with must come back from
             // the file.
             EXPECT_EQ(p->m_VertexCount, 4);
         }},
        {"InsertChild",
         [](C3do& f) {
             Node* made = CreateNode(0x81B, 0, f.m_Root, nullptr);
             AdoptNode(f, made);
             made->InitNew();
             return std::make_unique<CAddChildEdit>("Insert Child Node", f, *f.m_Root, made);
         },
         [](C3do& a, C3do&) {
             // The sample root has three children, so the appended one makes four and sits at
             // index 3. The assert guards that index.
             ASSERT_EQ(a.m_Root->ChildCount(), 4);
             EXPECT_EQ(RootChild(a, 3)->m_Flavor, 0x81B);
         }},
        {"PasteCopyOfSubTree",
         [](C3do& f) {
             // The source is slot 1 and the target slot 0 of the same file, so the check can
             // compare original and copy side by side.
             Node* copy = CopySubTree(*RootChild(f, 1), f);
             return std::make_unique<CSetChildSlotEdit>("Paste Node", f, *f.m_Root, 0, copy);
         },
         [](C3do& a, C3do&) {
             std::ostringstream first, second;
             RootChild(a, 0)->DumpTree(first);
             RootChild(a, 1)->DumpTree(second);
             // The two subtrees lie at different places in the file, so the positions are stripped
             // before comparing.
             EXPECT_EQ(WithoutPositions(first.str()), WithoutPositions(second.str()));
             // Equal dumps would also come from one node referenced twice; distinct pointers show
             // that a real second subtree was written.
             EXPECT_NE(RootChild(a, 0), RootChild(a, 1));
         }},
        {"AddPoint",
         [](C3do& f) {
             auto p = std::make_unique<Point3D>(&f, 0);
             p->m_X = 2;
             return std::make_unique<CAddPointEdit>(f, std::move(p));
         },
         [](C3do& a, C3do& b) {
             ASSERT_EQ(a.m_PointCount, b.m_PointCount + 1);
             EXPECT_EQ(a.m_Points.back()->m_X, 2);
             // The point was built with index 0, yet it must read back with the old count as its
             // index, for example 4 when there were points 0 to 3.
             EXPECT_EQ(a.m_Points.back()->m_Index, b.m_PointCount);
         }},
        {"AddPlane",
         [](C3do& f) {
             auto p = std::make_unique<CPlanes>();
             p->m_Values[3].m_Value = 5;
             return MakeAddPlaneEdit(f, std::move(p));
         },
         [](C3do& a, C3do& b) {
             ASSERT_EQ(a.m_PlaneCount, b.m_PlaneCount + 1);
             EXPECT_EQ(a.m_Planes.back()->m_Values[3].m_Value, 5);
         }},
        {"AddNormal", [](C3do& f) { return MakeAddNormalEdit(f, std::make_unique<CNormals>()); },
         [](C3do& a, C3do& b) { EXPECT_EQ(a.m_NormalCount, b.m_NormalCount + 1); }},
        {"AddString", [](C3do& f) { return std::make_unique<CAddStringEdit>(f, "unknown"); },
         [](C3do& a, C3do&) {
             // GetStringAt takes a byte offset, not an entry number: "wall" fills bytes 0 to 4 and
             // "hnd" bytes 5 to 8, so the added string starts at 9.
             ASSERT_EQ(a.StringCount(), 3);
             EXPECT_EQ(a.GetStringAt(9), "unknown"); // "wall" and "hnd", each with its zero
         }},
        {"AddHandle",
         [](C3do& f) {
             auto h = std::make_unique<CHandles>();
             h->m_Values[0].m_Value = 5;
             return std::make_unique<CAddHandleEdit>(f, std::move(h));
         },
         [](C3do& a, C3do& b) {
             ASSERT_EQ(a.m_HandleCount, b.m_HandleCount + 1);
             // The roots run parallel to the handles, so a new handle must bring its own root
             // entry.
             EXPECT_EQ(a.m_HandleRoots.size(), a.m_Handles.size());
         }},
        {"PointValues",
         [](C3do& f) {
             return MakePointEdit(f, *f.m_Points[1], {3, 4, 5});
         },
         [](C3do& a, C3do&) {
             EXPECT_EQ(a.m_Points[1]->m_X, 3);
             EXPECT_EQ(a.m_Points[1]->m_Z, 5);
         }},
        {"PlaneValues",
         [](C3do& f) {
             return MakeFourValuesEdit(f, *f.m_Planes[0], 0, {1, 2, 3, 4});
         },
         [](C3do& a, C3do&) { EXPECT_EQ(a.m_Planes[0]->m_Values[2].m_Value, 3); }},
        {"HandleValues",
         [](C3do& f) {
             // The current tree offset is passed back in, so the string offset is what this edit
             // changes.
             return MakeHandleEdit(f, *f.m_Handles[0], 0, 0, f.m_Handles[0]->TreeOffset());
         },
         [](C3do& a, C3do&) { EXPECT_EQ(a.m_Handles[0]->StringOffset(), 0); }},
        {"RenameString", [](C3do& f) { return MakeRenameStringEdit(f, *f.StringEntry(0), "road"); },
         [](C3do& a, C3do&) { EXPECT_EQ(a.GetStringAt(0), "road"); }},
    };
}

class Edits3do : public ::testing::TestWithParam<int> {};

// Takes every edit through apply, revert and apply again on a freshly loaded file, so no case sees
// the changes of another.
TEST_P(Edits3do, EveryEditAppliedRevertedAndReappliedGivesTheBytesOfASave) {
    RecordingHost host;
    const int variant = GetParam();
    for (const EditCase& c : Cases()) {
        // All cases fail at the same source lines; the trace adds the name of the case to the
        // message.
        SCOPED_TRACE(c.name);
        auto file = Read3do(Sample3do(variant));
        const Bytes3do before = Write3do(*file);
        // Writing an untouched file must reproduce its input. Without that, a later difference
        // could come from the writer instead of the edit.
        ASSERT_EQ(before, Sample3do(variant));
        CEditableDocument doc;
        std::vector<Change> changes;
        doc.Changed().Subscribe([&](const Change& ch) { changes.push_back(ch); });

        // Declared after the file, so the edit is destroyed first, while the objects it refers to
        // still exist.
        auto edit = c.make(*file);
        doc.Apply(*edit);
        EXPECT_EQ(file->m_Modified, 1);
        const Bytes3do after = Write3do(*file);
        EXPECT_NE(after, before);
        // Both sides of the check come from bytes, so differences between loaded and edited
        // objects can't hide a value that was not saved.
        auto reread = Read3do(after);
        auto original = Read3do(before);
        c.check(*reread, *original);

        doc.Revert(*edit);
        // No save happened since Apply, so the revert brings the mark back to the 0 it had before.
        EXPECT_EQ(file->m_Modified, 0);
        EXPECT_EQ(Write3do(*file), before);

        doc.Apply(*edit);
        // The same edit object is applied again. Equal bytes require that the revert left no
        // shifted index, offset or leftover record behind.
        EXPECT_EQ(Write3do(*file), after);
        // Written twice in one session, the bytes stay.
        EXPECT_EQ(Write3do(*file), after);
        // Apply, revert and apply give one notice each. The revision also counts up on a revert,
        // so it ends at 3 and not at 1.
        ASSERT_EQ(changes.size(), 3u);
        EXPECT_EQ(changes[0].file, file.get());
        EXPECT_EQ(doc.Revision(), 3u);
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, Edits3do, ::testing::Values(0, 1));

TEST(Edits3doMarks, AnUndoAfterASaveLeavesTheFileModified) {
    RecordingHost host;
    TempDir dir;
    auto file = Read3do(Sample3do(0));
    CEditableDocument doc;
    auto edit = MakePointEdit(*file, *file->m_Points[0], {1, 1, 1});
    doc.Apply(*edit);
    ASSERT_EQ(file->SaveToPath(dir / "saved.3do"), 1);
    // The mark is cleared by hand, so from here on 0 stands for the state that was saved with the
    // edit in it.
    file->m_Modified = 0; // as Save All leaves it
    // Reverting now takes the file away from what is on disk, so the mark must become 1 instead of
    // returning to its value before Apply.
    doc.Revert(*edit);
    EXPECT_EQ(file->m_Modified, 1);
    // Without a save in between the mark goes back.
    auto second = MakePointEdit(*file, *file->m_Points[0], {2, 2, 2});
    doc.Apply(*second);
    doc.Revert(*second);
    // Going back means to the value before this edit, which was already 1 from the revert above,
    // not to 0.
    EXPECT_EQ(file->m_Modified, 1);
}

TEST(Edits3doMarks, ChangesNameWhatTheyTouched) {
    RecordingHost host;
    auto file = Read3do(Sample3do(0));
    CEditableDocument doc;
    Change seen;
    doc.Changed().Subscribe([&](const Change& ch) { seen = ch; });
    auto* six = dynamic_cast<NodeSix*>(RootChild(*file, 0));
    auto edit = MakeNodeFieldEdit<NodeSix, std::int32_t>("Edit", file.get(), *six,
                                                         &NodeSix::m_PlaneIndex, 1);
    doc.Apply(*edit);
    EXPECT_EQ(seen.target, ChangeTarget::Node);
    EXPECT_EQ(seen.object, six);
    CAddPointEdit add(*file, std::make_unique<Point3D>(file.get(), 0));
    doc.Apply(add);
    EXPECT_EQ(seen.target, ChangeTarget::Table);
    EXPECT_EQ(seen.kind, ChangeKind::Inserted);
    // The sample holds points 0 to 3, so the new one is inserted at index 4.
    EXPECT_EQ(seen.index, 4);
    // The added point is made the selection so that the revert has something to clear; otherwise
    // the file would go on pointing at a record that has left its table.
    file->m_SelectedPoint = add.Record();
    doc.Revert(add);
    EXPECT_EQ(seen.kind, ChangeKind::Removed);
    EXPECT_EQ(file->m_SelectedPoint, nullptr);
}

// Starts from a file with no planes, normals or handles and adds one record to each table, plus a
// point. The saved bytes must hold them all, and reverting must remove every trace.
TEST(Edits3doChunks, RecordsAddedToAFileWithoutTheirChunkAreSaved) {
    RecordingHost host;
    auto file = Read3do(SingleRecord3do(0, 0x81B, Ints({0, 0})));
    const Bytes3do before = Write3do(*file);
    CEditableDocument doc;
    auto plane = std::make_unique<CPlanes>();
    plane->m_Values[0].m_Value = 7;
    auto addPlane = MakeAddPlaneEdit(*file, std::move(plane));
    auto addNormal = MakeAddNormalEdit(*file, std::make_unique<CNormals>());
    auto point = std::make_unique<Point3D>(file.get(), 0);
    point->m_Y = 3;
    CAddPointEdit addPoint(*file, std::move(point));
    CAddHandleEdit addHandle(*file, std::make_unique<CHandles>());
    doc.Apply(*addPlane);
    doc.Apply(*addNormal);
    doc.Apply(addPoint);
    doc.Apply(addHandle);
    const Bytes3do after = Write3do(*file);
    auto reread = Read3do(after);
    ASSERT_EQ(reread->m_PlaneCount, 1);
    EXPECT_EQ(reread->m_Planes[0]->m_Values[0].m_Value, 7);
    EXPECT_EQ(reread->m_NormalCount, 1);
    // Three points were there already, so the added one is the fourth, at index 3.
    ASSERT_EQ(reread->m_PointCount, 4);
    EXPECT_EQ(reread->m_Points[3]->m_Y, 3);
    EXPECT_EQ(reread->m_HandleCount, 1);
    // Compares the edited file in memory with the one read back; positions are left out because
    // they depend on where records were written.
    EXPECT_EQ(WithoutPositions(Dump(*reread)), WithoutPositions(Dump(*file)));
    EXPECT_EQ(Write3do(*reread), after);
    // Last applied, first reverted, so each edit finds the tables as its own Apply left them.
    doc.Revert(addHandle);
    doc.Revert(addPoint);
    doc.Revert(*addNormal);
    doc.Revert(*addPlane);
    EXPECT_EQ(Write3do(*file), before);
}

TEST(Edits3doNodes, NodesMadeInTheEditorBelongToTheirFile) {
    RecordingHost host;
    auto file = Read3do(Sample3do(0));
    CEditableDocument doc;
    std::unique_ptr<CEdit> edit;
    {
        Node* made = CreateNode(4, 0, file->m_Root, nullptr);
        // Adoption comes before the edit exists, so the node belongs to the file whether the edit
        // is applied, reverted or dropped.
        AdoptNode(*file, made);
        edit = std::make_unique<CAddChildEdit>("Insert", *file, *file->m_Root, made);
        doc.Apply(*edit);
        doc.Revert(*edit);
    }
    // The node outlives the reverted edit's removal; the file frees it (checked by the
    // sanitizers and the leak check of the test run).
    edit.reset();
    EXPECT_EQ(file->m_Root->ChildCount(), 3);
}

TEST(Edits3doNodes, APastedNodeIsReachedThroughItsNewParent) {
    RecordingHost host;
    auto file = Read3do(Sample3do(0));
    CEditableDocument doc;
    Node* seven = RootChild(*file, 1);
    Node* sel = seven->m_Children[1];
    Node* tex = sel->m_Children[0];
    // The textured polygon gets its selection value from the selector above it, which makes the
    // parent link matter for this test.
    ASSERT_EQ(tex->FindSelectionValue(), sel->m_StringOffset);
    // Cut the selector out and paste it under the flavor 6 node's slot.
    auto* empty = new EmptyNode(0, seven);
    AdoptNode(*file, empty);
    // The cut puts the empty node into slot 1; the selector leaves the tree but stays alive in the
    // file, ready for the paste.
    CSetChildSlotEdit cut("Cut Node", *file, *seven, 1, empty);
    doc.Apply(cut);
    Node* six = RootChild(*file, 0);
    CSetChildSlotEdit paste("Paste Node", *file, *six, 0, sel);
    doc.Apply(paste);
    EXPECT_EQ(sel->m_Parent, six);
    // Climbing from the polygon passes through the selector's new parent, so reaching the root
    // shows that the chain is whole again.
    EXPECT_EQ(tex->GetTop(), file->m_Root);
    // The paste goes first because it was made on top of the cut; only then can the cut hang the
    // selector back under its old parent.
    doc.Revert(paste);
    doc.Revert(cut);
    EXPECT_EQ(sel->m_Parent, seven);
    EXPECT_EQ(Write3do(*file), Sample3do(0));
}

} // namespace
