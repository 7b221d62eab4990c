// The section editor's wall profile on the demo track, whose sections run both ways.
#include "archive/Dat.h"
#include "demo/DemoTrack.h"
#include "documents/FileKinds.h"
#include "documents/RecordDialogs.h"
#include "support/Fixtures.h"
#include "track/Trk.h"

#include <gtest/gtest.h>

TEST(WallProfile, EverySectionWithWallsDrawsInsideThePanel) {
    TempDir dir;
    RecordingHost host;
    ASSERT_TRUE(MakeDemoTrack(dir / "t", DemoOptions{}, nullptr));
    CDat dat(CreateFileForName);
    ASSERT_EQ(dat.Open(dir / "t/demo.dat"), 1);
    auto* trk = dynamic_cast<CTrk*>(dat.FindMainTrk());
    ASSERT_NE(trk, nullptr);
    trk->Load(0);
    ASSERT_FALSE(trk->m_Sections.empty());
    const int w = 360, h = 140;
    int drawn = 0;
    for (std::size_t i = 0; i < trk->m_Sections.size(); ++i) {
        TrackSection s = trk->m_Sections[i];
        s.m_Trk = trk;
        if (s.m_WallCount <= 0)
            continue;
        auto lines = CTrackEdit(s).WallProfile(w, h);
        EXPECT_EQ(lines.size(), static_cast<std::size_t>(2 * s.m_WallCount - 1)) << "section " << i;
        for (const ProfileLine& l : lines) {
            EXPECT_TRUE(l.x1 >= 0 && l.x1 <= w && l.x2 >= 0 && l.x2 <= w) << "section " << i;
            EXPECT_TRUE(l.y1 >= 0 && l.y1 <= h && l.y2 >= 0 && l.y2 <= h) << "section " << i;
        }
        ++drawn;
    }
    EXPECT_GT(drawn, 0);
}
