/*
 * Runs the demo file writers into memory and checks the bytes in two ways: by parsing them with
 * the matching reader class, and by looking at fixed offsets in the buffer. Encode turns a stream
 * writer into a byte vector, and U16 and U32 pick little-endian numbers out of it. The inputs use
 * distinct values where a swapped field or channel would otherwise go unnoticed.
 */
#include "ailines/Lp.h"
#include "archive/Setup.h"
#include "images/Srb.h"
#include "archive/Wav.h"
#include "demo/AiLines.h"
#include "demo/MipWriter.h"
#include "demo/PictureWriters.h"
#include "demo/SmallKinds.h"
#include "foundations/BinaryReader.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {
// Takes a callable so that writers with different arguments fit behind one lambda over the stream.
std::vector<std::uint8_t> Encode(const std::function<void(std::ostream&)>& write) {
    std::ostringstream out;
    write(out);
    const std::string s = out.str();
    return {s.begin(), s.end()};
}

// The top byte is widened to unsigned before its shift, because a byte of 0x80 or more shifted by
// 24 as an int would reach the sign bit. There is no bounds check, so the caller must know that
// four bytes exist at the offset.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
} // namespace

TEST(DemoEncoders, SetupReadsBackAtEveryOffset) {
    RecordingHost host;
    const CarSetup setup = DemoCarSetup();
    auto bytes = Encode([&](std::ostream& o) { WriteSetup(o, setup); });
    ASSERT_EQ(bytes.size(), CSetup::kSize);
    CSetup file;
    BinaryReader in = BinaryReader::FromBytes(bytes);
    ASSERT_EQ(file.ReadFromStream(in), 1);
    // Pairs byte offsets with the values written there. Probing both ends of an array pins its
    // stride: gears[0] at 20 and gears[5] at 40 leave exactly four bytes for each gear.
    const struct {
        std::size_t offset;
        float value;
    } floats[] = {
        {12, setup.unk[0]},       {20, setup.gears[0]},        {40, setup.gears[5]},
        {44, setup.differential}, {92, setup.tirePressure[0]}, {108, setup.wheelRate[0]},
        {124, setup.bump[0]},     {140, setup.rebound[0]},     {168, setup.camber[3]},
        {172, setup.tireUnk[0]},  {200, setup.tireUnk[7]},     {204, setup.bumpRubber[0]},
        {220, setup.toeInFront},  {232, setup.rollBarRear},    {240, setup.rideHeightRear},
        {248, setup.fuel},        {252, setup.steeringRatio},  {256, setup.frontBrakeBias}};
    for (const auto& f : floats)
        EXPECT_EQ(file.FloatAt(f.offset), f.value) << "offset " << f.offset;
    // Entries 0 and 8 lie 32 bytes apart, so the nine integers are contiguous at four bytes each.
    EXPECT_EQ(file.IntAt(48), setup.unkInts[0]);
    EXPECT_EQ(file.IntAt(80), setup.unkInts[8]);
    EXPECT_EQ(file.IntAt(244), setup.clutches);
    // A single byte directly after the float at 256, hence the raw access instead of IntAt.
    EXPECT_EQ(file.m_SetupData[260], setup.asymmetric);
    EXPECT_TRUE(host.messages.empty());
}

TEST(DemoEncoders, SpriteReadsBackWithItsImageAfterTheBlocks) {
    RecordingHost host;
    SrbSprite sprite;
    sprite.value1 = 3;
    sprite.value2 = -7;
    sprite.sxy = {1, 2, 3, 4, 5, 6};
    sprite.shxy = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    IndexedImage img(4, 2);
    ColourMap16 colours{};
    // A real image from the MIP writer is embedded, since the sprite reader is expected to produce
    // an image object from it.
    sprite.mip = Encode([&](std::ostream& o) { WriteMip4Bit(o, img, colours); });
    auto bytes = Encode([&](std::ostream& o) { WriteSrb(o, sprite); });
    // The part before the image has a fixed size of 96 bytes, so the image can be compared as the
    // whole tail.
    ASSERT_EQ(bytes.size(), 96 + sprite.mip.size());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 96, bytes.end()), sprite.mip);

    CSrb srb;
    BinaryReader in = BinaryReader::FromBytes(bytes);
    ASSERT_EQ(srb.ReadFromStream(in), 1);
    EXPECT_EQ(srb.m_Value1, 3);
    EXPECT_EQ(srb.m_Value2, -7);
    EXPECT_EQ(srb.m_BlockLength, 36);
    EXPECT_EQ(srb.m_SXY, sprite.sxy);
    EXPECT_EQ(srb.m_SHXY, sprite.shxy);
    // Built with an explicit length, so the comparison does not depend on a terminator in the tag.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(srb.m_Tag1.data()), 6), "SPRITE");
    EXPECT_NE(srb.m_Mip, nullptr);
    EXPECT_EQ(host.log.str(), "");
}

TEST(DemoEncoders, WavHeaderCountsItsBytes) {
    TempDir dir;
    const auto samples = EngineSound(8000, 0.25);
    auto bytes = Encode([&](std::ostream& o) { WriteWav(o, samples, 8000); });
    ASSERT_EQ(bytes.size(), 44 + samples.size() * 2);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out its own tag and size field. With 2000 samples the file has 4044
    // bytes, this field says 4036 and the data size at 40 says 4000.
    EXPECT_EQ(U32(bytes, 4), bytes.size() - 8);
    EXPECT_EQ(U32(bytes, 24), 8000u);
    EXPECT_EQ(U32(bytes, 40), samples.size() * 2);
    // The note is audible and not clipped.
    int loudest = 0;
    // Widened to int before abs because 32768 does not fit in 16 bits; a sample of -32768 then
    // counts as 32768 and fails the clipping check.
    for (std::int16_t s : samples)
        loudest = std::max(loudest, std::abs(static_cast<int>(s)));
    EXPECT_GT(loudest, 4000);
    EXPECT_LT(loudest, 32767);

    // This loader takes a path rather than a reader, so the bytes go through a file in the
    // temporary folder. It keeps the complete file, header included.
    WriteFile(dir / "e.wav", bytes);
    CWav wav;
    ASSERT_EQ(wav.LoadFromPath(dir / "e.wav"), 1);
    EXPECT_EQ(wav.m_Sound, bytes);
}

TEST(DemoEncoders, LpRecordsReadBack) {
    RecordingHost host;
    std::vector<LpRecord> records = {{1.5f, -0.25f, 3.0f, 0.01f, -1}, {2.75f, 0, -4.5f, 0, 1}};
    auto bytes = Encode([&](std::ostream& o) { WriteLp(o, records); });
    // An eight-byte header and 20 bytes for each record, so 48 for these two.
    ASSERT_EQ(bytes.size(), 8 + 20 * records.size());
    CLp lp;
    BinaryReader in = BinaryReader::FromBytes(bytes);
    ASSERT_EQ(lp.ReadFromStream(in), 1);
    // Stops the test before the loop indexes records that were not read.
    ASSERT_EQ(lp.m_RecordCount, 2);
    EXPECT_EQ(lp.m_MajorVersion, 2);
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Exact comparison is right here because the values are stored and reloaded without
        // arithmetic.
        EXPECT_EQ(lp.m_Records[i].value1, records[i].value1);
        EXPECT_EQ(lp.m_Records[i].value3, records[i].value3);
        EXPECT_EQ(lp.m_Records[i].value5, records[i].value5);
    }
    EXPECT_EQ(host.log.str(), "");
}

TEST(DemoEncoders, Mip4BitPacksTwoPixelsAByteHighNibbleFirst) {
    // Eight pixels numbered 1 to 8, so each packed byte shows which two pixels it holds and in
    // which order.
    IndexedImage img(4, 2);
    for (int k = 0; k < 8; ++k)
        img.index[static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(k + 1);
    ColourMap16 colours{};
    // Three different channels in entry 0 reveal the byte order of a stored colour.
    colours[0] = {30, 20, 10};
    auto bytes = Encode([&](std::ostream& o) { WriteMip4Bit(o, img, colours); });
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 3), "MIP");
    // Header, colour map, marker, bitmap header, then the data chunk.
    EXPECT_EQ(std::string(bytes.begin() + 44, bytes.begin() + 48), "PAMC");
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 56, bytes.begin() + 60),
              (std::vector<std::uint8_t>{10, 20, 30, 0})); // blue, green, red
    // Sixteen colours of four bytes starting at 56 end at 120, where the next tag begins. Tags
    // appear with their letters reversed.
    EXPECT_EQ(std::string(bytes.begin() + 120, bytes.begin() + 124), "PAMB");
    EXPECT_EQ(std::string(bytes.begin() + 132, bytes.begin() + 136), "DHMB");
    EXPECT_EQ(bytes[144], 0); // format
    // The format takes one byte, so the width and height after it sit at odd, unaligned offsets.
    EXPECT_EQ(U32(bytes, 145), 4u);
    EXPECT_EQ(U32(bytes, 149), 2u);
    // The data begins 12 bytes after this tag. Pixels 1 and 2 share the byte 0x12, the left one in
    // the high half.
    EXPECT_EQ(std::string(bytes.begin() + 160, bytes.begin() + 164), "ATAD");
    // The reader consumes width × height bytes: the packed half, then padding.
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 172, bytes.end()),
              (std::vector<std::uint8_t>{0x12, 0x34, 0x56, 0x78, 0, 0, 0, 0}));
}

TEST(DemoEncoders, Mip15BitChannelsAndSizes) {
    // The reader scales each five-bit channel by 7.
    EXPECT_EQ(Pack15({217, 0, 0}), 31);
    EXPECT_EQ(Pack15({0, 217, 0}), 31 << 5);
    EXPECT_EQ(Pack15({0, 0, 255}), 31 << 10); // brighter than 217 saturates
    // 70, 140 and 7 divide by 7 into 10, 20 and 1, giving 10 + 640 + 1024 = 1674, with red in the
    // lowest bits.
    EXPECT_EQ(Pack15({70, 140, 7}), 10 | (20 << 5) | (1 << 10));

    RgbImage img(3, 2);
    // Only the last pixel is set. Its channels all pack to 31, so the final two bytes must read
    // 0x7FFF.
    img.Set(2, 1, {217, 217, 217});
    auto bytes = Encode([&](std::ostream& o) { WriteMip15Bit(o, img); });
    // There is no colour map in this format: the fixed parts take 96 bytes and six pixels of two
    // bytes take 12, 108 in all.
    ASSERT_EQ(bytes.size(), 44 + 12 + 28 + 12 + 3 * 2 * 2u);
    EXPECT_EQ(bytes[44 + 12 + 12], 4); // format
    EXPECT_EQ(U16(bytes, bytes.size() - 2), 0x7FFF);

    // An odd width with one byte for each pixel shows that rows are not padded: 15 bytes of data
    // for 5 by 3.
    IndexedImage indexed(5, 3);
    indexed.Set(4, 2, 77);
    bytes = Encode([&](std::ostream& o) { WriteMipIndexed(o, indexed); });
    ASSERT_EQ(bytes.size(), 44 + 12 + 28 + 12 + 15u);
    EXPECT_EQ(bytes[44 + 12 + 12], 2);
    EXPECT_EQ(bytes.back(), 77);
}

TEST(DemoEncoders, Pbf565FieldsAndPixels) {
    RgbImage img(6, 2);
    img.Set(0, 0, {255, 255, 255});
    // Five bits are kept of red, and 248 is 31 × 8, the smallest value that fills them.
    img.Set(1, 0, {248, 0, 0});
    // The first pixel of the second row, found 6 × 2 = 12 bytes after the start of the pixels.
    img.Set(0, 1, {0, 0, 248});
    auto bytes = Encode([&](std::ostream& o) { WritePbf565(o, img); });
    ASSERT_EQ(bytes.size(), 52 + 6 * 2 * 2u);
    EXPECT_EQ(bytes[24], 3);
    EXPECT_EQ(U32(bytes, 25), 6u);
    EXPECT_EQ(U32(bytes, 29), 2u);
    EXPECT_EQ(U32(bytes, 33), 12u);
    EXPECT_EQ(U16(bytes, 52), 0xFFFF);
    EXPECT_EQ(U16(bytes, 54), 31);            // red in the low bits
    EXPECT_EQ(U16(bytes, 52 + 12), 31 << 11); // blue in the high bits
}

TEST(DemoEncoders, PcxRunsDecodeToThePicture) {
    IndexedImage img(7, 3); // odd width: rows are padded to an even count
    // The middle row is filled with 0xC5, whose two top bits would mark it as a run count if it
    // were written bare. The other rows hold 1, 1, 1, 1, 4, 5, 6: a run and then single values.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            img.Set(x, y, static_cast<std::uint8_t>(y == 1 ? 0xC5 : (x < 4 ? 1 : x)));
    std::array<DemoRgb, 256> palette{};
    palette[1] = {1, 2, 3};
    auto bytes = Encode([&](std::ostream& o) { WritePcx(o, img, palette); });
    EXPECT_EQ(bytes[0], 10);
    EXPECT_EQ(bytes[3], 8);
    // The header stores the last column and row, so 7 by 3 appears as 6 and 2, while the row
    // length at 66 is 7 rounded up to 8.
    EXPECT_EQ(U16(bytes, 8), 6);
    EXPECT_EQ(U16(bytes, 10), 2);
    EXPECT_EQ(U16(bytes, 66), 8);
    // The trailer is one marker byte and 256 colours of three bytes. Without this check,
    // subtracting 769 from a shorter unsigned size would wrap around.
    ASSERT_GE(bytes.size(), 128 + 769u);
    EXPECT_EQ(bytes[bytes.size() - 769], 12);
    EXPECT_EQ(bytes[bytes.size() - 768 + 3], 1);

    std::vector<std::uint8_t> pixels;
    // The body advances the index itself, by one byte for a literal and by two for a run.
    for (std::size_t i = 128; i < bytes.size() - 769;) {
        std::uint8_t b = bytes[i++];
        int run = 1;
        if ((b & 0xC0) == 0xC0) {
            // The low six bits hold the count, so a run covers at most 63 pixels; 0xC4 0x01
            // decodes to four pixels of value 1.
            run = b & 0x3F;
            b = bytes[i++];
        }
        pixels.insert(pixels.end(), static_cast<std::size_t>(run), b);
    }
    // The count includes one padding byte in each row. The comparison below steps by 8 but looks
    // at 7 columns, so the padding value is left open.
    ASSERT_EQ(pixels.size(), 8 * 3u);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(pixels[static_cast<std::size_t>(y * 8 + x)], img.At(x, y));
}
