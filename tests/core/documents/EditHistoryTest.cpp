#include "documents/Edit.h"
#include "foundations/RavolaFile.h"

#include <gtest/gtest.h>

namespace {
// A file holding one number, and an edit that sets it.
struct NumberFile : CRavolaFile {
    NumberFile() : CRavolaFile(KIND_UNKNOWN) {}
    int value = 0;
};

class SetNumber : public CEdit {
public:
    SetNumber(NumberFile& file, int to) : CEdit("Set Number", &file), m_File(file), m_To(to) {}

protected:
    Change DoApply() override { return Put(m_To); }
    Change DoRevert() override { return Put(m_From); }

private:
    // Serves both directions: only a write of the target value records the old one first. Setting
    // 5 over 0 keeps 0, which the revert then puts back.
    Change Put(int v) {
        if (v == m_To)
            m_From = m_File.value;
        m_File.value = v;
        return {ChangeTarget::File, ChangeKind::Changed, &m_File};
    }
    NumberFile& m_File;
    int m_To, m_From = 0;
};

// Imitates a successful save without touching the disk: clears the mark and raises the save count.
struct Saved {
    void operator()(NumberFile& f) const {
        f.m_Modified = 0;
        ++f.m_Saves;
    }
};
} // namespace

TEST(EditHistory, TheModifiedMarkFollowsTheSavedState) {
    NumberFile file;
    CEditableDocument doc;
    int heard = 0;
    doc.Changed().Subscribe([&](const Change& c) {
        EXPECT_EQ(c.file, &file);
        ++heard;
    });
    doc.Do(std::make_unique<SetNumber>(file, 5));
    EXPECT_EQ(file.m_Modified, 1);
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(file.value, 0);
    EXPECT_EQ(file.m_Modified, 0); // back to the saved state
    ASSERT_TRUE(doc.Redo());
    Saved()(file);
    // Undoing past a save leaves the file different from what is on disk.
    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(file.m_Modified, 1);
    ASSERT_TRUE(doc.Redo());
    EXPECT_EQ(file.value, 5);
    // Do, Undo, Redo, Undo and Redo each notify once; the save between them does not.
    EXPECT_EQ(heard, 5);
    EXPECT_EQ(doc.Revision(), 5u);
    EXPECT_FALSE(doc.Redo());
}

TEST(EditHistory, AnInstalledHistoryTakesTheEditsApplied) {
    struct Stack : IEditHistory {
        void Push(std::unique_ptr<CEdit> applied) override { edits.push_back(std::move(applied)); }
        std::vector<std::unique_ptr<CEdit>> edits;
    } stack;
    NumberFile file;
    CEditableDocument doc;
    doc.SetHistory(&stack);
    doc.Do(std::make_unique<SetNumber>(file, 7));
    ASSERT_EQ(stack.edits.size(), 1u);
    EXPECT_EQ(file.value, 7);
    EXPECT_EQ(doc.NextUndo(), nullptr); // the document's own list stays empty
    // The edit stays owned by the stack; the document only reverts it.
    doc.Revert(*stack.edits[0]);
    EXPECT_EQ(file.value, 0);
    EXPECT_EQ(file.m_Modified, 0);
}

// A subscription ends with its object, before or after the signal's document goes.
TEST(EditHistory, SubscriptionsEndThemselves) {
    NumberFile file;
    int heard = 0;
    Subscription outlives;
    {
        CEditableDocument doc;
        Subscription first = doc.Changed().Connect([&](const Change&) { ++heard; });
        outlives = doc.Changed().Connect([&](const Change&) { heard += 10; });
        doc.Do(std::make_unique<SetNumber>(file, 1));
        EXPECT_EQ(heard, 11);
        first.Reset();
        EXPECT_FALSE(first.Connected());
        doc.Do(std::make_unique<SetNumber>(file, 2));
        EXPECT_EQ(heard, 21);
        EXPECT_TRUE(outlives.Connected());
    }
    // The document is gone: ending the subscription touches nothing.
    EXPECT_FALSE(outlives.Connected());
    outlives.Reset();
}

// A document over another's files (a track's member in its own window): one history, the
// owner's; undo from either side; each hears the other's changes.
TEST(EditHistory, ADocumentEditingThroughItsOwnerSharesItsHistory) {
    NumberFile file;
    CEditableDocument track;
    CEditableDocument member;
    member.EditThrough(&track);
    int trackHeard = 0, memberHeard = 0;
    Subscription a = track.Changed().Connect([&](const Change&) { ++trackHeard; });
    Subscription b = member.Changed().Connect([&](const Change&) { ++memberHeard; });
    member.Do(std::make_unique<SetNumber>(file, 5));
    track.Do(std::make_unique<SetNumber>(file, 7));
    EXPECT_EQ(track.NextUndo(), member.NextUndo());
    EXPECT_EQ(trackHeard, 2);
    EXPECT_EQ(memberHeard, 2);
    // In the order they were made, whichever side undoes.
    ASSERT_TRUE(member.Undo());
    EXPECT_EQ(file.value, 5);
    ASSERT_TRUE(track.Undo());
    EXPECT_EQ(file.value, 0);
    EXPECT_EQ(file.m_Modified, 0);
    EXPECT_FALSE(member.Undo());
    ASSERT_TRUE(member.Redo());
    EXPECT_EQ(file.value, 5);
    EXPECT_EQ(memberHeard, 5);
    member.EditThrough(nullptr);
    track.Do(std::make_unique<SetNumber>(file, 9));
    EXPECT_EQ(memberHeard, 5);
}
