/*
 * Builds the six driving lines of a demo circuit and sends each through WriteLp and
 * CLp::ReadFromStream, so the checks see what a reader of the stored form would get. Spacing,
 * speed range and lateral offset are then compared with the circuit's own length and road width.
 * The order of the lines matters, because the later checks pick the race, minimum and pit lines by
 * index.
 */
#include "demo/AiLines.h"
#include "ailines/Lp.h"
#include "demo/Circuit.h"
#include "demo/DemoTrk.h"
#include "foundations/BinaryReader.h"
#include "support/Fixtures.h"
#include "track/TrackUnits.h"
#include "track/Trk.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <sstream>

TEST(DemoLines, SixLinesWithPlausibleSpeeds) {
    RecordingHost host;
    const CircuitDesign design = DesignCircuit(9);
    auto trk = BuildDemoTrk(design, 1, 9);
    const auto lines = BuildDemoLines(*trk, design.segments[0].length);
    ASSERT_EQ(lines.size(), 6u);
    const char* names[] = {"race.lp", "minrace.lp", "maxrace.lp", "pass1.lp", "pass2.lp", "pit.lp"};
    const double lap = Metres(trk->m_TrackLength);
    for (std::size_t i = 0; i < 6; ++i) {
        const DemoLine& line = lines[i];
        EXPECT_EQ(line.fileName, names[i]);
        std::ostringstream out;
        WriteLp(out, line.records);
        const std::string s = out.str();
        CLp lp;
        BinaryReader in = BinaryReader::FromBytes({s.begin(), s.end()});
        ASSERT_EQ(lp.ReadFromStream(in), 1);
        ASSERT_EQ(static_cast<std::size_t>(lp.m_RecordCount), line.records.size());
        EXPECT_NEAR(lp.m_RecordCount * 5.0, lap, 5.0) << "a record every five metres";

        // Speeds in hundreds of km/h: fast on the straights, slow in the tight bends.
        float slowest = 99, fastest = 0;
        // The bounds on value1 are therefore 60 to 160 km/h for the slowest record and 250 to 340
        // km/h for the fastest.
        for (const LpRecord& r : lp.m_Records) {
            slowest = std::min(slowest, r.value1);
            fastest = std::max(fastest, r.value1);
            EXPECT_GE(r.value5, -1);
            EXPECT_LE(r.value5, 1);
        }
        EXPECT_GT(slowest, 0.6f) << line.fileName;
        EXPECT_LT(slowest, 1.6f) << line.fileName;
        EXPECT_LT(fastest, 3.4f) << line.fileName;
        // Index 5 is the pit line, which is excused from reaching 250 km/h.
        if (i != 5) {
            EXPECT_GT(fastest, 2.5f) << line.fileName;
        }
    }
    EXPECT_EQ(host.log.str(), "");

    // The race line keeps to the road; the pit line runs down the pit lane at the limit.
    for (const LpRecord& r : lines[0].records)
        EXPECT_LE(std::abs(r.value3), kRoadHalfWidth);
    // Records are 5 m apart, so index length / 10 falls halfway along the first segment: for 400 m
    // it is record 40, at 200 m.
    const LpRecord& inPits =
        lines[5].records[static_cast<std::size_t>(design.segments[0].length / 10)];
    EXPECT_NEAR(inPits.value1, 0.8f, 1e-4);
    EXPECT_NEAR(inPits.value3, 20.0f, 1e-4);
    // The small margin allows equal speeds, but the minimum line may not start faster than the
    // race line.
    EXPECT_LT(lines[1].records[0].value1, lines[0].records[0].value1 + 1e-6f);
}
