#include "foundations/WriteBehind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>

namespace {

// Keeps what it is given, up to a limit past which it takes nothing more.
class Recorder : public std::streambuf {
public:
    explicit Recorder(std::size_t limit = std::string::npos) : m_Limit(limit) {}
    std::string text;
    int syncs = 0;

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        auto take = std::min(static_cast<std::size_t>(n), m_Limit - text.size());
        text.append(s, take);
        return static_cast<std::streamsize>(take);
    }
    int overflow(int c) override {
        char ch = static_cast<char>(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
    int sync() override {
        ++syncs;
        return 0;
    }

private:
    std::size_t m_Limit;
};

// Pieces of every size, single characters among them, several buffers' worth in all.
std::string WriteMixed(std::ostream& out) {
    std::string expected;
    for (int i = 0; i < 40; ++i) {
        std::string piece(static_cast<std::size_t>(i * i * 97 + 1),
                          static_cast<char>('a' + i % 26));
        out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
        out.put(static_cast<char>('0' + i % 10));
        expected += piece;
        expected += static_cast<char>('0' + i % 10);
    }
    std::string large(3 << 20, 'z');
    out << large;
    return expected + large;
}

TEST(WriteBehindBuf, HandsOverEveryByteInOrder) {
    Recorder target;
    std::string expected;
    {
        WriteBehindBuf behind(target);
        std::ostream out(&behind);
        expected = WriteMixed(out);
        out.flush();
        EXPECT_TRUE(out.good());
        EXPECT_FALSE(behind.Failed());
        EXPECT_EQ(target.text, expected); // all there once flushed
        EXPECT_EQ(target.syncs, 1);
        out << "tail";
    } // what is left goes out as it closes
    EXPECT_EQ(target.text, expected + "tail");
}

TEST(WriteBehindBuf, ReportsATargetThatTookLess) {
    Recorder target(1000);
    WriteBehindBuf behind(target);
    std::ostream out(&behind);
    WriteMixed(out);
    out.flush();
    EXPECT_TRUE(behind.Failed());
    EXPECT_TRUE(out.bad());
    EXPECT_EQ(target.text.size(), 1000u);
}

} // namespace

TEST(WriteBehindBuf, AppendsAWholeFileInItsPlaceAmongTheWrites) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    std::string middle(3 << 20, 'm'); // several of the writer's pieces
    middle += "end of file";
    ASSERT_EQ(std::fwrite(middle.data(), 1, middle.size(), file), middle.size());
    ASSERT_EQ(std::fflush(file), 0);
    Recorder target;
    std::string expected;
    {
        WriteBehindBuf behind(target);
        std::ostream out(&behind);
        expected = WriteMixed(out);
        behind.AppendFile(fileno(file));
        char* room = behind.Room(5); // text built in place after it
        std::memcpy(room, "after", 5);
        behind.Wrote(5);
        out << "tail";
        out.flush();
        EXPECT_FALSE(behind.Failed());
    }
    EXPECT_EQ(target.text, expected + middle + "aftertail");
    std::fclose(file);

    // A file that cannot be read makes the writing fail, as a target taking less does.
    Recorder other;
    WriteBehindBuf behind(other);
    std::ostream out(&behind);
    out << "before";
    behind.AppendFile(-1);
    out.flush();
    EXPECT_TRUE(behind.Failed());
}
