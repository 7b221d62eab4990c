#include "foundations/MemoryTreePanel.h"
#include "foundations/Observer.h"

#include "support/Fixtures.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

namespace {
// An object with deferred children, as files and nodes have.
struct Deferred : Observer {
    Deferred() : Observer(KIND_NODE) {}
    void Attach(ITreePanel& panel, TreeItem parent, const std::string& text) {
        TreeItem item = panel.AddItem(parent, text, TreeImage::Unused3);
        panel.SetItemObject(item, this);
        m_SubTreeItem = panel.AddItem(item, "subTree", TreeImage::Unused3);
    }
    void ExpandSubTree(ITreePanel& panel, TreeItem parent) override {
        ++expansions;
        if (!m_SubTreeItem)
            return;
        panel.DeleteItem(m_SubTreeItem);
        panel.AddItem(parent, "child 1", TreeImage::Value);
        if (child)
            child->Attach(panel, parent, "deeper");
        panel.AddItem(parent, "child 2", TreeImage::Value);
        m_SubTreeItem = kNoItem;
    }
    void Explore() override { ++explored; }
    TreeItem m_SubTreeItem = kNoItem;
    int expansions = 0;
    int explored = 0;
    Deferred* child = nullptr;
};

std::string Print(ITreePanel& panel, bool expand, bool images = false) {
    std::ostringstream out;
    PrintTree(panel, out, expand, images);
    return out.str();
}
} // namespace

TEST(MemoryTreePanel, AppendsAfterTheLastChildAndWalksLinks) {
    MemoryTreePanel panel;
    TreeItem root = panel.GetRootItem();
    EXPECT_EQ(panel.GetItemText(root), "All Objects");
    TreeItem a = panel.AddItem(root, "a", TreeImage::Value);
    TreeItem b = panel.AddItem(root, "b", TreeImage::NodeGroup);
    TreeItem a1 = panel.AddItem(a, "a1", TreeImage::Unused3);
    TreeItem c = panel.AddItem(root, "c", TreeImage::File);
    EXPECT_EQ(panel.GetChildItem(root), a);
    EXPECT_EQ(panel.GetNextSiblingItem(a), b);
    EXPECT_EQ(panel.GetNextSiblingItem(b), c);
    EXPECT_EQ(panel.GetParentItem(a1), a);
    EXPECT_TRUE(panel.IsExpanded(root));
    panel.DeleteItem(b);
    EXPECT_EQ(panel.GetNextSiblingItem(a), c);
    panel.DeleteItem(a); // with its child
    EXPECT_EQ(panel.GetChildItem(root), c);
    EXPECT_EQ(panel.GetItemText(a1), "");
    // Left are the root and "c": deleting "a" took "a1" along.
    EXPECT_EQ(panel.ItemCount(), 2u);
    TreeItem d = panel.AddItem(root, "d", TreeImage::Camera);
    EXPECT_EQ(panel.GetNextSiblingItem(c), d);
    // The number before the bar is the item's TreeImage value, here 4 for File and 5 for Camera;
    // the root prints 0. "d" follows "c", so appending still finds the last child after deletions.
    EXPECT_EQ(Print(panel, false, true), "0|All Objects\n  4|c\n  5|d\n");
    EXPECT_EQ(panel.AddItem(12345, "orphan", TreeImage::Object3do), kNoItem);
}

TEST(MemoryTreePanel, ExpandingPrintReplacesPlaceholdersLevelByLevel) {
    MemoryTreePanel panel;
    Deferred top, inner;
    top.child = &inner;
    top.Attach(panel, panel.GetRootItem(), "top");
    EXPECT_EQ(Print(panel, false), "All Objects\n  top\n    subTree\n");
    // Items added during the walk are visited too: expanding "top" adds "deeper" with its own
    // placeholder, and the walk then expands that one. inner has no child, so the nesting ends
    // there.
    EXPECT_EQ(Print(panel, true), "All Objects\n"
                                  "  top\n"
                                  "    child 1\n"
                                  "    deeper\n"
                                  "      child 1\n"
                                  "      child 2\n"
                                  "    child 2\n");
    // A second expansion finds no placeholder and adds nothing.
    TreeItemExpanding(panel, panel.GetChildItem(panel.GetRootItem()));
    // One call came from the expanding print and one from TreeItemExpanding; the plain print
    // before them made none.
    EXPECT_EQ(top.expansions, 2);
    EXPECT_EQ(Print(panel, false).size(), Print(panel, true).size());
}

TEST(TreeNotifications, CallTheItemsObjectAndIgnoreGroupItems) {
    RecordingHost host;
    MemoryTreePanel panel;
    Deferred object;
    object.Attach(panel, panel.GetRootItem(), "x");
    TreeItem group = panel.AddItem(panel.GetRootItem(), "group", TreeImage::Object3do);
    // A group item has no object set and kNoItem names no item, so both calls must pass without
    // reaching an object or leaving a message.
    TreeItemDoubleClicked(panel, group);
    TreeItemDoubleClicked(panel, kNoItem);
    EXPECT_EQ(object.explored, 0);
    TreeItemDoubleClicked(panel, panel.GetChildItem(panel.GetRootItem()));
    EXPECT_EQ(object.explored, 1);
    // A bare Observer does not override Explore, so the double click ends in the base class's
    // message, the only one this test expects.
    Observer plain(KIND_POINT3D);
    TreeItem item = panel.AddItem(group, "plain", TreeImage::Object3do);
    panel.SetItemObject(item, &plain);
    TreeItemDoubleClicked(panel, item);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Current I Do not know how to show you data on this type");
}

TEST(MemoryTreePanel, PrintingAsItWalksGivesTheSameLinesAndHoldsOnlyThePath) {
    // Expansions, held children (filled once, in order, before a later add under the same item)
    // and deletions; printed with and without releasing the done items.
    auto build = [](MemoryTreePanel& panel, Deferred& a, Deferred& b, int& fills) {
        a.child = &b;
        a.Attach(panel, panel.GetRootItem(), "a");
        TreeItem list = panel.AddItem(panel.GetRootItem(), "list", TreeImage::NodeGroup);
        // The callback is kept rather than run here. The inner one captures i by value because the
        // loop variable is gone by the time a row is filled.
        panel.AddChildrenLater(list, [&fills](ITreePanel& p, TreeItem at) {
            ++fills;
            for (int i = 0; i < 3; ++i) {
                TreeItem row = p.AddItem(at, "row " + std::to_string(i), TreeImage::File);
                p.AddChildrenLater(row, [i](ITreePanel& q, TreeItem r) {
                    q.AddItem(r, "value " + std::to_string(i * 10), TreeImage::Value);
                });
            }
        });
        // Adding directly to an item with held children must fill those first, otherwise this item
        // would come before row 0. So the rows exist before printing starts, and fills has to
        // remain 1 through the print.
        panel.AddItem(list, "after the rows", TreeImage::Camera);
        panel.AddItem(panel.GetRootItem(), "last", TreeImage::Object3do);
    };
    MemoryTreePanel kept, released;
    Deferred a1, b1, a2, b2;
    int fills1 = 0, fills2 = 0;
    build(kept, a1, b1, fills1);
    build(released, a2, b2, fills2);
    std::ostringstream o1, o2;
    PrintTree(kept, o1, true, true);
    // The last argument releases items once they are printed. Each panel has its own objects and
    // counter, because an expansion uses up the placeholders.
    PrintTree(released, o2, true, true, true);
    EXPECT_EQ(o1.str(), "0|All Objects\n"
                        "  3|a\n"
                        "    1|child 1\n"
                        "    3|deeper\n"
                        "      1|child 1\n"
                        "      1|child 2\n"
                        "    1|child 2\n"
                        "  2|list\n"
                        "    4|row 0\n"
                        "      1|value 0\n"
                        "    4|row 1\n"
                        "      1|value 10\n"
                        "    4|row 2\n"
                        "      1|value 20\n"
                        "    5|after the rows\n"
                        "  0|last\n");
    EXPECT_EQ(o2.str(), o1.str());
    EXPECT_EQ(fills1, 1);
    EXPECT_EQ(fills2, 1);
    EXPECT_EQ(released.ItemCount(), 1u); // the top item
    EXPECT_EQ(released.GetChildItem(released.GetRootItem()), kNoItem);

    // A handle of a released item names nothing, even once its slot holds a new item.
    TreeItem old = kept.GetChildItem(kept.GetRootItem());
    kept.DeleteItem(old);
    TreeItem fresh = kept.AddItem(kept.GetRootItem(), "fresh", TreeImage::Value);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(kept.GetItemText(old), "");
    EXPECT_EQ(kept.GetItemText(fresh), "fresh");
}

TEST(MemoryTreePanel, ListsMadeInBatchesComeWholeInOrderAndAreNeverHeldWhole) {
    // Ten rows in batches of three; the first batch adds none (as a list of removed entries).
    struct Batches {
        MemoryTreePanel* panel = nullptr;
        std::size_t most = 0;
        // Adds one batch and queues the next under the same item. From 0 adds nothing and queues
        // 1; the later calls add rows 1 to 3, 4 to 6 and 7 to 9, and then next is 10 and the chain
        // ends.
        void From(ITreePanel& p, TreeItem at, int from) {
            // Measured before the batch adds its rows, so it shows how many items earlier batches
            // have left in the panel.
            most = std::max(most, panel->ItemCount());
            int end = from == 0 ? 0 : std::min(10, from + 3);
            for (int i = from; i < end; ++i)
                p.AddItem(at, "row " + std::to_string(i), TreeImage::File);
            int next = from == 0 ? 1 : end;
            if (next < 10)
                p.AddMoreChildrenLater(at, [this, next](ITreePanel& q, TreeItem a) { From(q, a, next); });
        }
    };
    auto build = [](MemoryTreePanel& panel, Batches& batches) {
        batches.panel = &panel;
        TreeItem list = panel.AddItem(panel.GetRootItem(), "list", TreeImage::NodeGroup);
        batches.From(panel, list, 0);
        panel.AddItem(panel.GetRootItem(), "last", TreeImage::Object3do);
        return list;
    };
    std::string expected = "All Objects\n  list\n";
    for (int i = 1; i < 10; ++i)
        expected += "    row " + std::to_string(i) + "\n";
    expected += "  last\n";

    MemoryTreePanel released;
    Batches b1;
    build(released, b1);
    std::ostringstream o1;
    PrintTree(released, o1, true, false, true);
    EXPECT_EQ(o1.str(), expected);
    EXPECT_LE(b1.most, 3u + 3u); // top, list, last and the batch being printed

    MemoryTreePanel kept;
    Batches b2;
    TreeItem list = build(kept, b2);
    // Asking for the first child has to run batches until one yields a row; stopping after the
    // empty one would make the list look childless.
    ASSERT_NE(kept.GetChildItem(list), kNoItem); // past the empty batch
    kept.AddItem(list, "added", TreeImage::Value); // after every held row
    EXPECT_FALSE(kept.HasHeldChildren(list));
    std::ostringstream o2;
    PrintTree(kept, o2, false, false);
    // The 7 characters cut off are "  last\n"; they are put back after the added row. The print
    // does not expand, so the rows it shows were made by the AddItem call above.
    EXPECT_EQ(o2.str(), expected.substr(0, expected.size() - 7) + "    added\n  last\n");
}

TEST(MemoryTreePanel, ASubtreePrintedAsideFromItsOwnPanelComesOutInItsPlace) {
    // "a" (expanded into a deeper object) is listed from a panel of its own at its depth, and
    // that text put in at its place: the lines are those of the whole tree printed at once.
    auto build = [](MemoryTreePanel& panel, Deferred& a, Deferred& b) {
        a.child = &b;
        TreeItem group = panel.AddItem(panel.GetRootItem(), "group", TreeImage::NodeGroup);
        panel.AddItem(group, "before", TreeImage::Value);
        a.Attach(panel, group, "a");
        panel.AddItem(group, "after", TreeImage::Value);
        panel.AddItem(panel.GetRootItem(), "last", TreeImage::Object3do);
    };
    MemoryTreePanel whole, main, own;
    Deferred a1, b1, a2, b2;
    build(whole, a1, b1);
    build(main, a2, b2);
    const std::string expected = Print(whole, true, true);

    // The item "a" of `main`, as its object made it; its twin in `own`, two levels down.
    TreeItem a = main.GetNextSiblingItem(main.GetChildItem(main.GetChildItem(main.GetRootItem())));
    ASSERT_EQ(main.ItemText(a), "a");
    a2.Attach(own, own.GetRootItem(), "a");
    std::ostringstream aside;
    PrintSubtree(own, own.GetChildItem(own.GetRootItem()), 2, aside, true, true);
    EXPECT_EQ(aside.str(), "    3|a\n      1|child 1\n      3|deeper\n        1|child 1\n"
                           "        1|child 2\n      1|child 2\n");

    std::ostringstream out;
    int asked = 0;
    PrintTree(main, out, true, true, true, {a, [&](std::ostream& o) {
                                                ++asked;
                                                o << aside.str();
                                            }});
    EXPECT_EQ(out.str(), expected);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(main.ItemCount(), 1u); // all but the top released, "a" and its placeholder too
}
