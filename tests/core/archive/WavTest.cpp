#include "archive/Wav.h"

#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutTag(std::vector<std::uint8_t>& b, const char* tag) {
    b.insert(b.end(), tag, tag + 4);
}

// A RIFF WAVE image: an optional odd-sized chunk before "fmt ", then `dataBytes` of data
// (of which only `present` are really there).
std::vector<std::uint8_t> Wave(std::uint32_t byteRate, std::uint32_t dataBytes,
                               std::uint32_t present, bool extraChunk = false) {
    std::vector<std::uint8_t> b;
    PutTag(b, "RIFF");
    Put32(b, 0);
    PutTag(b, "WAVE");
    if (extraChunk) {
        PutTag(b, "LIST");
        Put32(b, 3);
        b.insert(b.end(), {1, 2, 3, 0}); // padded to even
    }
    PutTag(b, "fmt ");
    Put32(b, 16);
    b.insert(b.end(), {1, 0, 1, 0}); // PCM, mono
    Put32(b, byteRate);              // sample rate (8-bit mono: same as the byte rate)
    Put32(b, byteRate);
    b.insert(b.end(), {1, 0, 8, 0});
    PutTag(b, "data");
    Put32(b, dataBytes);
    b.insert(b.end(), present, 0x80);
    return b;
}

} // namespace

TEST(Wav, DurationFromTheFormatAndDataChunks) {
    EXPECT_DOUBLE_EQ(*CWav::DurationSeconds(Wave(8000, 16000, 16000)), 2.0);
    EXPECT_DOUBLE_EQ(*CWav::DurationSeconds(Wave(8000, 4000, 4000, true)), 0.5);
    // A data chunk longer than the file plays only what is there.
    EXPECT_DOUBLE_EQ(*CWav::DurationSeconds(Wave(8000, 0xffffffffu, 800)), 0.1);
    EXPECT_FALSE(CWav::DurationSeconds(Wave(0, 100, 100)));
    EXPECT_FALSE(CWav::DurationSeconds(ToBytes("RIFF....WAVE")));
    EXPECT_FALSE(CWav::DurationSeconds(ToBytes("not a sound at all")));
    EXPECT_FALSE(CWav::DurationSeconds({}));
}
