/*
 * Runs the track commands of CDatDocument on small archives built in a temporary folder, with
 * recorders in place of the file dialogs and message boxes.
 */
#include "documents/DatDocument.h"
#include "foundations/MemoryTreePanel.h"
#include "foundations/Paths.h"
#include "support/Fixtures.h"
#include "support/TrackBuilders.h"

#include <gtest/gtest.h>

TEST(DatDocumentTrack, CsvExportsGoThroughTheSaveDialog) {
    TempDir dir;
    TrkLayout trk;
    TrkSectionLayout s;
    // Comes back as the third column of the exported row.
    s.length = 19685;
    trk.sections = {s};
    WriteFile(dir / "x.dat", MakeArchive({{"x.trk", MakeTrk(trk)}, {"x.cam", MakeTvCam({})}}));
    RecordingHost host;
    RecordingFileDialogs dialogs;
    // Only the file dialogs are replaced here; messages still reach the RecordingHost made before.
    ScopedHost scope(HostServices{nullptr, &dialogs, nullptr, nullptr, nullptr});
    MemoryTreePanel panel;
    CDatDocument doc(panel);
    ASSERT_TRUE(doc.Open(dir / "x.dat"));

    // No answer has been set yet, which the recorder treats as Cancel.
    EXPECT_FALSE(doc.OnExportTrk()); // cancelled
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_TRUE(dialogs.requests[0].save);
    // In the track's folder, wherever the program was started.
    EXPECT_EQ(dialogs.requests[0].initialName, AbsolutePath(dir / "track.csv"));
    EXPECT_EQ(dialogs.requests[0].defaultExtension, "csv");
    EXPECT_EQ(dialogs.requests[0].filter, "Comma Separated Text(*.csv)|*.csv|All Files (*.*)|*.*|");

    dialogs.answer = dir / "chosen.csv";
    EXPECT_TRUE(doc.OnExportTrk());
    EXPECT_EQ(ReadFileBytes(dir / "chosen.csv"), ToBytes("1,0,19685,0,0,0,0,0,0,0.00\n"));

    // The folder does not exist, so opening the file fails. The message gives the suggested name,
    // cameras.csv, not the chosen c.csv.
    dialogs.answer = dir / "missing/folder/c.csv";
    EXPECT_FALSE(doc.OnExportCam());
    EXPECT_EQ(dialogs.requests.back().initialName, AbsolutePath(dir / "cameras.csv"));
    EXPECT_EQ(host.messages, std::vector<std::string>{"Cannot open cameras.csv"});
}

TEST(DatDocumentTrack, UpdateTrackWithoutATrack) {
    TempDir dir;
    // An archive that opens normally but holds no track.
    WriteFile(dir / "y.dat", MakeArchive({{"a.mip", {0}}}));
    RecordingHost host;
    MemoryTreePanel panel;
    CDatDocument doc(panel);
    ASSERT_TRUE(doc.Open(dir / "y.dat"));
    EXPECT_FALSE(doc.OnUpdateTrack());
    EXPECT_FALSE(doc.OnExportTrk());
    // Both calls fail, yet they leave one message between them.
    EXPECT_EQ(host.messages, std::vector<std::string>{"No Track Present"});
}
