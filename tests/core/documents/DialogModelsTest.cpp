/*
 * Drives the dialogs' models without any window: a test hands over the field texts a user would
 * have typed and checks the message returned, or the values taken. Accept gives an empty result
 * when OK may close the dialog and a message when it must stay open. Where a 3DO node is edited,
 * Open3do supplies a document on a real file, and queued answers in RecordingDialogs play the
 * user. Such edits are judged by the saved bytes, which must change, return on Undo and come back
 * on Redo.
 */
#include "cameras/CameraRecord.h"
#include "documents/DatDocument.h"
#include "documents/Document3do.h"
#include "documents/NodeDialogs.h"
#include "documents/PolygonEditor.h"
#include "documents/RecordDialogs.h"
#include "documents/SmallDialogs.h"
#include "foundations/MemoryTreePanel.h"
#include "foundations/Profile.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/Objects.h"
#include "model3do/Polygons.h"
#include "support/Fixtures.h"
#include "support/Model3doBuilder.h"
#include "track/Trk.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
// Two states of a file count as equal when they would be written as the same bytes, so a
// comparison also catches changes outside the field a test looks at.
std::string Saved(C3do& file) {
    std::ostringstream out;
    file.WriteToStream(out);
    return out.str();
}

std::vector<std::string> Texts(const CValueDialog& d) {
    std::vector<std::string> t;
    for (int i = 0; i < d.FieldCount(); ++i)
        t.push_back(d.Text(i));
    return t;
}

// A 3DO document on a file of the bytes given, with recorded dialogs.
struct Open3do {
    // The file has to be written before the document opens it. The members, doc included, are
    // already built when this body runs.
    explicit Open3do(const std::vector<std::uint8_t>& bytes) {
        WriteFile(dir / "n.3do", bytes);
        doc.OnOpenDocument(dir / "n.3do");
    }
    C3do& file() { return *doc.m_3do; }
    Node& root() { return *file().m_Root; }
    // The edit undone gives the bytes before, redone the bytes after.
    void ExpectUndoRedo(const std::string& before) {
        // Expects exactly one step since `before` was taken, because it undoes once. It ends with
        // the edit redone, so a test can carry on from the changed file. A failed ASSERT leaves
        // this helper, not the calling test.
        const std::string after = Saved(file());
        EXPECT_NE(after, before);
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(Saved(file()), before);
        ASSERT_TRUE(doc.Redo());
        EXPECT_EQ(Saved(file()), after);
    }

    // Members are built in this order and destroyed in reverse. doc comes last because it is given
    // panel, which therefore outlives it.
    TempDir dir;
    RecordingHost host;
    RecordingDialogs dialogs;
    MemoryTreePanel panel;
    CMy3DOEditorDoc doc{panel};
};
} // namespace

// Plays scripts of typing, pressing Calculate and pressing OK. In the expected numbers Delta4 is
// three times Delta1 and Delta5 twice Delta2. Changing Delta1 or Delta2 makes the matching term
// stale, and OK is refused until that term is calculated again.
TEST(DialogModels, AltitudeEditorKeepsDerivedTermsInStep) {
    AltitudeSection a;
    a.m_Delta1 = 10, a.m_Delta2 = 20, a.m_Delta3 = 30, a.m_StartHeight = 40;
    a.m_Delta4 = 30, a.m_Delta5 = 40;
    enum Step { Type, Calc, Ok };
    // For Type the field is the text typed into, for Calc the button pressed; Ok ignores it. The
    // expected message is compared for Ok alone.
    struct Action {
        Step step;
        int field;
        const char* text;
        const char* expect; // the message OK gives, or "" when it closes
    };
    struct Case {
        const char* name;
        std::vector<Action> actions;
        std::int32_t delta4, delta5;
        std::int64_t nextStart;
    };
    using E = CAlltitudeEditor;
    // The next start is the start height plus the first three deltas. With Delta1 typed as 100
    // that is 40 + 100 + 20 + 30 = 190, and Delta4 becomes 300. With Delta1 as 1 and Delta2 as 2
    // it is 40 + 1 + 2 + 30 = 73.
    const Case cases[] = {
        {"delta 1 needs Delta 4",
         {{Type, E::kDelta1, "100", ""}, {Ok, 0, "", E::kDelta4Stale},
          {Calc, E::kCalculate4, "", ""}, {Ok, 0, "", ""}},
         300, 40, 190},
        {"start alone needs nothing", {{Type, E::kStart, "1000", ""}, {Ok, 0, "", ""}}, 30, 40,
         1060},
        {"both stale: Delta 4 first",
         {{Type, E::kDelta1, "1", ""}, {Type, E::kDelta2, "2", ""}, {Ok, 0, "", E::kDelta4Stale},
          {Calc, E::kCalculate4, "", ""}, {Ok, 0, "", E::kDelta5Stale},
          {Calc, E::kCalculate5, "", ""}, {Ok, 0, "", ""}},
         3, 4, 73},
        // Typing half a number is no error and marks nothing; OK then refuses it.
        {"a half-typed number", {{Type, E::kDelta1, "-", ""}, {Ok, 0, "", "Please enter an integer in Delta1 (d1)."}}, 30,
         40, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAlltitudeEditor d(a);
        std::vector<std::string> texts = Texts(d);
        // The starting value, 40 + 10 + 20 + 30, is checked again for each case, so no script may
        // depend on the one before.
        EXPECT_EQ(texts[E::kNextStart], "100");
        for (const Action& act : c.actions) {
            if (act.step == Type) {
                texts[static_cast<std::size_t>(act.field)] = act.text;
                // The texts are read back only when the model reports a change. For the half-typed
                // "-" it reports none, so the "-" stays in place and is what OK later refuses.
                if (d.TextChanged(act.field, texts))
                    texts = Texts(d);
            } else if (act.step == Calc) {
                EXPECT_FALSE(d.Press(act.field, texts));
                // Calculate writes its result into the model; without reading it back, OK would be
                // handed the old text of the term.
                texts = Texts(d);
            } else {
                // value_or turns the empty result, which means the dialog closes, into the "" used
                // in the cases.
                EXPECT_EQ(d.Accept(texts).value_or(""), act.expect);
            }
        }
        EXPECT_EQ(d.m_Values.m_Delta4, c.delta4);
        EXPECT_EQ(d.m_Values.m_Delta5, c.delta5);
        EXPECT_EQ(d.NextStart(), c.nextStart);
    }
}

TEST(DialogModels, AltitudeCalculateTooLargeIsRefused) {
    AltitudeSection a;
    CAlltitudeEditor d(a);
    auto texts = Texts(d);
    // Three times this is 3000000000, above the 32-bit limit of 2147483647. Delta1 itself fits, so
    // typing it is accepted and only the calculation fails.
    texts[CAlltitudeEditor::kDelta1] = "1000000000";
    ASSERT_TRUE(d.TextChanged(CAlltitudeEditor::kDelta1, texts));
    EXPECT_EQ(d.Press(CAlltitudeEditor::kCalculate4, Texts(d)).value_or(""),
              "Delta4 must be between -2147483648 and 2147483647.");
    // A refused calculation must not clear the mark, or OK would accept a Delta4 that no longer
    // matches Delta1.
    EXPECT_TRUE(d.m_Delta4Stale);
}

TEST(DialogModels, NumberFieldsRefuseTextAndWidth) {
    struct Case {
        const char* text;
        const char* message;
    };
    // 4294967296 is 2 to the power 32 and would turn into 0 if it were cut to 32 bits, so the
    // range has to be checked on a wider value. Spaces around a number are allowed.
    const Case cases[] = {
        {"12x", "Please enter an integer in From."},
        {"", "Please enter an integer in From."},
        {"4294967296", "From must be between -2147483648 and 2147483647."},
        {" -7 ", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WallSection w;
        w.m_From = 5;
        CWallEdit d(w);
        auto texts = Texts(d);
        texts[0] = c.text;
        EXPECT_EQ(d.Accept(texts).value_or(""), c.message);
        // *c.message is zero for an empty message, so a refused text must leave the 5 and an
        // accepted one must store -7.
        EXPECT_EQ(d.m_Values.m_From, *c.message ? 5 : -7);
    }
}

// A section's indices into the TRK's tables are held to them once changed; the values the
// file came with are kept even when they lie outside.
TEST(DialogModels, SectionIndicesStayInTheirTables) {
    // Only the sizes of the tables matter here: valid wall indices are 0 to 2, valid altitude
    // indices 0 and 1.
    CTrk trk;
    trk.m_Walls.resize(3);
    trk.m_Altitudes.resize(2);
    struct Case {
        int field;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {12, "2", ""},
        {12, "3", "Wall 3 is not in the track's table of 3 walls."},
        {12, "-1", "Wall -1 is not in the track's table of 3 walls."},
        {12, "9", ""}, // what the file came with
        {10, "2", "Altitude 2 is not in the track's table of 2 altitudes."},
        {10, "1", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.field) + ":" + c.text);
        TrackSection s;
        s.m_Trk = &trk;
        // Deliberately outside the table of 3. Typing "9" is therefore no change and passes, and
        // the altitude cases can succeed with this wall index left alone.
        s.m_WallIndexStart = 9;
        CTrackEdit d(s);
        auto texts = Texts(d);
        texts[static_cast<std::size_t>(c.field)] = c.text;
        EXPECT_EQ(d.Accept(texts).value_or(""), c.message);
    }
}

TEST(DialogModels, CarCameraKeepsItsMissingValues) {
    CameraRecord r;
    // Gives the 14 values different contents, k for the integers and k + 0.5 for the floats, so a
    // value stored under the wrong number would show. Values count from 1 but fields from 0, hence
    // k - 1 below.
    for (int k = 1; k <= 14; ++k)
        (CameraRecord::IsInteger(k) ? r.Int(k) = k : (r.Float(k) = k + 0.5f, 0));
    CCamEdit d(true, r);
    ASSERT_EQ(d.FieldCount(), 14);
    EXPECT_EQ(d.Label(10), "Camera Unknown 11:(Picture \"orientation\")");
    // Offers 99 for every field, the disabled ones included. Values 1 to 9 must take it, while 10
    // to 14 must keep what the record had.
    std::vector<std::string> texts(14, "99");
    ASSERT_FALSE(d.Accept(texts));
    for (int k = 1; k <= 14; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(d.Enabled(k - 1), k < 10);
        const double v = CameraRecord::IsInteger(k) ? d.m_Values.Int(k) : d.m_Values.Float(k);
        const double was = CameraRecord::IsInteger(k) ? r.Int(k) : r.Float(k);
        EXPECT_EQ(v, k < 10 ? 99.0 : was);
    }
    // With the flag false the last field is enabled, so the restriction belongs to the car camera
    // and not to the record.
    CCamEdit tv(false, r);
    EXPECT_TRUE(tv.Enabled(13));
}

TEST(DialogModels, WallProfileDrawsOnlyWhatTheTablesHold) {
    CTrk trk;
    // Walls stand at offsets -100, 0 and 100 on ground at 0, 10 and 20, so their tops lie at 50,
    // 60 and 70.
    for (int i = 0; i < 3; ++i) {
        WallSection w;
        w.m_From = i * 100 - 100;
        w.m_Height = 50;
        trk.m_Walls.push_back(w);
        AltitudeSection a;
        a.m_StartHeight = i * 10;
        trk.m_Altitudes.push_back(a);
    }
    // The middle wall is at offset 0, which lands at x = 10 + 100 = 110. Ground height 0 is drawn
    // at y = 85, so its foot at 10 gives 75 and its top at 60 gives 25. From the second wall on,
    // each wall line is followed by the ground line that joins it to the wall before.
    TrackSection s;
    s.m_Trk = &trk;
    s.m_WallCount = 3;
    // Offsets -100..100 and heights 0..70 in 200 x 80 inside the margin: scale 1, centred
    // vertically (5 spare pixels above and below).
    EXPECT_EQ(CTrackEdit(s).WallProfile(220, 100),
              (std::vector<ProfileLine>{{10, 85, 10, 35},
                                        {110, 75, 110, 25},
                                        {10, 85, 110, 75},
                                        {210, 65, 210, 15},
                                        {110, 75, 210, 65}}));
    struct Case {
        const char* name;
        std::int32_t start, count, altitude;
    };
    // Walls and altitudes are read in parallel, one altitude per wall. Starting either at index 1
    // with a count of 3 would need index 3 in tables that end at 2, and then nothing is drawn, not
    // even the part that exists.
    const Case empty[] = {{"no walls", 0, 0, 0},
                          {"walls past the table", 1, 3, 0},
                          {"altitudes past the table", 0, 3, 1},
                          {"negative index", -1, 2, 0}};
    for (const Case& c : empty) {
        SCOPED_TRACE(c.name);
        // All three values are set each time, so nothing carries over from the previous case.
        s.m_WallIndexStart = c.start, s.m_WallCount = c.count, s.m_AltitudeIndex = c.altitude;
        EXPECT_TRUE(CTrackEdit(s).WallProfile(220, 100).empty());
    }
}

TEST(DialogModels, WallProfileFitsThePanelWhateverTheValues) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> from, height, start;
    };
    // Covers what could spoil the scaling: falling offsets, heights far from zero, negative wall
    // heights, and sets with no width at all, such as one wall or two at the same offset.
    const Case cases[] = {
        {"mirrored: offsets falling", {196850, 0, -196850}, {19685, 0, 39370}, {0, 0, 0}},
        {"ordinary heights far above the panel", {-100000, 100000}, {20000, 20000},
         {5000000, 5000000}},
        {"below ground", {0, 50, 100}, {-3000, -10, 0}, {-900000, -900100, -900200}},
        {"one wall", {1234}, {19685}, {0}},
        {"all at one offset", {7, 7}, {100, 200}, {0, 10}},
    };
    const int w = 300, h = 120;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTrk trk;
        for (std::size_t i = 0; i < c.from.size(); ++i) {
            WallSection wall;
            wall.m_From = c.from[i];
            wall.m_Height = c.height[i];
            trk.m_Walls.push_back(wall);
            AltitudeSection a;
            a.m_StartHeight = c.start[i];
            trk.m_Altitudes.push_back(a);
        }
        TrackSection s;
        s.m_Trk = &trk;
        s.m_WallCount = static_cast<std::int32_t>(c.from.size());
        auto lines = CTrackEdit(s).WallProfile(w, h);
        // One line for each wall and one ground line between neighbours: three walls give 5, a
        // single wall gives 1.
        ASSERT_EQ(lines.size(), 2 * c.from.size() - 1);
        // The minimums start at the far edge and the maximums at 0, so the first point replaces
        // them.
        int minX = w, maxX = 0, minY = h, maxY = 0;
        for (const ProfileLine& l : lines)
            for (auto [x, y] : {std::pair{l.x1, l.y1}, std::pair{l.x2, l.y2}}) {
                EXPECT_GE(x, 10);
                EXPECT_LE(x, w - 10);
                EXPECT_GE(y, 10);
                EXPECT_LE(y, h - 10);
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
        // It fills the panel one way or the other.
        EXPECT_TRUE(maxX - minX >= w - 22 || maxY - minY >= h - 22) << minX << " " << maxX;
        // Mirrored sections stay mirrored: the first wall is drawn right of the last.
        if (c.from.front() > c.from.back()) {
            // The first line is the first wall, and the last line ends at the foot of the last
            // wall, so these two x values give the direction.
            EXPECT_GT(lines.front().x1, lines.back().x2);
        }
    }
}

TEST(DialogModels, NodeEditorOkIsOneEditAndCancelLeavesTheNode) {
    // A plane selector with one empty child.
    Open3do t(SingleRecord3do(0, 6, Ints({2, -1})));
    // Taken before any dialog runs, so it serves both as the state Cancel must keep and as the
    // state Undo must restore.
    const std::string before = Saved(t.file());
    t.dialogs.Cancel();
    EXPECT_EQ(EditNode(t.root(), &t.doc), 0);
    EXPECT_EQ(Saved(t.file()), before);
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].labels, std::vector<std::string>{"Plane Number"});
    EXPECT_EQ(t.dialogs.shown[0].texts, std::vector<std::string>{"2"});
    EXPECT_EQ(t.dialogs.shown[0].description,
              "Flavor 6 Plane Selection used in collision detection?");

    t.dialogs.Ok({"abc"}); // refused, the dialog stays open
    // Answers are used up in the order queued. The refused "abc" does not end the dialog, so this
    // one is read within the same EditNode call, which returns 1 for a changed node.
    t.dialogs.Ok({"7"});
    EXPECT_EQ(EditNode(t.root(), &t.doc), 1);
    EXPECT_EQ(t.dialogs.messages, std::vector<std::string>{"Please enter an integer in Plane Number."});
    EXPECT_EQ(static_cast<NodeSix&>(t.root()).m_PlaneIndex, 7);
    t.ExpectUndoRedo(before);
}

TEST(DialogModels, NodeWithoutEditorSaysSoAndAsksNoRebuild) {
    Open3do t(SingleRecord3do(0, 7, Ints({0, -1, -1})));
    // The result 0 is the same as for Cancel: nothing changed. The notice goes through the host
    // and no dialog is opened.
    EXPECT_EQ(EditNode(t.root(), &t.doc), 0);
    ASSERT_EQ(t.host.messages.size(), 1u);
    EXPECT_EQ(t.host.messages[0], "No Editor For this Node type " + t.root().Describe());
    EXPECT_TRUE(t.dialogs.shown.empty());
}

TEST(DialogModels, BoundingBoxRefusesPointsOutsideTheTable) {
    // The file has three points; the box's own values stay acceptable.
    Open3do t(SingleRecord3do(0, 0x19, Ints({0, 1, 2, 0, 1, 2, 0, 9, -1})));
    const std::string before = Saved(t.file());
    // Changes the seventh index from 0 to 3, one past the table's last point. The eighth is 9 and
    // lies outside as well, but it is the file's own value, so the message names just the 3.
    t.dialogs.Ok({"0", "1", "2", "0", "1", "2", "3", "9"});
    t.dialogs.Ok({"0", "1", "2", "0", "1", "2", "2", "9"});
    EXPECT_EQ(EditNode(t.root(), &t.doc), 1);
    EXPECT_EQ(t.dialogs.messages,
              std::vector<std::string>{"Point 3 is not in the file's table of 3 points."});
    EXPECT_EQ(static_cast<NodeNineteen&>(t.root()).m_BoxPoints[6], 2);
    EXPECT_EQ(static_cast<NodeNineteen&>(t.root()).m_BoxPoints[7], 9);
    t.ExpectUndoRedo(before);
}

TEST(DialogModels, DistanceSwitchListsByTextAndEditsTheChildShown) {
    // The fourth number is the count of children; a distance and a child of -1 follow for each.
    // Twelve children are enough for text order and number order to differ.
    Bytes body = Ints({1, 2, 3, 12});
    for (int i = 0; i < 12; ++i)
        body.f32(static_cast<float>(i) + 0.5f).i32(-1);
    Open3do t(SingleRecord3do(0, 0x11, body));
    auto& node = static_cast<NodeEleven&>(t.root());
    const std::string before = Saved(t.file());
    CDistanceSwitchEdit d(node, &t.doc);
    auto lines = d.ListLines();
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], "[0] = 0.5000");
    EXPECT_EQ(lines[1], "[1] = 1.5000");
    EXPECT_EQ(lines[2], "[10] = 10.5000");
    EXPECT_EQ(lines[3], "[11] = 11.5000");
    EXPECT_EQ(lines[4], "[2] = 2.5000");
    EXPECT_EQ(d.ChildOfLine(2), 10);

    t.dialogs.Ok({"42.25"});
    d.ActivateLine(2);
    ASSERT_EQ(t.dialogs.shown.size(), 1u);
    EXPECT_EQ(t.dialogs.shown[0].labels, std::vector<std::string>{"Child Parameter"});
    EXPECT_EQ(t.dialogs.shown[0].texts, std::vector<std::string>{"10.5"});
    // Child 10 has changed and its neighbour in the list, child 1, has not. 42.25 can be compared
    // exactly because a float holds it without rounding.
    EXPECT_EQ(node.m_Distances[10], 42.25);
    EXPECT_EQ(node.m_Distances[1], 1.5);
    EXPECT_EQ(d.ListLines()[2], "[10] = 42.2500");
    // Stored at once: the outer dialog's Cancel keeps it; it is its own step.
    t.ExpectUndoRedo(before);
}

TEST(DialogModels, SpriteColourChooser) {
    // Point 1, colour 0x10203040, string 0, scale 2, value 5.
    Open3do t(SingleRecord3do(0, 3, Bytes().i32(1).i32(0x10203040).i32(0).f32(2).i32(5).i32(-1)));
    auto& node = static_cast<NodeSrb&>(t.root());
    const std::string before = Saved(t.file());
    CEditSrb d(node);
    // The colour word is alpha, red, green, blue from the top byte down: 0x10203040 gives 16, 32,
    // 48 and 64. The fields show red, green and blue first and alpha after them.
    EXPECT_EQ(Texts(d), (std::vector<std::string>{"0", "1", "32", "48", "64", "16", "2", "5"}));
    // An empty answer is Cancel in the colour chooser, so alpha must stay 16. The chooser still
    // opens on the present colour, here red 32.
    t.dialogs.colours.push_back(std::nullopt);
    EXPECT_FALSE(d.Press(0, Texts(d)));
    EXPECT_EQ(Texts(d)[CEditSrb::kAlpha], "16");
    EXPECT_EQ(t.dialogs.colourPresets.back().red, 32);
    t.dialogs.colours.push_back(DialogColour{1, 2, 3});
    EXPECT_FALSE(d.Press(0, Texts(d)));
    // Choosing a colour also sets alpha to 255, the 0xFF on top. The cast is needed because the
    // word is stored signed and this value exceeds the signed range.
    EXPECT_EQ(d.ColourWord(), static_cast<std::int32_t>(0xFF010203u));

    auto texts = Texts(d);
    texts[CEditSrb::kRed] = "256";
    EXPECT_EQ(d.Accept(texts).value_or(""), "Red must be between 0 and 255.");
    // Neither the chooser nor the refused OK has reached the node; up to here the changes live in
    // the dialog.
    EXPECT_EQ(node.m_SpriteColour, 0x10203040);
    ASSERT_FALSE(d.Accept(Texts(d)));
    // The node changes when the document runs the edit, which is also what makes the step
    // undoable.
    t.doc.Do(d.MakeEdit());
    EXPECT_EQ(node.m_SpriteColour, static_cast<std::int32_t>(0xFF010203u));
    t.ExpectUndoRedo(before);
}

namespace {
// A textured polygon of four vertices over four points, under no plane selector; with
// `selector`, under a texture selector naming "tex" (offset 0; "sky" is at 4).
std::vector<std::uint8_t> TexturedQuad(bool selector = false) {
    Bytes body;
    // The 4 is the vertex count and has to match the four coordinate pairs and four point indices
    // written next. The colour is checked by a later test.
    body.i32(0).i32(0x00112233).i32(4);
    const float uv[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (auto& p : uv)
        body.f32(p[0]).f32(p[1]);
    for (int i = 0; i < 4; ++i)
        body.i32(i);
    PrimBuilder prim(0);
    // The polygon is added first because the selector names it by the number Add returns. The root
    // is then the selector or, without one, the polygon itself.
    const std::int32_t polygon = prim.Add(0x81F, body);
    prim.SetRoot(selector ? prim.Add(5, Ints({polygon, 1, 0})) : polygon);
    return Make3do(0, {{"SZYX", XyzsData({{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 1, 0}})},
                       {"NRTS", StrnData({"tex", "sky"})},
                       {"MIRP", prim.Data()}});
}
} // namespace

// Runs through the list buttons on one polygon, step after step. The buttons act on the document
// at once, so each is undone and redone before the next, and the bytes saved after it become the
// baseline for the following check.
TEST(DialogModels, PolygonEditorListCommands) {
    using L = CPolygonEditor::List;
    Open3do t(TexturedQuad());
    auto* polygon = dynamic_cast<NodePolygon*>(&t.root());
    ASSERT_TRUE(polygon);
    ASSERT_EQ(polygon->m_VertexCount, 4);
    const std::string original = Saved(t.file());
    CPolygonEditor e(*polygon, &t.doc);
    EXPECT_EQ(e.TextureNames(), (std::vector<std::string>{"tex", "sky"}));
    EXPECT_EQ(e.Lines(L::TexCoords)[1], "u=0.0000 v=1.0000");
    EXPECT_FALSE(e.ListEnabled(L::Colours));
    EXPECT_TRUE(e.Lines(L::Normals).empty());

    // No plane selector above: -99 and the plane buttons only complain.
    EXPECT_EQ(e.Text(CPolygonEditor::kPlaneA), "-99");
    e.PlaneEdit();
    e.Recalculate();
    EXPECT_EQ(t.host.messages, (std::vector<std::string>{CPolygonEditor::kConfusedPlane,
                                                         CPolygonEditor::kConfusedPlane}));
    e.NormalEdit();
    EXPECT_EQ(t.host.messages.back(), CPolygonEditor::kConfusedNormal);

    // Up moves the point index, and the selection, not the texture coordinates.
    const auto tex = e.Lines(L::TexCoords);
    e.Select(L::Vertices, 2);
    e.VertexUp();
    EXPECT_EQ(e.Selected(L::Vertices), 1);
    EXPECT_EQ(polygon->Vertices()[1], 2);
    EXPECT_EQ(polygon->Vertices()[2], 1);
    EXPECT_EQ(e.Lines(L::TexCoords), tex);
    t.ExpectUndoRedo(original);
    const std::string moved = Saved(t.file());

    // Removing the second of four keeps the others in order, with their coordinates.
    e.Select(L::Vertices, 1);
    e.VertexRemove();
    ASSERT_EQ(polygon->m_VertexCount, 3);
    EXPECT_EQ(polygon->Vertices()[0], 0);
    EXPECT_EQ(polygon->Vertices()[1], 1);
    EXPECT_EQ(polygon->Vertices()[2], 3);
    EXPECT_EQ(e.Lines(L::TexCoords),
              (std::vector<std::string>{tex[0], tex[2], tex[3]}));
    t.ExpectUndoRedo(moved);
    const std::string removed = Saved(t.file());

    // A new vertex goes at the end and starts with point 0 and coordinates 0, 0.
    e.VertexAdd();
    ASSERT_EQ(polygon->m_VertexCount, 4);
    EXPECT_EQ(polygon->Vertices()[3], 0);
    EXPECT_EQ(e.Lines(L::TexCoords)[3], "u=0.0000 v=0.0000");
    t.ExpectUndoRedo(removed);

    // A point index outside the table is refused in the vertex dialog.
    e.Select(L::Vertices, 0);
    // The table has four points, so 3 is the last valid index and 4 is refused; the second answer
    // then closes the dialog.
    t.dialogs.Ok({"4"});
    t.dialogs.Ok({"3"});
    e.VertexEdit();
    EXPECT_EQ(t.dialogs.messages.back(), "Point 4 is not in the file's table of 4 points.");
    EXPECT_EQ(polygon->Vertices()[0], 3);
}

// Separates the two kinds of change in this editor: list buttons work at once, while the colour
// waits for OK.
TEST(DialogModels, PolygonEditorColourOnlyOnOk) {
    Open3do t(TexturedQuad());
    auto& polygon = static_cast<NodePolygon&>(t.root());
    const std::string before = Saved(t.file());
    // Cancel after a reorder keeps the order and not the colour.
    t.dialogs.polygonEditor = [](CPolygonEditor& e) {
        e.Select(CPolygonEditor::List::Vertices, 0);
        e.VertexDown();
        auto texts = Texts(e);
        texts[CPolygonEditor::kRed] = "255";
        EXPECT_FALSE(e.Accept(texts));
        // The callback's result says how the dialog closed, false being Cancel. Accept found no
        // error in red 255, yet the colour must stay as it was.
        return false;
    };
    // Returns 1 in spite of Cancel, because the reorder has already changed the node.
    EXPECT_EQ(EditNode(polygon, &t.doc), 1);
    EXPECT_EQ(polygon.m_Colour, 0x00112233);
    EXPECT_EQ(polygon.Vertices()[0], 1);
    const std::string reordered = Saved(t.file());
    EXPECT_NE(reordered, before);

    t.dialogs.polygonEditor = [](CPolygonEditor& e) {
        auto texts = Texts(e);
        // 300 is refused first; then 128, which is 0x80, goes into the top byte and turns
        // 0x00112233 into 0x80112233.
        texts[CPolygonEditor::kAlpha] = "300";
        EXPECT_EQ(e.Accept(texts).value_or(""), "Alpha must be between 0 and 255.");
        texts[CPolygonEditor::kAlpha] = "128";
        return !e.Accept(texts);
    };
    EditNode(polygon, &t.doc);
    EXPECT_EQ(polygon.m_Colour, static_cast<std::int32_t>(0x80112233u));
    t.ExpectUndoRedo(reordered);
}

// The texture is stored in the selector above the polygon, as the offset of a string, so choosing
// one edits the selector and not the polygon.
TEST(DialogModels, PolygonEditorTextureChoiceNamesTheSelectorsString) {
    {
        // Under no selector the choice has nothing to write.
        Open3do t(TexturedQuad());
        const std::string before = Saved(t.file());
        CPolygonEditor e(static_cast<NodePolygon&>(t.root()), &t.doc);
        EXPECT_FALSE(e.TextureSelectable());
        EXPECT_EQ(e.TextureIndex(), -1);
        e.SelectTexture(1);
        EXPECT_EQ(Saved(t.file()), before);
        // Checks the undo list as well as the bytes: a step that changed nothing would still leave
        // an entry there.
        EXPECT_FALSE(t.doc.NextUndo());
    }
    Open3do t(TexturedQuad(true));
    Node& selector = t.root();
    // These checks guard the access to m_Children[0] and the cast that follow.
    ASSERT_EQ(selector.m_Flavor, 5);
    ASSERT_EQ(selector.m_Children.size(), 1u);
    auto* polygon = dynamic_cast<NodePolygon*>(selector.m_Children[0]);
    ASSERT_TRUE(polygon);
    const std::string before = Saved(t.file());
    CPolygonEditor e(*polygon, &t.doc);
    ASSERT_TRUE(e.TextureSelectable());
    EXPECT_EQ(e.TextureIndex(), 0);
    EXPECT_EQ(e.Text(CPolygonEditor::kTexture), "(0)");
    // The texture already shown and a line past the list change nothing.
    e.SelectTexture(0);
    e.SelectTexture(2);
    EXPECT_FALSE(t.doc.NextUndo());

    // Applied at once, before OK, as its own step: Cancel keeps it.
    e.SelectTexture(1);
    // Index and offset are different numbers: "tex" takes three characters and a terminator, so
    // the string at index 1 starts at offset 4. The polygon reports the new value through its
    // selector.
    EXPECT_EQ(selector.m_StringOffset, 4);
    EXPECT_EQ(polygon->FindSelectionValue(), 4);
    EXPECT_EQ(e.TextureIndex(), 1);
    EXPECT_EQ(e.Text(CPolygonEditor::kTexture), "(4)");
    ASSERT_TRUE(t.doc.NextUndo());
    EXPECT_EQ(t.doc.NextUndo()->Text(), "Change Texture");
    t.ExpectUndoRedo(before);
}

TEST(DialogModels, ImageNamesHoldTwelveCharacters) {
    CImageFileEditor d("tree1");
    EXPECT_EQ(d.m_Caption, "Select File...");
    EXPECT_TRUE(d.Accept({"twelve_chars"}) == std::nullopt);
    EXPECT_EQ(d.m_Name, "twelve_chars");
    // A refused name leaves m_Name at the last one accepted, as the check below shows.
    EXPECT_EQ(d.Accept({"thirteen_char"}).value_or(""),
              "A file name can have at most 12 characters.\n\"thirteen_char\" has 13.");
    EXPECT_EQ(d.m_Name, "twelve_chars");
    // Long names are cut to their first 24 characters in the message, while the length given is
    // the full 200.
    EXPECT_EQ(d.Accept({std::string(200, 'a')}).value_or(""),
              "A file name can have at most 12 characters.\n\"" + std::string(24, 'a') +
                  "...\" has 200.");
    EXPECT_EQ(d.Accept({""}).value_or(""), "A file name cannot be empty.");
    EXPECT_EQ(d.m_Name, "twelve_chars");
}

TEST(DialogModels, ProjectSettingsDecideTheTreeQuestion) {
    struct Case {
        const char* always;
        const char* ask;
        TreeOnOpen expect;
    };
    // "Always" wins over "ask": with both set the tree is read without a question. With neither it
    // is skipped.
    const Case cases[] = {{"0", "1", TreeOnOpen::Ask},
                          {"1", "1", TreeOnOpen::Read},
                          {"1", "0", TreeOnOpen::Read},
                          {"0", "0", TreeOnOpen::Skip}};
    MemoryProfile fresh;
    EXPECT_EQ(TreeOnOpenFrom(fresh), TreeOnOpen::Ask);
    for (const Case& c : cases) {
        MemoryProfile profile;
        MemoryTreePanel panel;
        CDatDocument doc{panel};
        CProjectSettingsDialog d(doc, profile);
        EXPECT_EQ(Texts(d), (std::vector<std::string>{"Unknown", "Unknown", "0", "1"}));
        // The first two fields are read-only, so "x" and "y" are ignored. Accept just takes the
        // texts into the dialog; writing them to the profile is left to OnOk.
        ASSERT_FALSE(d.Accept({"x", "y", c.always, c.ask}));
        EXPECT_EQ(d.m_Output, "Unknown"); // read-only
        EXPECT_EQ(TreeOnOpenFrom(profile), TreeOnOpen::Ask); // only OK writes
        d.OnOk();
        EXPECT_EQ(TreeOnOpenFrom(profile), c.expect);
    }
}

// The Run functions show a dialog and write to the caller's variables only after an accepted OK.
// They return false, or no name, on Cancel.
TEST(DialogModels, TableRecordEditorsTouchTheValuesOnlyOnOk) {
    RecordingDialogs dialogs;
    // Passed by reference below, so a value written too early would show up here.
    std::int32_t stringOffset = 4, treeOffset = 8, value = 3;
    std::array<double, 4> plane = {0.1, 0.2, 0.3, 0.4};
    dialogs.Cancel();
    EXPECT_FALSE(RunHandleDialog(stringOffset, treeOffset));
    EXPECT_EQ(dialogs.shown.back().caption, "Handle Editor");
    EXPECT_EQ(dialogs.shown.back().labels, (std::vector<std::string>{"String_Offset:", "Tree_Offset:"}));
    EXPECT_EQ(dialogs.shown.back().texts, (std::vector<std::string>{"4", "8"}));
    // A bad number is refused and the next answer is read; nothing half-taken.
    dialogs.Ok({"5", "x"});
    // The second number is one more than a 32-bit integer can hold. Its 5 is fine, but a refusal
    // discards the whole answer.
    dialogs.Ok({"5", "2147483648"});
    dialogs.Ok({"-1", "9"});
    EXPECT_TRUE(RunHandleDialog(stringOffset, treeOffset));
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(stringOffset, -1);
    EXPECT_EQ(treeOffset, 9);

    // 1e39 is larger than a 32-bit float can hold. It does not close the dialog, so the queued
    // Cancel is read next and the plane keeps its values.
    dialogs.Ok({"1", "2", "3", "1e39"});
    dialogs.Cancel();
    EXPECT_FALSE(RunPlaneDialog(plane));
    EXPECT_EQ(plane[3], 0.4);
    // Accepts the texts as shown. They must carry enough digits for 0.1 and the others to be read
    // back as the very same doubles.
    dialogs.Ok();
    EXPECT_TRUE(RunPlaneDialog(plane));
    EXPECT_EQ(plane, (std::array<double, 4>{0.1, 0.2, 0.3, 0.4})); // exactly, through the text

    dialogs.Ok({"12"});
    EXPECT_TRUE(RunDataDialog(value));
    EXPECT_EQ(value, 12);
    EXPECT_EQ(dialogs.shown.back().labels.front(), "Data Value:");

    // Has 15 characters, over the limit of 12, so the next answer is used.
    dialogs.Ok({"a_name_too_long"});
    dialogs.Ok({"tree2"});
    EXPECT_EQ(RunImageNameDialog("tree1").value_or(""), "tree2");
    dialogs.Cancel();
    EXPECT_EQ(RunImageNameDialog("tree1"), std::nullopt);
}
