/*
 * Checks the zoom of an image preview: a step in multiplies by 1.2, a step out by 0.8, and the
 * shown size is the image size times the zoom, truncated and kept within a 32-bit int.
 */
#include "images/MipPreview.h"

#include <gtest/gtest.h>

TEST(MipPreview, ZoomStepsAndTheStretchedRectangle) {
    CMipPreview p(128, 64);
    EXPECT_EQ(p.Zoom(), 1.0);
    EXPECT_EQ(p.Shown().width, 128);
    for (int i = 0; i < 3; ++i)
        p.ZoomIn();
    EXPECT_NEAR(p.Zoom(), 1.728, 1e-12);
    EXPECT_EQ(p.Shown().width, 221); // 221.184 truncated
    EXPECT_EQ(p.Shown().height, 110);

    CMipPreview q(100, 10);
    q.ZoomIn();
    q.ZoomOut();
    // In and out do not cancel: 1.2 times 0.8 is 0.96, so a height of 10 becomes 9.6 and shows as
    // 9.
    EXPECT_NEAR(q.Zoom(), 0.96, 1e-12);
    EXPECT_EQ(q.Shown().width, 96);
    EXPECT_EQ(q.Shown().height, 9);
}

TEST(MipPreview, EndlessZoomStaysWithinTheWindowsCoordinates) {
    CMipPreview p(256, 256);
    for (int i = 0; i < 200; ++i)
        p.ZoomIn();
    EXPECT_EQ(p.Shown().width, 2147483647);
    for (int i = 0; i < 2000; ++i)
        p.ZoomOut();
    EXPECT_EQ(p.Shown().width, 0);
}
