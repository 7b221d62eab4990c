/*
 * Writes through std::ostream objects into an OutputStreamBuf and checks what reaches a recording
 * sink: the pieces of text in written order, and the index of the line to show at the top. Both
 * streams of the first test share one buffer, so their pending text joins before it is handed
 * over.
 */
#include "foundations/OutputLog.h"

#include <gtest/gtest.h>
#include <ostream>
#include <vector>

namespace {
struct RecordingSink : IOutputSink {
    void AppendText(const std::string& text, std::size_t firstVisible) override {
        appends.push_back(text);
        top = firstVisible;
    }
    std::vector<std::string> appends;
    std::size_t top = 0;
};
} // namespace

TEST(OutputLog, BothChannelsJoinUntilALineEndAndTheLastLineGoesToTheTop) {
    RecordingSink sink;
    OutputStreamBuf buf(sink);
    std::ostream out(&buf), err(&buf);
    out << "a";
    EXPECT_TRUE(sink.appends.empty()); // pending until a flush
    err << "b" << std::endl;
    EXPECT_EQ(buf.Text(), "ab\n");
    EXPECT_EQ(sink.top, 0u);
    out << "x.3do loading.....";
    out.flush();
    err << "done" << std::endl;
    out << "third" << std::endl;
    EXPECT_EQ(buf.Text(), "ab\nx.3do loading.....done\nthird\n");
    // Line indexes start at 0, and the line end after "third" does not open a further line: "ab"
    // is 0, the loading line is 1, "third" is 2.
    EXPECT_EQ(sink.top, 2u); // "third" is the first visible line
    // Each flush hands over only what is new.
    EXPECT_EQ(sink.appends, (std::vector<std::string>{"ab\n", "x.3do loading.....", "done\n",
                                                      "third\n"}));
}

TEST(OutputLog, AFullBufferFlushesWithoutLosingOrReorderingText) {
    RecordingSink sink;
    OutputStreamBuf buf(sink, 8);
    std::ostream out(&buf);
    std::string line(50, 'x');
    out << line << "yz";
    std::string joined;
    for (const std::string& s : sink.appends)
        joined += s;
    EXPECT_EQ(joined, buf.Text()); // flushed in pieces, nothing held back twice
    out << std::endl;
    EXPECT_EQ(buf.Text(), line + "yz\n");
    EXPECT_EQ(buf.LastLine(), 0u);
}
