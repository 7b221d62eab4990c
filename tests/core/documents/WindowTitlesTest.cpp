#include "documents/WindowTitles.h"

#include <gtest/gtest.h>

TEST(WindowTitles, EachWindowOfATrackSaysWhatItShows) {
    EXPECT_EQ(FileWindowTitle("/tracks/demo/demo.dat"), "demo.dat");
    EXPECT_EQ(FileWindowTitle("demo.dat"), "demo.dat");
    EXPECT_EQ(ViewWindowTitle("demo.dat", ""), "demo.dat");
    EXPECT_EQ(ViewWindowTitle("demo.dat", "Track View"), "demo.dat \u2014 Track View");
    EXPECT_EQ(ViewWindowTitle("demo.dat", "LP Charts"), "demo.dat \u2014 LP Charts");
    EXPECT_EQ(MemberWindowTitle("demo.dat", "hut.3do"), "demo.dat \u203a hut.3do");
    EXPECT_EQ(MemberWindowTitle("", "hut.3do"), "hut.3do");
}
