/*
 * Runs a small edit that sets a number through an editable document, checking the value, the
 * modified mark and the change notices. Edits reach the file through the document, which applies,
 * undoes and redoes them from its own list or hands them to an installed history.
 */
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
