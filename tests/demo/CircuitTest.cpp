/*
 * Checks the geometry of generated circuits over a range of seeds: each must close on itself, turn
 * through one full circle in total and keep its parts apart. A hand-made layout with a known gap
 * then checks the clearance measure that the first test depends on.
 */
#include "demo/Circuit.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(DemoCircuit, EverySeedGivesAClosedCircuitWithRoomBetweenItsParts) {
    for (std::uint64_t seed = 0; seed < 24; ++seed) {
        const CircuitDesign d = DesignCircuit(seed);
        double turn = 0;
        for (const CircuitSegment& s : d.segments) {
            if (s.curved) {
                turn += s.turnDegrees;
                EXPECT_GT(s.radius, 20) << "seed " << seed;
            } else {
                EXPECT_GE(s.length, 60) << "seed " << seed;
            }
        }
        // The turns are added up with their signs, so bends in opposite directions cancel and 360
        // remains.
        EXPECT_NEAR(turn, 360, 1e-9) << "seed " << seed;
        double x, y;
        DesignEnd(d, x, y);
        EXPECT_LT(std::hypot(x, y), 1e-6) << "seed " << seed;
        EXPECT_GE(DesignClearance(d, 100, 10), 40) << "seed " << seed;
        EXPECT_GT(d.Length(), 1500) << "seed " << seed;
        EXPECT_LT(d.Length(), 5000) << "seed " << seed;
    }
}

TEST(DemoCircuit, SeedsVaryTheCircuit) {
    EXPECT_EQ(DesignCircuit(5).Length(), DesignCircuit(5).Length());
    EXPECT_NE(DesignCircuit(5).Length(), DesignCircuit(6).Length());
}

TEST(DemoCircuit, ClearanceSeesTwoStraightsSideBySide) {
    // Out 200 m, a tight turn about, and back 30 m beside the way out.
    CircuitDesign d;
    // The fields are curved, length, turn in degrees and radius. A half circle of radius 15 is
    // about 47.1 m long and puts the return straight 2 * 15 = 30 m to the side.
    d.segments = {{false, 200, 0, 0}, {true, 3.14159265 * 15, 180, 15}, {false, 200, 0, 0}};
    EXPECT_NEAR(DesignClearance(d, 100, 5), 30, 0.5);
}
