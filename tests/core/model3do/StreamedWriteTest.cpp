// A writer that passes its bytes on through a small window gives the stream exactly the bytes
// a writer holding the whole file would, whatever seeks back, skips and long runs it is given.
#include "foundations/AtomicFile.h"
#include "model3do/ByteStreams.h"

#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Writes the same mix to any writer: fields patched behind the window and across its start,
// seeks past the end, runs longer than the window, places filled by the caller.
void WriteMix(ByteWriter& out, unsigned seed) {
    std::mt19937 random(seed);
    auto below = [&](std::size_t n) { return n ? random() % n : 0; };
    std::vector<std::uint8_t> run(300);
    for (int step = 0; step < 400; ++step) {
        switch (below(6)) {
        case 0:
            out.Seek(below(out.Written() + 1));
            break;
        case 1:
            out.Seek(out.Written() + below(12)); // the bytes skipped read 0
            break;
        case 2: {
            for (auto& b : run)
                b = static_cast<std::uint8_t>(random());
            out.Bytes(run.data(), 1 + below(run.size()));
            break;
        }
        case 3: {
            const std::size_t n = 1 + below(40);
            std::uint8_t* at = out.Place(n);
            for (std::size_t i = 0; i < n; ++i)
                at[i] = static_cast<std::uint8_t>(step + i);
            break;
        }
        default:
            out.I32(static_cast<std::int32_t>(random()));
            out.Seek(out.Written());
        }
    }
}

std::string Held(unsigned seed) {
    ByteWriter out(0);
    WriteMix(out, seed);
    return std::string(reinterpret_cast<const char*>(out.Data()), out.Written());
}

// Takes bytes and can tell its position, but cannot go back.
class FrontToBack : public std::streambuf {
public:
    std::string text;

protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        text.append(s, static_cast<std::size_t>(n));
        return n;
    }
    int overflow(int c) override {
        text.push_back(static_cast<char>(c));
        return c;
    }
    pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) override {
        return off == 0 && dir == std::ios_base::cur ? pos_type(off_type(text.size()))
                                                     : pos_type(off_type(-1));
    }
};

TEST(StreamedWrite, GivesTheStreamTheBytesOfAWholeBuffer) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        const std::string expected = Held(seed);
        for (std::size_t window : {1u, 7u, 64u, 4096u}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << ", window " << window);
            std::ostringstream stream;
            stream << "before"; // the writer counts from where the stream stood
            ByteWriter out(0, stream, window);
            WriteMix(out, seed);
            ASSERT_TRUE(out.Finish());
            EXPECT_EQ(stream.str(), "before" + expected);
            EXPECT_EQ(static_cast<std::size_t>(stream.tellp()), 6 + expected.size());
        }
        // A stream that cannot go back gets the whole file at the end.
        FrontToBack once;
        std::ostream stream(&once);
        ByteWriter out(0, stream, 7);
        WriteMix(out, seed);
        ASSERT_TRUE(out.Finish());
        EXPECT_EQ(once.text, expected);
    }
}

TEST(StreamedWrite, AFileWrittenUnderATemporaryNameGetsTheSameBytes) {
    TempDir dir;
    const std::string path = (dir.path() / "out.3do").string();
    const std::string expected = Held(5);
    {
        AtomicFileWriter file(path);
        ASSERT_TRUE(file.IsOpen());
        file.Stream() << "head";
        ByteWriter out(0, file.Stream(), 16);
        WriteMix(out, 5);
        ASSERT_TRUE(out.Finish());
        file.Stream() << "tail"; // after the patches, at the end
        ASSERT_TRUE(file.Commit());
    }
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "head" + expected + "tail");
}

// Takes a limited number of bytes, and can go back within them.
class Full : public std::stringbuf {
protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        return str().size() + static_cast<std::size_t>(n) > 100 ? 0 : std::stringbuf::xsputn(s, n);
    }
};

TEST(StreamedWrite, AStreamThatTakesNoMoreIsAFailure) {
    Full full;
    std::ostream stream(&full);
    ByteWriter out(0, stream, 16);
    WriteMix(out, 6);
    EXPECT_FALSE(out.Finish());
}

} // namespace
