/*
 * Places demo cameras round a generated track, writes and rereads them, and checks each against
 * the track's own geometry. In a camera record, Float(1) is the distance along the track, Float(2)
 * the sideways offset and Float(3) the height. ComputeCentreLine runs before the lookups by
 * distance and the camera placement in both tests.
 */
#include "demo/DemoCameras.h"
#include "cameras/Cam.h"
#include "cameras/CameraPlacement.h"
#include "demo/Circuit.h"
#include "demo/DemoTrk.h"
#include "foundations/BinaryReader.h"
#include "support/Fixtures.h"
#include "support/SectionWalk.h"
#include "track/TrackUnits.h"
#include "track/Trk.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>

TEST(DemoCameras, TelevisionCamerasAlongTheTrackBeyondItsBarriers) {
    RecordingHost host;
    for (int scale : {1, 3}) {
        auto trk = BuildDemoTrk(DesignCircuit(4), scale, 4);
        auto built = BuildDemoCameras(*trk, scale, 4);
        std::ostringstream out;
        ASSERT_EQ(built->WriteToStream(out), 1);
        const std::string s = out.str();
        CCam cam;
        BinaryReader in = BinaryReader::FromBytes({s.begin(), s.end()});
        ASSERT_EQ(cam.ReadFromStream(in), 1);
        // Nothing may be left over, so the reader consumes exactly what the writer produced.
        EXPECT_EQ(in.Remaining(), 0u);
        EXPECT_EQ(cam.m_Variant, CCam::Variant::Television);
        // The counts grow with the scale: at 3 there are 24 cameras in the first list and 15 in
        // the second, and the pit is named Pit(15).
        EXPECT_EQ(cam.m_FirstCount, 8 * scale);
        EXPECT_EQ(cam.m_SecondCount, 5 * scale);
        EXPECT_EQ(cam.m_Pit.m_Name, "Pit(" + std::to_string(5 * scale) + ")");

        const double lap = Metres(trk->m_TrackLength);
        // Starts below zero so that a first camera at distance 0 still counts as ascending.
        double previous = -1;
        for (const CameraRecord& r : cam.m_First) {
            EXPECT_GT(r.Float(1), previous) << "in order along the track";
            previous = r.Float(1);
        }
        trk->ComputeCentreLine(0, 0);
        cam.ForEachCamera([&](CameraRecord& r) {
            EXPECT_GE(r.Float(1), 0);
            EXPECT_LT(r.Float(1), lap);
            EXPECT_GT(r.Float(3), 2) << "above the ground";
            // Outside the barrier of the section the camera looks at.
            const TrackSection* sec = trk->SectionAtDistance(r.Float(1));
            // A failure here ends the check for this camera only, before sec is used.
            ASSERT_NE(sec, nullptr);
            const auto& walls = trk->m_Walls;
            const double left = Metres(walls[static_cast<std::size_t>(sec->m_WallIndexStart)].m_To);
            const double right =
                Metres(walls[static_cast<std::size_t>(sec->m_WallIndexStart) + 5].m_To);
            // The offset must lie beyond one of the two walls. With walls at 12 and -12, an offset
            // of 15 or -15 passes and 5 fails.
            EXPECT_TRUE(r.Float(2) > left || r.Float(2) < right) << r.m_Name;
            EXPECT_TRUE(PlaceCamera(*trk, r).has_value()) << r.m_Name;
        });
    }
    EXPECT_EQ(host.log.str(), "");
}

// The demo's sections and cameras: the table-backed lookups answer as the walk does, and so
// does the camera placement built on them.
TEST(DemoCameras, LookupsByDistanceAgreeWithTheWalkOnTheDemo) {
    RecordingHost host;
    auto trk = BuildDemoTrk(DesignCircuit(4), 3, 4);
    auto cam = BuildDemoCameras(*trk, 3, 4);
    trk->ComputeCentreLine(0, 0);
    ExpectLookupsMatchWalk(*trk, "demo");
    cam->ForEachCamera([&](CameraRecord& r) {
        const double d = r.Float(1);
        const TrackSection* s = trk->SectionAtDistance(d);
        // Both lookups must return the very same section object, or both null; only then are the
        // distances compared, and they must be exactly equal.
        EXPECT_EQ(s, WalkSectionAtDistance(*trk, d)) << r.m_Name;
        if (s) {
            EXPECT_EQ(trk->DistanceToSection(*s), WalkDistanceToSection(*trk, *s)) << r.m_Name;
        }
    });
}
