/*
 * Tests the undoable edits of a 3DO file's points and aliases, first pushed directly on the
 * document and then through the points dialog. Most checks serialise the model and compare bytes,
 * so a change that an undo leaves behind shows up even in a field no test names. The dialog tests
 * fix which actions become an undo step, which merge into one and which do nothing. The last test
 * edits a point between listings that remember computed planes.
 */
#include "documents/AliasEdit.h"
#include "documents/Document3do.h"
#include "documents/PointEdits.h"
#include "documents/PointsEditor.h"
#include "foundations/MemoryTreePanel.h"
#include "foundations/BinaryReader.h"
#include "model3do/C3do.h"
#include "model3do/Node.h"
#include "model3do/Polygons.h"
#include "support/Fixtures.h"
#include "support/Model3doBuilder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
// Writes the model as it stands in memory; the file on disk is not touched.
std::string Saved(C3do& file) {
    std::ostringstream out;
    file.WriteToStream(out);
    return out.str();
}

// A 3DO document on a file whose points are laid out for the test.
struct Open3do {
    explicit Open3do(const std::vector<std::vector<float>>& points) {
        WriteFile(dir / "p.3do", Make3do(0, {{"SZYX", XyzsData(points)}}));
        doc.OnOpenDocument(dir / "p.3do");
    }
    C3do& file() { return *doc.m_3do; }
    Point3D& point(int i) { return *file().m_Points[static_cast<std::size_t>(i)]; }

    // The order of these members matters: the document keeps its place after the panel it is
    // constructed with, and being last it is destroyed first, while the folder, host and editors
    // still exist.
    TempDir dir;
    RecordingHost host;
    ScopedEditors editors;
    MemoryTreePanel panel;
    CMy3DOEditorDoc doc{panel};
};
} // namespace

TEST(PointEdits, MoveReplaceAndAliasRevertToTheSavedBytes) {
    // In each row x, y and z are the last three numbers; the first is not a coordinate.
    Open3do t({{0, 1, 2, 3}, {0, 0.995f, 5, 6}, {0, 1.02f, 1, 1}, {0, 1.005f, 7, 8}});
    const std::string original = Saved(t.file());

    t.doc.Do(std::make_unique<CPointMoveEdit>("Move Point", t.point(0), PositionOf(t.point(0)),
                                              PointXyz{10, 20, 30}));
    const std::string moved = Saved(t.file());
    EXPECT_NE(moved, original);

    // The matches are counted when the edit is built, so it has to be built after the move: point
    // 0 had x = 1 before and would have matched too. A difference of 0.005 from the sought value
    // still matches, one of 0.02 does not.
    auto replace = std::make_unique<CReplaceCoordinatesEdit>(t.file(), 0, 1.0f, -4.0f);
    EXPECT_EQ(replace->Count(), 2u); // 0.995 and 1.005, not 1.02 nor the moved point
    EXPECT_EQ(replace->Text(), "Replace X's");
    t.doc.Do(std::move(replace));
    EXPECT_EQ(t.point(1).m_X, -4.0);
    EXPECT_FLOAT_EQ(static_cast<float>(t.point(2).m_X), 1.02f);
    EXPECT_EQ(t.point(3).m_X, -4.0);
    const std::string replaced = Saved(t.file());
    EXPECT_EQ(t.file().m_Modified, 1);

    ASSERT_TRUE(t.doc.Undo());
    EXPECT_EQ(Saved(t.file()), moved);
    ASSERT_TRUE(t.doc.Undo());
    EXPECT_EQ(Saved(t.file()), original);
    // Undoing back to the state that was opened clears the modified flag, rather than counting the
    // undo as a further change.
    EXPECT_EQ(t.file().m_Modified, 0);
    ASSERT_TRUE(t.doc.Redo());
    ASSERT_TRUE(t.doc.Redo());
    EXPECT_EQ(Saved(t.file()), replaced);
}

TEST(PointEdits, AliasEditRestoresTheAliasList) {
    Open3do t({{0, 0, 0, 0}, {0, 1, 1, 1}});
    t.file().SetPointAlias(1, "kept");
    t.doc.Do(std::make_unique<CPointAliasEdit>(t.file(), 0, "new"));
    t.doc.Do(std::make_unique<CPointAliasEdit>(t.file(), 1, "renamed"));
    // Point 1 already had an alias, so renaming it replaced its entry; only point 0's alias made
    // the list longer.
    EXPECT_EQ(t.file().m_Aliases.GetCount(), 2);
    EXPECT_EQ(t.point(1).AliasText(), "renamed");
    t.doc.Undo();
    t.doc.Undo();
    // Undoing an alias on a point that had none must remove the entry, not leave one with empty
    // text.
    ASSERT_EQ(t.file().m_Aliases.GetCount(), 1);
    EXPECT_EQ(t.file().m_Aliases.GetAtAs<PointAlias>(0)->m_Text, "kept");
    EXPECT_EQ(t.point(1).AliasText(), "kept");
    EXPECT_EQ(t.point(0).AliasText(), "");
    t.doc.Redo();
    EXPECT_EQ(t.point(0).AliasText(), "new");
    EXPECT_EQ(t.file().m_Aliases.GetCount(), 2);
}

TEST(PointsEditor, OpensOnThePointAndWritesBackOnOk) {
    Open3do t({{0, 1.5f, 2.5f, 3.5f}, {0, 4, 5, 6}});
    t.point(1).SetAliasText("named");
    CPtsEdit dialog(t.doc, t.point(1), &t.doc);
    EXPECT_EQ(dialog.m_X, 4);
    EXPECT_EQ(dialog.m_IndexText, "1");
    EXPECT_EQ(dialog.m_Alias, ""); // the box starts empty, the alias stays
    EXPECT_EQ(t.point(1).AliasText(), "named");

    dialog.OnOk(); // nothing changed: nothing to undo, file untouched
    EXPECT_EQ(t.doc.NextUndo(), nullptr);
    EXPECT_EQ(t.file().m_Modified, 0);

    const std::string before = Saved(t.file());
    dialog.m_Y = -2;
    dialog.OnUpdate(); // stored at once
    EXPECT_EQ(t.point(1).m_Y, -2);
    dialog.m_Z = 9;
    dialog.OnOk();
    EXPECT_EQ(t.point(1).m_Z, 9);
    // Two undos are needed because the update and the OK each stored a step of their own.
    ASSERT_TRUE(t.doc.Undo());
    ASSERT_TRUE(t.doc.Undo());
    EXPECT_EQ(Saved(t.file()), before);
}

TEST(PointsEditor, AliasKeystrokesOfOneOpeningAreOneStep) {
    Open3do t({{0, 1, 2, 3}, {0, 4, 5, 6}});
    t.file().SetPointAlias(0, "old");
    const std::string before = Saved(t.file());
    {
        CPtsEdit dialog(t.doc, t.point(0), &t.doc);
        // The empty text in the middle, as when the user clears the box, must not break the
        // merging.
        for (const char* text : {"s", "st", "", "start"})
            dialog.OnAliasChanged(text);
    }
    EXPECT_EQ(t.point(0).AliasText(), "start");
    ASSERT_TRUE(t.doc.Undo());
    EXPECT_EQ(t.point(0).AliasText(), "old");
    EXPECT_EQ(Saved(t.file()), before);
    EXPECT_EQ(t.file().m_Modified, 0);
    // With no step left after a single undo, the four changes were one step, and that step kept
    // the text from before the first keystroke.
    EXPECT_EQ(t.doc.NextUndo(), nullptr);
    ASSERT_TRUE(t.doc.Redo());
    EXPECT_EQ(t.point(0).AliasText(), "start");
    const std::string started = Saved(t.file());

    // Another opening is a step of its own, and so is a move between two alias changes.
    CPtsEdit again(t.doc, t.point(0), &t.doc);
    again.OnAliasChanged("f");
    again.m_X = 9;
    again.OnUpdate();
    again.OnAliasChanged("finish");
    // The steps are now "f", the move and "finish". The first undo lands on "f" because the move
    // kept "finish" from merging into it; the other two take back the move and then "f".
    ASSERT_TRUE(t.doc.Undo());
    EXPECT_EQ(t.point(0).AliasText(), "f");
    ASSERT_TRUE(t.doc.Undo());
    ASSERT_TRUE(t.doc.Undo());
    EXPECT_EQ(Saved(t.file()), started);
    // Edits made without a dialog never merge.
    t.doc.Do(std::make_unique<CPointAliasEdit>(t.file(), 1, "a"));
    t.doc.Do(std::make_unique<CPointAliasEdit>(t.file(), 1, "b"));
    ASSERT_TRUE(t.doc.Undo());
    EXPECT_EQ(t.point(1).AliasText(), "a");
}

TEST(PointsEditor, ViewCenterAndAliasNeedTheFilesDocument) {
    // What counts is whether the point's file belongs to the document. This dialog's point does,
    // so setting the centre and the alias are two undoable steps; further down a point of a
    // separate model is given the same document and both calls leave it alone.
    Open3do t({{0, 1, 2, 3}});
    CPtsEdit dialog(t.doc, t.point(0));
    dialog.OnViewCenter();
    EXPECT_EQ(t.file().m_Centre[0], 1);
    EXPECT_EQ(t.file().m_Centre[2], 3);
    EXPECT_EQ(t.file().m_Modified, 0); // the centre is no part of the file
    dialog.OnAliasChanged("start");
    EXPECT_EQ(t.point(0).AliasText(), "start");
    t.doc.Undo();
    t.doc.Undo();
    EXPECT_EQ(t.file().m_Centre[0], 0);
    EXPECT_EQ(t.point(0).AliasText(), "");

    // A file shown without a document: neither takes effect.
    C3do lone;
    lone.AddPoint(new Point3D(&lone, 0));
    CPtsEdit other(t.doc, *lone.m_Points[0]);
    other.m_X = 5;
    other.OnViewCenter();
    other.OnAliasChanged("x");
    EXPECT_EQ(lone.m_Centre[0], 0);
    EXPECT_EQ(lone.m_Aliases.GetCount(), 0);
}

TEST(PointsEditor, SelectViewpointSetsTheCentreOnOkOnly) {
    Open3do t({{0, 1, 2, 3}});
    t.file().m_Centre[1] = 7;
    // Opened this way the dialog has no point: its coordinates come from the file's centre and its
    // index stays empty. Only OK writes the centre back, as an undoable step.
    CPtsEdit dialog = CPtsEdit::ForViewpoint(t.doc, t.file());
    EXPECT_EQ(dialog.m_Y, 7);
    EXPECT_EQ(dialog.m_IndexText, "");
    dialog.m_X = 11;
    dialog.OnUpdate(); // no point: nothing
    dialog.OnViewCenter();
    EXPECT_EQ(t.file().m_Centre[0], 0);
    dialog.OnOk();
    EXPECT_EQ(t.file().m_Centre[0], 11);
    EXPECT_EQ(t.doc.NextUndo()->Text(), "Select Viewpoint");
}

TEST(PointsEditor, ExploringAPointRunsItAsAValueDialog) {
    Open3do t({{0, 1, 2, 3}});
    RecordingDialogs dialogs;
    // "Update" with a text that is no number changes nothing; with numbers it moves the point.
    RecordingDialogs::Answer update;
    // The dialog is closed without OK after the actions below have run on it. The point still
    // keeps 7, 8, 9 afterwards, since Update stores its own step and cancelling does not take it
    // back.
    update.ok = false;
    update.act = [](CValueDialog& d) {
        auto& pts = dynamic_cast<CPtsEdit&>(d);
        EXPECT_EQ(pts.Update({"1", "y", "3"}), std::optional<std::string>("Please enter a number in Y."));
        EXPECT_EQ(pts.Update({"7", "8", "9"}), std::nullopt);
    };
    dialogs.answers.push_back(update);
    t.point(0).Explore();
    EXPECT_EQ(t.point(0).m_X, 7);
    EXPECT_EQ(t.doc.NextUndo()->Text(), "Update Point");

    dialogs.Ok({"40", "8", "9"});
    t.point(0).Explore();
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[1].caption, "Points Editor");
    EXPECT_EQ(dialogs.shown[1].labels, (std::vector<std::string>{"X:", "Y:", "Z:"}));
    // The second opening starts from the updated point, not from the values of the first opening.
    EXPECT_EQ(dialogs.shown[1].texts, (std::vector<std::string>{"7", "8", "9"}));
    EXPECT_EQ(t.point(0).m_X, 40);
    EXPECT_EQ(t.doc.NextUndo()->Text(), "Edit Point");
}

TEST(PointEdits, AListingsPlaneMemoNeverOutlivesItsScopeAcrossAnEdit) {
    // A flat triangle on (0,0,0), (1,0,0), (0,1,0): its plane is z = 0.
    TempDir dir;
    RecordingHost host;
    MemoryTreePanel panel;
    CMy3DOEditorDoc doc{panel};
    WriteFile(dir / "t.3do", SingleRecord3do(0, 0x81B, Ints({0x00102030, 3, 0, 1, 2})));
    doc.OnOpenDocument(dir / "t.3do");
    C3do& file = *doc.m_3do;
    ASSERT_NE(file.m_Root, nullptr);
    // Writing the model and reading it into a new one gives a description that no remembered plane
    // of the edited model can influence.
    auto fresh = [&] { // the description a new read of the file as it stands gives
        std::ostringstream out;
        file.WriteToStream(out);
        std::string s = out.str();
        C3do again;
        BinaryReader in = BinaryReader::FromBytes(std::vector<std::uint8_t>(s.begin(), s.end()));
        again.ReadFromStream(in);
        return again.m_Root ? again.m_Root->Describe() : std::string();
    };

    std::string before;
    {
        // While the scope lives, planes of the listed files may be remembered. The second call
        // must therefore print exactly what the first did.
        PlaneMemoScope memo({&file});
        before = file.m_Root->Describe();
        EXPECT_EQ(file.m_Root->Describe(), before); // the memo's second description
    }
    EXPECT_NE(before.find("(ABCD=0.000000,0.000000,1.000000,-0.000000)"), std::string::npos);

    Point3D& moved = *file.m_Points[2];
    // Moving the third corner from (0,1,0) to (0,0,1) turns the triangle from the plane z = 0 into
    // y = 0, so the normal changes from (0,0,1) to (0,-1,0) and an outdated plane would show in
    // the text.
    doc.Do(std::make_unique<CPointMoveEdit>("Move Point", moved, PositionOf(moved),
                                            PointXyz{0, 0, 1}));
    const std::string after = file.m_Root->Describe();
    EXPECT_NE(after, before);
    EXPECT_EQ(after, fresh());
    {
        // A new listing after the edit computes the plane again, not the last listing's.
        PlaneMemoScope memo({&file});
        EXPECT_EQ(file.m_Root->Describe(), after);
        EXPECT_EQ(file.m_Root->Describe(), after);
    }
    // Undo changes the point as well, so a plane remembered in the scope above would be wrong
    // here.
    ASSERT_TRUE(doc.Undo());
    {
        PlaneMemoScope memo({&file});
        EXPECT_EQ(file.m_Root->Describe(), before);
    }
    EXPECT_EQ(file.m_Root->Describe(), before);
}
