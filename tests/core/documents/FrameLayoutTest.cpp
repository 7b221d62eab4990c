#include "documents/FrameLayout.h"

#include <gtest/gtest.h>

using frame_layout::Rect;

TEST(FrameLayout, FirstFrameTakesMostOfTheScreenAndNeverMore) {
    struct Case {
        Rect available;
    } cases[] = {
        {{0, 0, 1920, 1040}},   // a usual screen less its panel
        {{0, 0, 960, 510}},     // the same at a scale factor of 2
        {{0, 0, 640, 360}},     // a scale factor of 3
        {{1920, 28, 2560, 1412}}, // a second screen, right of the first
        {{0, 0, 7680, 4320}},   // very large: the frame stays of a usable size
    };
    for (const Case& c : cases) {
        const Rect& a = c.available;
        SCOPED_TRACE(a.width);
        Rect r = frame_layout::FirstFrame(a);
        EXPECT_GE(r.x, a.x);
        EXPECT_GE(r.y, a.y);
        EXPECT_LE(r.x + r.width, a.x + a.width);
        EXPECT_LE(r.y + r.height, a.y + a.height);
        if (a.width <= 2560) {
            EXPECT_GE(r.width, a.width * 0.8);
            EXPECT_GE(r.height, a.height * 0.8);
        }
        EXPECT_LE(r.width, 2400);
    }
}

TEST(FrameLayout, PanelsFitTheirTextsWithinTheFrame) {
    // Room for about forty characters of a tree text, but never a third of the frame.
    EXPECT_EQ(frame_layout::TreePanelWidth(7, 1700), 7 * 42);
    EXPECT_EQ(frame_layout::TreePanelWidth(7, 600), 200);
    EXPECT_GE(frame_layout::TreePanelWidth(0, 100), 120);
    // Six lines of output and the dock's frame, at most a quarter of the frame's height.
    EXPECT_EQ(frame_layout::OutputPanelHeight(17, 1000), 17 * 8);
    EXPECT_EQ(frame_layout::OutputPanelHeight(17, 400), 100);
}
