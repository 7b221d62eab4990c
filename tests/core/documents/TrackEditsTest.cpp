/*
 * Checks that edits to a track archive run through the document, with undo, redo and the modified
 * mark. OpenTrack writes an archive into a temporary folder, opens it and collects the changes the
 * document announces. A test puts a callback into editors in place of a dialog, calls Explore on a
 * record, and then looks at the live record, the document's history and the saved bytes. The
 * callback gets a copy and its return value decides whether the edit is done, so it must be set
 * before Explore is called.
 */
#include "cameras/Cam.h"
#include "documents/DatDocument.h"
#include "documents/UpdateTrackEdit.h"
#include "foundations/MemoryTreePanel.h"
#include "support/Fixtures.h"
#include "support/TrackBuilders.h"
#include "track/Trk.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {
// Comparing the full output catches a change in a field that a test does not name. It is a
// template because CTrk and CCam are both saved this way.
template <class File> std::string Saved(File& file) {
    std::ostringstream out;
    file.WriteToStream(out);
    return out.str();
}

// A track archive with the sample TRK and a television CAM, opened as the editor would.
struct OpenTrack {
    OpenTrack() {
        CamLayout cams;
        CamLayout::Values tv{};
        tv[0] = 12.5;
        tv[4] = 1;
        cams.tv1 = {tv, tv};
        WriteFile(dir / "x.dat", MakeArchive({{"x.trk", MakeTrk(SampleTrkLayout())},
                                             {"x.cam", MakeTvCam(cams)}}));
        EXPECT_TRUE(doc.Open(dir / "x.dat"));
        // Subscribed after Open, so the list holds just what the tests cause. The callback keeps
        // this, so an OpenTrack must stay where it was built.
        doc.Changed().Subscribe([this](const Change& c) { changes.push_back(c); });
    }
    CTrk& trk() { return *doc.MainTrk(); }
    CCam& cam() { return *doc.MainCam(); }
    // Undo gives the bytes before, Redo the bytes after, each with the modified mark it had.
    template <class File> void ExpectUndoRedo(File& file, const std::string& before,
                                              const std::string& after) {
        // Call this right after one edit on a file whose mark was 0. It ends with the edit redone,
        // so file and history are left as they were found.
        EXPECT_EQ(Saved(file), after);
        EXPECT_EQ(file.m_Modified, 1);
        // A failed ASSERT leaves this helper but not the test that called it.
        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(Saved(file), before);
        EXPECT_EQ(file.m_Modified, 0);
        ASSERT_TRUE(doc.Redo());
        EXPECT_EQ(Saved(file), after);
        EXPECT_EQ(file.m_Modified, 1);
    }

    // The order of the members matters: dir is destroyed last, after the document that read from
    // it, and panel must exist before doc, which is built from it.
    TempDir dir;
    RecordingHost host;
    ScopedEditors editors;
    MemoryTreePanel panel;
    CDatDocument doc{panel};
    std::vector<Change> changes;
};
} // namespace

TEST(TrackEdits, RecordEditorsGoThroughTheDocumentAndUndo) {
    struct Case {
        const char* name;
        std::function<Observer&(CTrk&)> record;
        std::function<void(Observer&)> edit;
        const char* text;
    };
    // The return types are written out because a lambda would otherwise return the record by
    // value, and the test needs the one inside the track.
    const Case cases[] = {
        {"section", [](CTrk& t) -> Observer& { return t.m_Sections[1]; },
         [](Observer& r) { static_cast<TrackSection&>(r).m_Length = 4242; }, "Edit Track Section"},
        {"wall", [](CTrk& t) -> Observer& { return t.m_Walls[0]; },
         [](Observer& r) { static_cast<WallSection&>(r).m_Height = 77; }, "Edit Wall"},
        {"altitude", [](CTrk& t) -> Observer& { return t.m_Altitudes[3]; },
         [](Observer& r) { static_cast<AltitudeSection&>(r).m_UnknownY = 5; }, "Edit Altitude"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenTrack t;
        Observer& record = c.record(t.trk());
        const std::string before = Saved(t.trk());
        // The editor works on a copy: the record is untouched until the edit is applied.
        t.editors.trackRecord = [&](Observer& copy) {
            EXPECT_NE(&copy, &record);
            c.edit(copy);
            EXPECT_EQ(Saved(t.trk()), before);
            return true;
        };
        record.Explore();
        ASSERT_NE(t.doc.NextUndo(), nullptr);
        EXPECT_EQ(t.doc.NextUndo()->Text(), c.text);
        ASSERT_EQ(t.changes.size(), 1u);
        // The announced object is the record in the track, not the copy the editor had.
        EXPECT_EQ(t.changes[0].object, &record);
        // Without a real difference the undo check below would prove nothing.
        EXPECT_NE(Saved(t.trk()), before);
        t.ExpectUndoRedo(t.trk(), before, Saved(t.trk()));
    }
}

TEST(TrackEdits, CancelledEditorLeavesNoEdit) {
    OpenTrack t;
    t.editors.trackRecord = [](Observer& copy) {
        // The copy is changed before the cancel, so a write that got through to the track would
        // show in the saved bytes.
        static_cast<WallSection&>(copy).m_From = 1;
        return false;
    };
    const std::string before = Saved(t.trk());
    t.trk().m_Walls[1].Explore();
    EXPECT_EQ(t.doc.NextUndo(), nullptr);
    EXPECT_EQ(Saved(t.trk()), before);
    EXPECT_EQ(t.trk().m_Modified, 0);
    EXPECT_TRUE(t.changes.empty());
}

TEST(TrackEdits, ConfirmedWallEditWithoutChangeStillMarksTheTrack) {
    OpenTrack t;
    // Confirms without touching the copy. The edit is still recorded, so the mark goes to 1 and
    // one Undo takes it back to 0.
    t.editors.trackRecord = [](Observer&) { return true; };
    t.trk().m_Walls[0].Explore();
    EXPECT_EQ(t.trk().m_Modified, 1);
    EXPECT_TRUE(t.doc.Undo());
    EXPECT_EQ(t.trk().m_Modified, 0);
}

TEST(TrackEdits, CameraEditKeepsTheNameAndUndoes) {
    OpenTrack t;
    CCamera camera(&t.cam(), &t.cam().m_First[1]);
    const std::string before = Saved(t.cam());
    // The callback changes two numbers and the name, but just the numbers may reach the record:
    // its name stays TV1(1).
    t.editors.camera = [](CameraRecord& values, bool car) {
        EXPECT_FALSE(car);
        values.Float(2) = 3.25f;
        values.Int(13) = -4;
        values.m_Name = "renamed";
        return true;
    };
    camera.Explore();
    EXPECT_EQ(t.cam().m_First[1].m_Name, "TV1(1)");
    EXPECT_FLOAT_EQ(t.cam().m_First[1].Float(2), 3.25f);
    EXPECT_EQ(t.doc.NextUndo()->Text(), "Edit Camera");
    t.ExpectUndoRedo(t.cam(), before, Saved(t.cam()));
}

TEST(TrackEdits, UpdateTrackIsOneStepThatRestoresEveryStartAndTheLength) {
    OpenTrack t;
    t.trk().m_Sections[1].m_Start = 5; // out of step with the lengths
    // The start was written past the document, so the mark is set by hand to the value that Undo
    // has to bring back.
    t.trk().m_Modified = 0;
    const std::string before = Saved(t.trk());
    EXPECT_TRUE(t.doc.OnUpdateTrack());
    // Section 1 starts where section 0 ends, at 19685. The track length is the sum of the section
    // lengths, 19685 + 3090545 = 3110230, in place of the stored 3000000.
    EXPECT_EQ(t.trk().m_Sections[1].m_Start, 19685);
    EXPECT_EQ(t.trk().m_TrackLength, 19685 + 19685 * 157);
    EXPECT_NE(t.host.log.str().find("New Track Length=3110230"), std::string::npos);
    EXPECT_EQ(t.doc.NextUndo()->Text(), "Update Track");
    t.ExpectUndoRedo(t.trk(), before, Saved(t.trk()));
    // ExpectUndoRedo left the update done, so it is undone once more to look at the old values.
    ASSERT_TRUE(t.doc.Undo());
    EXPECT_EQ(t.trk().m_Sections[1].m_Start, 5);
    EXPECT_EQ(t.trk().m_TrackLength, 3000000);

    // Once in step, a second update changes nothing and leaves no step to undo.
    ASSERT_TRUE(t.doc.Redo());
    t.trk().m_Modified = 0;
    EXPECT_TRUE(t.doc.OnUpdateTrack());
    EXPECT_EQ(t.doc.NextUndo()->Text(), "Update Track");
    EXPECT_EQ(t.trk().m_Modified, 0);
    // The text checked above would be the same for a second step; one Undo that works and one that
    // fails show that there is a single step.
    EXPECT_TRUE(t.doc.Undo());
    EXPECT_FALSE(t.doc.Undo());
}

TEST(TrackEdits, AnEditUndoneIsDroppedByTheNextOne) {
    OpenTrack t;
    t.editors.trackRecord = [](Observer& copy) {
        static_cast<TrackSection&>(copy).m_Unk5 += 1;
        return true;
    };
    // Raises m_Unk5 of section 0 to 1, and the Undo takes it back to 0. The edit of section 1 then
    // drops the redo, so the first edit cannot return.
    t.trk().m_Sections[0].Explore();
    ASSERT_TRUE(t.doc.Undo());
    t.trk().m_Sections[1].Explore();
    EXPECT_EQ(t.doc.NextRedo(), nullptr);
    EXPECT_EQ(t.trk().m_Sections[0].m_Unk5, 0);
    EXPECT_EQ(t.trk().m_Sections[1].m_Unk5, 1);
}
