// Lines a panel may keep as the way to write them (the editor's tree keeps no text for them):
// written again after the whole track is listed, each must be the line the listing printed.
#include "demo/DemoTrack.h"
#include "documents/DatDocument.h"
#include "foundations/Format.h"
#include "foundations/MemoryTreePanel.h"
#include "foundations/Observer.h"
#include "foundations/Profile.h"
#include "foundations/Host.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <vector>

namespace {

// The command line's memory panel, remembering how each line added with its maker was made.
class RemakingPanel final : public ITreePanel {
public:
    struct Made {
        TreeItem item;
        MadeText text;
    };

    TreeItem AddItem(TreeItem parent, std::string_view text, TreeImage image) override {
        return m_Memory.AddItem(parent, text, image);
    }
    TreeItem AddMadeItem(TreeItem parent, const MadeText& text, TreeImage image,
                         bool attach) override {
        TreeItem item = ITreePanel::AddMadeItem(parent, text, image, attach);
        made.push_back({item, text});
        return item;
    }
    void SetItemObject(TreeItem item, Observer* object) override {
        m_Memory.SetItemObject(item, object);
    }
    Observer* GetItemObject(TreeItem item) const override { return m_Memory.GetItemObject(item); }
    void DeleteItem(TreeItem item) override { m_Memory.DeleteItem(item); }
    void SetRedraw(bool on) override { m_Memory.SetRedraw(on); }
    void Expand(TreeItem item) override { m_Memory.Expand(item); }
    void EnsureVisible(TreeItem item) override { m_Memory.EnsureVisible(item); }
    TreeItem GetParentItem(TreeItem item) const override { return m_Memory.GetParentItem(item); }
    TreeItem GetChildItem(TreeItem item) const override { return m_Memory.GetChildItem(item); }
    TreeItem GetNextSiblingItem(TreeItem item) const override {
        return m_Memory.GetNextSiblingItem(item);
    }
    TreeItem GetRootItem() const override { return m_Memory.GetRootItem(); }
    std::string GetItemText(TreeItem item) const override { return m_Memory.GetItemText(item); }
    void SetItemText(TreeItem item, const std::string& text) override {
        m_Memory.SetItemText(item, text);
    }
    int GetItemImage(TreeItem item) const override { return m_Memory.GetItemImage(item); }
    // Held children are added through this panel, so that they are remembered too.
    void AddChildrenLater(TreeItem item, Fill fill) override {
        m_Memory.AddChildrenLater(item, [this, fill](ITreePanel&, TreeItem at) { fill(*this, at); });
    }
    void AddMoreChildrenLater(TreeItem item, Fill more) override {
        m_Memory.AddMoreChildrenLater(item,
                                      [this, more](ITreePanel&, TreeItem at) { more(*this, at); });
    }

    std::vector<Made> made;

private:
    MemoryTreePanel m_Memory;
};

bool ObjectKindIsWritten(std::int32_t kind) {
    return kind == KIND_NODE || kind == KIND_POINT3D || kind == KIND_PLANES ||
           kind == KIND_NORMALS;
}

TEST(TreeTextsAgain, EveryMadeLineOfTheExpandedDemoIsWrittenAgainTheSame) {
    TempDir dir;
    RecordingHost host;
    ASSERT_TRUE(MakeDemoTrack(dir / "t", DemoOptions{}, nullptr));
    struct Case {
        bool readTree;
        int byType;
    };
    for (const Case c : {Case{true, 0}, Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(testing::Message() << "tree read " << c.readTree << ", by type " << c.byType);
        host.readTrackTree = c.readTree;
        Host().profile->WriteProfileInt("3doPreferences", "sortRepositoryType", c.byType);
        RemakingPanel panel;
        CDatDocument doc(panel);
        ASSERT_TRUE(doc.Open(dir / "t/demo.dat"));
        std::ostringstream listing;
        PrintTree(panel, listing, true, false);

        // The whole listing is printed first: what one line's writing leaves behind (a
        // polygon's plane, a sprite looked up) must not change another's.
        std::size_t written = 0, mismatches = 0;
        for (const RemakingPanel::Made& m : panel.made) {
            TextBuilder again;
            m.text.Write(again);
            if (again.View() != panel.GetItemText(m.item) && ++mismatches <= 5)
                ADD_FAILURE() << "listed \"" << panel.GetItemText(m.item) << "\", written again \""
                              << again.View() << '"';
        }
        EXPECT_EQ(mismatches, 0u);

        // Nodes, points, planes and normals are all made: the editor keeps none of their texts.
        std::vector<TreeItem> madeItems;
        for (const RemakingPanel::Made& m : panel.made)
            madeItems.push_back(m.item);
        std::sort(madeItems.begin(), madeItems.end());
        std::vector<TreeItem> stack{panel.GetRootItem()};
        while (!stack.empty()) {
            TreeItem item = stack.back();
            stack.pop_back();
            Observer* object = panel.GetItemObject(item);
            if (object && ObjectKindIsWritten(object->m_Kind)) {
                ++written;
                EXPECT_TRUE(std::binary_search(madeItems.begin(), madeItems.end(), item))
                    << panel.GetItemText(item);
            }
            for (TreeItem c = panel.GetChildItem(item); c; c = panel.GetNextSiblingItem(c))
                stack.push_back(c);
        }
        EXPECT_GT(written, 0u);
    }
    Host().profile->WriteProfileInt("3doPreferences", "sortRepositoryType", 0);
}

} // namespace
