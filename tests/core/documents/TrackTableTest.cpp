/*
 * Checks the table that lists a track's sections, and the texts of the project settings.
 * FillTrackTable builds the model from a CTrk, with one row per section, fourteen text columns and
 * a picture for the row. TrackTableRowsChanged turns a change announced by the document into a row
 * number, kAllRows or kNoRows, and RefillTrackTableRow then rewrites a single row. The settings
 * test opens a project, a plain archive and nothing at all, and compares the texts.
 */
#include "archive/Dat.h"
#include "documents/Change.h"
#include "documents/DatDocument.h"
#include "documents/ProjectSettings.h"
#include "documents/TrackTable.h"
#include "foundations/MemoryTreePanel.h"
#include "support/Fixtures.h"
#include "support/TrackBuilders.h"
#include "track/Trk.h"

#include <gtest/gtest.h>

namespace {
// The first section has many different values, so a swapped column would show. The second is a
// curve with the curvature passed in, and the third keeps the defaults.
TrkLayout ThreeSections(std::int32_t curvature) {
    TrkLayout layout;
    TrkSectionLayout straight;
    straight.length = 19685;
    // Too large for a signed 32 bit number, so the table shows 3221225472 - 4294967296 =
    // -1073741824.
    straight.orientation = 3221225472u; // shown signed
    straight.unk1 = 11;
    straight.unk2 = 12;
    straight.unk3 = 13;
    straight.unk5 = 15;
    straight.unk6 = 0x3fc00000; // shown as its integer
    straight.altitudeIndex = 4;
    straight.wallCount = 2;
    straight.wallIndexStart = 6;
    TrkSectionLayout curve;
    curve.type = 2;
    curve.curvature = curvature;
    curve.start = 19685;
    curve.length = 100;
    layout.sections = {straight, curve, TrkSectionLayout{}};
    return layout;
}

struct OpenedTrack {
    explicit OpenedTrack(const TrkLayout& layout) {
        WriteFile(dir / "t.dat", MakeArchive({{"t.trk", MakeTrk(layout)}}));
        EXPECT_TRUE(doc.Open(dir / "t.dat"));
    }
    // Declared first and so destroyed last, after the document that read from it.
    TempDir dir;
    RecordingHost host;
    MemoryTreePanel panel;
    CDatDocument doc{panel};
};
} // namespace

TEST(TrackTable, HeadingsCellsAndImages) {
    OpenedTrack t(ThreeSections(-536870912));
    TrackTableModel m = FillTrackTable(t.doc.MainTrk());
    EXPECT_EQ(m.headings,
              (std::vector<std::string>{"Index", "Type", "Start", "Length", "Orientation", "Unk3",
                                        "XC", "YC", "Unk4", "Unk5", "Unk6", "Altitude Index",
                                        "Wall Count", "Wall Index"}));
    ASSERT_EQ(m.RowCount(), 3);
    // Columns 5 to 7 hold unk3, unk1 and unk2 in that order, which gives 13, 11, 12. Column 10 is
    // 0x3fc00000 written out as 1069547520.
    EXPECT_EQ(m.cells[0],
              (std::vector<std::string>{"0", "1", "0", "19685", "-1073741824", "13", "11", "12",
                                        "0", "15", "1069547520", "4", "2", "6"}));
    EXPECT_EQ(m.cells[1][8], "-536870912"); // the curvature under "Unk4"
    EXPECT_EQ(m.images, (std::vector<TreeImage>{TreeImage::StraightSection, TreeImage::CurvedBackSection,
                                               TreeImage::StraightSection}));
    // The sign of the curvature picks the picture: the negative one above gave CurvedBackSection,
    // 5 gives CurvedSection. The unnamed OpenedTrack lives until the end of this statement, so the
    // track is valid while the table is filled.
    EXPECT_EQ(FillTrackTable(OpenedTrack(ThreeSections(5)).doc.MainTrk()).images[1], TreeImage::CurvedSection);
}

TEST(TrackTable, NoTrackGivesNoColumns) {
    EXPECT_TRUE(FillTrackTable(nullptr).headings.empty());
    // A CTrk that has read no file is treated like no track at all.
    CTrk unread;
    TrackTableModel m = FillTrackTable(&unread);
    EXPECT_TRUE(m.headings.empty());
    EXPECT_EQ(m.RowCount(), 0);
}

// A section's edit and its undo refresh its one row; other changes all rows or none.
TEST(TrackTable, ChangesSayWhichRowsToShowAgain) {
    OpenedTrack t(ThreeSections(0));
    ScopedEditors editors;
    editors.trackRecord = [](Observer& record) {
        static_cast<TrackSection&>(record).m_Length = 777;
        return true;
    };
    CTrk* trk = t.doc.MainTrk();
    TrackTableModel m = FillTrackTable(trk);
    std::vector<int> rows;
    // The handler runs within Explore and Undo, so the cells can be checked right after those
    // calls.
    t.doc.Changed().Subscribe([&](const Change& c) {
        rows.push_back(TrackTableRowsChanged(c, trk));
        // Row numbers start at 0, so kAllRows and kNoRows have to be negative for this test to
        // keep them away from the refill.
        if (rows.back() >= 0) {
            EXPECT_TRUE(RefillTrackTableRow(m, trk, rows.back()));
        }
    });
    trk->m_Sections[2].Explore();
    EXPECT_EQ(m.cells[2][3], "777");
    ASSERT_TRUE(t.doc.Undo());
    EXPECT_EQ(m.cells[2][3], "0");
    t.doc.Announce({ChangeTarget::File, ChangeKind::Changed, trk});
    WallSection wall;
    t.doc.Announce({ChangeTarget::Record, ChangeKind::Changed, trk, &wall});
    // In order: the edit, its undo, the whole file, and a wall, which has no row in this table.
    EXPECT_EQ(rows, (std::vector<int>{2, 2, kAllRows, kNoRows}));
    CTrk other;
    // A changed file matters just when it is the track shown.
    EXPECT_EQ(TrackTableRowsChanged({ChangeTarget::File, ChangeKind::Changed, &other}, trk), kNoRows);
    // The rows are 0 to 2, so 3 is refused.
    EXPECT_FALSE(RefillTrackTableRow(m, trk, 3));
}

TEST(TrackTable, ActivatingARowEditsThatSectionAndRefills) {
    OpenedTrack t(ThreeSections(0));
    ScopedEditors editors;
    int opened = 0;
    editors.trackRecord = [&](Observer& record) {
        ++opened;
        static_cast<TrackSection&>(record).m_Length = 777;
        return true;
    };
    // Opens section 1 in the editor, where its length goes from 100 to 777, and returns a table
    // that already holds the new value.
    TrackTableModel m = ActivateTrackTableRow(t.doc, 1);
    EXPECT_EQ(m.cells[1][3], "777");
    EXPECT_EQ(m.cells[2][2], "0"); // later starts wait for "Update Track"
    // -1 means no row: the table is filled as usual but no editor opens, so the count stays at 1.
    EXPECT_EQ(ActivateTrackTableRow(t.doc, -1).cells[1][3], "777");
    EXPECT_EQ(opened, 1);
    ASSERT_TRUE(t.doc.Undo());
    EXPECT_EQ(FillTrackTable(t.doc.MainTrk()).cells[1][3], "100");
}

TEST(ProjectSettings, TextsForAProjectATrackAndNoArchive) {
    TempDir dir;
    RecordingHost host;
    MemoryTreePanel panel;
    std::filesystem::create_directories(dir.path() / "Temp");
    WriteFile(dir / "Temp/a.trk", MakeTrk(ThreeSections(0)));
    // The first line is the output name checked below. The track it lists is written beforehand,
    // so it is there when the project is opened.
    WriteFile(dir / "Temp/m.pck", std::string("monza.dat\r\n1\r\na.trk\r\n"));
    CDatDocument project(panel);
    ASSERT_TRUE(project.Open(dir / "Temp/m.pck"));
    ProjectSettings s = ProjectSettingsFor(project);
    EXPECT_EQ(s.outputTrackFile, "monza.dat");
    EXPECT_EQ(s.trackDirectory, project.m_Dat->TrackFolder());
    EXPECT_FALSE(s.alwaysLoadTree);
    EXPECT_FALSE(s.askAboutTree);

    WriteFile(dir / "x.dat", MakeArchive({{"x.trk", MakeTrk(ThreeSections(0))}}));
    CDatDocument archive(panel);
    ASSERT_TRUE(archive.Open(dir / "x.dat"));
    // An opened archive that is not a project has no output name, while the document with nothing
    // open below gives Unknown for both texts.
    EXPECT_EQ(ProjectSettingsFor(archive).outputTrackFile, "");

    CDatDocument empty(panel);
    s = ProjectSettingsFor(empty);
    EXPECT_EQ(s.outputTrackFile, "Unknown");
    EXPECT_EQ(s.trackDirectory, "Unknown");
}
