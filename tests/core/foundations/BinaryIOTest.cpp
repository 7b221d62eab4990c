/*
 * Checks the binary helpers on streams and on BinaryReader, whose readers work over memory, over
 * files and over windows cut from either. A window has its own size and position, and reads, seeks
 * and nested windows stay within it. Reading past the end is no error: the missing bytes count as
 * zero, or the returned length is shorter.
 */
#include "foundations/BinaryIO.h"

#include "support/Bytes.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>
#include <sstream>

TEST(BinaryIO, WritesAndReadsLittleEndian) {
    std::ostringstream out;
    WriteUInt16(out, 300);
    WriteInt32(out, -2);
    WriteFloat(out, 1.5f);
    const std::string s = out.str();
    ASSERT_EQ(s.size(), 10u);
    // 300 is 0x012C, so the low byte 0x2C has to come first.
    EXPECT_EQ(static_cast<unsigned char>(s[0]), 0x2C);
    EXPECT_EQ(static_cast<unsigned char>(s[1]), 0x01);
    BinaryReader in = BinaryReader::FromBytes(ToBytes(s));
    EXPECT_EQ(ReadUInt16(in), 300);
    EXPECT_EQ(ReadInt32(in), -2);
    EXPECT_EQ(ReadFloat(in), 1.5f);
    EXPECT_TRUE(in.AtEnd());
}

TEST(BinaryIO, ShortReadsLeaveMissingBytesZero) {
    BinaryReader in = BinaryReader::FromBytes({0x01, 0x02, 0x03});
    // The three bytes present fill the low places and the top byte stays zero.
    EXPECT_EQ(ReadInt32(in), 0x030201);
    EXPECT_EQ(ReadInt32(in), 0);
    EXPECT_EQ(ReadUInt16(in), 0);
}

TEST(BinaryReader, SubRangesNeverReachOutsideTheirWindow) {
    BinaryReader all = BinaryReader::FromBytes(Bytes().str("0123456789").data());
    BinaryReader mid = all.Sub(2, 5); // "23456"
    EXPECT_EQ(mid.Size(), 5u);
    std::vector<std::uint8_t> got = mid.ReadBytes(100);
    EXPECT_EQ(std::string(got.begin(), got.end()), "23456");
    EXPECT_EQ(mid.Read(got.data(), 1), 0u);
    // Nested and out-of-range windows are cut, never extended.
    EXPECT_EQ(mid.Sub(3, 100).Size(), 2u);
    // A start beyond the end gives an empty window.
    EXPECT_EQ(mid.Sub(50, 10).Size(), 0u);
    EXPECT_EQ(all.Sub(8, 0xFFFFFFFFFFFFull).Size(), 2u);
    EXPECT_FALSE(mid.Seek(6));
    // The refused seek leaves the position at the end, where the long read put it.
    EXPECT_EQ(mid.Tell(), 5u);
}

TEST(BinaryReader, ReadsFilesThroughItsBufferLikeMemory) {
    TempDir dir;
    std::vector<std::uint8_t> bytes(200000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 7);
    WriteFile(dir / "f", bytes);
    auto file = BinaryReader::OpenFile(dir / "f");
    ASSERT_TRUE(file);
    BinaryReader part = file->Sub(70000, 100000);
    part.Seek(65530); // across the end of the first buffered block
    std::uint8_t b[12];
    ASSERT_EQ(part.Read(b, sizeof b), sizeof b);
    // Offsets add up: the window starts at 70000 and the seek counts from there, giving byte
    // 135530 of the file.
    for (std::size_t i = 0; i < sizeof b; ++i)
        EXPECT_EQ(b[i], bytes[70000 + 65530 + i]);
    EXPECT_FALSE(BinaryReader::OpenFile(dir / "missing"));
    EXPECT_FALSE(BinaryReader::OpenFile(dir.path().string())); // a folder is not a file
}
