#include "foundations/Host.h"
#include "foundations/Log.h"
#include "foundations/Progress.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {
struct RecordingProgress : IProgressDisplay {
    void Show() override { events.push_back("show"); }
    void Set(const std::string& text, int pos) override {
        events.push_back(text + "@" + std::to_string(pos));
    }
    void Close() override { events.push_back("close"); }
    std::vector<std::string> events;
};
} // namespace

TEST(Log, BothChannelsShareOneOrderWhenBoundTogether) {
    std::ostringstream panel;
    {
        ScopedLogs logs(panel);
        LogOut() << "a";
        LogErr() << "b" << std::endl;
        LogOut() << "x.3do"
                 << " loading.....";
        LogErr() << "Failed" << std::endl;
    }
    EXPECT_EQ(panel.str(), "ab\nx.3do loading.....Failed\n");
}

// The loading messages of the error channel go with it, unless a host sends them elsewhere; a
// scope that binds another error channel takes them along, and gives them back.
TEST(Log, LoadingMessagesFollowTheErrorChannelUnlessSentElsewhere) {
    std::ostringstream panel, quiet, inner;
    ScopedLogs logs(panel);
    LogProgress() << "Reading LP files" << std::endl;
    EXPECT_EQ(panel.str(), "Reading LP files\n");

    ScopedHost host(HostServices{.progressLog = &quiet});
    LogProgress() << "Loading Tree" << std::endl;
    LogErr() << "Cannot Find Main Trk file" << std::endl;
    EXPECT_EQ(panel.str(), "Reading LP files\nCannot Find Main Trk file\n");
    EXPECT_EQ(quiet.str(), "Loading Tree\n");
    {
        ScopedLogs sameErr(inner, LogErr()); // the normal channel only: still quiet
        LogProgress() << "a" << std::endl;
    }
    {
        ScopedLogs silent(inner);
        LogProgress() << "b" << std::endl;
    }
    EXPECT_EQ(quiet.str(), "Loading Tree\na\n");
    EXPECT_EQ(inner.str(), "b\n");
    EXPECT_EQ(Host().progressLog, &quiet);
}

TEST(Progress, OpensAtZeroAndClosesAtHundred) {
    RecordingProgress display;
    ScopedHost host(HostServices{nullptr, nullptr, &display, nullptr, nullptr});
    {
        CProgress early;
        early.Update("Done", 100); // never shown: nothing to close
        EXPECT_FALSE(early.IsShown());
    }
    EXPECT_TRUE(display.events.empty());
    {
        CProgress p;
        p.Update("Unpacking", 0);
        p.Update("a", 50);
        p.Update("Done", 100);
        EXPECT_FALSE(p.IsShown());
        // A closed progress object can open again: position 0 shows the display a second time, and
        // the destructor then gives the close that 100 would have given.
        p.Update("again", 0);
    } // destroyed while shown: closes
    EXPECT_EQ(display.events, (std::vector<std::string>{"show", "Unpacking@0", "a@50", "Done@100",
                                                        "close", "show", "again@0", "close"}));
}
