/*
 * Builds small image files in memory, has CMip read them, and checks the pictures, log lines and
 * textures that come out. Bytes go through Read into m_Image, whose PixelAt counts rows from the
 * top, and from there into 128 x 128 texture buffers, whose row 0 is the picture's bottom row.
 * Tests that look at messages or the log create a RecordingHost before reading, since it collects
 * what the reader reports. The CMip keeps the textures it has made and returns them by reference,
 * so some checks compare addresses.
 */
#include "images/Mip.h"
#include "images/Palette.h"
#include "images/Texture.h"
#include "support/Bytes.h"
#include "support/Fixtures.h"
#include "support/ImageBuilders.h"

#include <gtest/gtest.h>

namespace {
// Reads a CMip from bytes the way a file would be read. The name is set first because the reader
// puts it into its messages, as in "Cannot decode t.mip", and the result of the read is kept in
// m_Loaded for the tests.
std::unique_ptr<CMip> Read(const std::vector<std::uint8_t>& bytes) {
    auto mip = std::make_unique<CMip>();
    mip->m_Name = "t.mip";
    BinaryReader in = BinaryReader::FromBytes(bytes);
    mip->m_Loaded = mip->ReadFromStream(in);
    return mip;
}
} // namespace

TEST(Palette, TellingRowsAndBlack) {
    const auto& p = BuiltInPalette();
    EXPECT_EQ(p[0], (Rgb{0, 0, 0}));
    EXPECT_EQ(p[1], (Rgb{51, 89, 124}));
    EXPECT_EQ(p[8], (Rgb{255, 255, 219}));
    EXPECT_EQ(p[40], (Rgb{107, 107, 107}));
    EXPECT_EQ(p[47], (Rgb{255, 255, 255}));
    EXPECT_EQ(p[64], (Rgb{207, 243, 195}));
    EXPECT_EQ(p[77], (Rgb{11, 55, 11}));
    EXPECT_EQ(p[254], (Rgb{198, 206, 132}));
    EXPECT_EQ(p[255], (Rgb{0, 0, 0}));
    std::vector<int> black;
    // Stops before 255, which is black as well and has its own check above.
    for (int i = 0; i < 255; ++i)
        if (p[static_cast<std::size_t>(i)] == Rgb{})
            black.push_back(i);
    EXPECT_EQ(black, (std::vector<int>{0, 31}));
}

// The same format number can mean different things: 3 is a palette index under "XPI" but 5-6-5
// under "MIP". The 16-bit values are stored low byte first with red in the lowest bits, so {0x00,
// 0x7c} is 0x7c00, the five blue bits. Full channels stop short of 255: 31 * 7 = 217, 63 * 4 =
// 252, and 225 for four bits.
TEST(Mip, PixelFormats) {
    struct Case {
        const char* what;
        std::string magic;
        std::uint8_t format;
        std::vector<std::uint8_t> data; // one pixel
        // 1 for the index formats too: their pixels are turned into palette colours while reading.
        int trueColour;
        Rgb colour;
    };
    const Case cases[] = {
        {"format 2 index", "MIP", 2, {1}, 1, {51, 89, 124}},
        {"format 2 index 255", "MIP", 2, {255}, 1, {0, 0, 0}},
        {"format 3 in Tamber2 is an index", "XPI", 3, {8}, 1, {255, 255, 219}},
        {"format 3 is 5-6-5", "MIP", 3, {0xff, 0xff}, 1, {31 * 7, 63 * 4, 31 * 7}},
        {"format 3 red bits", "MIP", 3, {0x1f, 0x00}, 1, {31 * 7, 0, 0}},
        {"format 4 is 5-5-5", "MIP", 4, {0x00, 0x7c}, 1, {0, 0, 31 * 7}},
        {"format 4 green", "MIP", 4, {0xe0, 0x03}, 1, {0, 31 * 7, 0}},
        {"format 5 is 4-4-4", "MIP", 5, {0x0f, 0x0f}, 1, {225, 0, 225}},
        {"format 5 green", "MIP", 5, {0xf0, 0x00}, 1, {0, 225, 0}},
        {"unknown format is black", "MIP", 9, {0x55}, 1, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // A new host for each case, so the messages checked below come from this case alone.
        RecordingHost host;
        MipLayout layout;
        layout.magic = c.magic;
        layout.format = c.format;
        layout.width = layout.height = 1;
        layout.data = c.data;
        auto mip = Read(MakeMip(layout));
        ASSERT_FALSE(mip->m_Image.IsEmpty()) << c.what;
        EXPECT_EQ(mip->m_Image.m_TrueColour, c.trueColour) << c.what;
        EXPECT_EQ(mip->m_Image.PixelAt(0, 0), c.colour) << c.what;
        // An unknown format is reported but still gives a picture of the right size, all black, so
        // the checks above hold for it as well.
        if (c.format == 9) {
            EXPECT_EQ(host.messages,
                      std::vector<std::string>{"Cannot Handle this type of imagefile ver=9"});
        }
    }
}

TEST(Mip, SixteenBitFormatsTakeTwoBytesAPixel) {
    MipLayout layout;
    layout.format = 5;
    layout.width = 2;
    layout.height = 2;
    // Two bytes for each pixel, top row first and no padding between rows: 0x000f is red, 0x00f0
    // green, 0x0f00 blue, and 0x0f0f red with blue.
    layout.data = {0x0f, 0, 0xf0, 0, 0x00, 0x0f, 0x0f, 0x0f};
    auto mip = Read(MakeMip(layout));
    EXPECT_EQ(mip->m_Image.PixelAt(0, 0), (Rgb{225, 0, 0}));
    EXPECT_EQ(mip->m_Image.PixelAt(1, 0), (Rgb{0, 225, 0}));
    EXPECT_EQ(mip->m_Image.PixelAt(0, 1), (Rgb{0, 0, 225}));
    EXPECT_EQ(mip->m_Image.PixelAt(1, 1), (Rgb{225, 0, 225}));
}

TEST(Mip, NibblesUseTheColourMap) {
    MipLayout layout;
    std::array<std::array<std::uint8_t, 4>, 16> map{};
    // Map entries are in blue, green, red order, so {10, 20, 30} is expected back as Rgb{30, 20,
    // 10}.
    map[0] = {10, 20, 30, 0};
    map[7] = {1, 2, 3, 0};
    layout.colourMap = map;
    layout.format = 0;
    layout.width = 4;
    layout.height = 2;
    // The high nibble is the left pixel: 0x01 0x23 gives 0, 1, 2, 3 for the top row and 0x45 0x67
    // gives 4 to 7 for the bottom one.
    layout.data = {0x01, 0x23, 0x45, 0x67, 0, 0, 0, 0};
    auto mip = Read(MakeMip(layout));
    const BMP& img = mip->m_Image;
    EXPECT_EQ(img.m_TrueColour, 0);
    std::vector<std::uint8_t> top, bottom;
    for (int x = 0; x < 4; ++x) {
        // Pixel values are nibble + 1; bottom row first in the buffer.
        top.push_back(img.m_Pixels[img.RowSize() + static_cast<std::size_t>(x)]);
        bottom.push_back(img.m_Pixels[static_cast<std::size_t>(x)]);
    }
    EXPECT_EQ(top, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(bottom, (std::vector<std::uint8_t>{5, 6, 7, 8}));
    EXPECT_EQ(img.PixelAt(0, 0), (Rgb{30, 20, 10}));
    // The bottom right pixel is nibble 7, stored as 8, yet its colour comes from map[7]: the added
    // 1 must be allowed for in the lookup.
    EXPECT_EQ(img.PixelAt(3, 1), (Rgb{3, 2, 1}));
}

TEST(Mip, VariantsAndTheirLogLines) {
    struct Case {
        std::string magic;
        MipVariant variant;
        // The line the log must begin with, or nullptr where nothing may be logged.
        const char* line;
    };
    const Case cases[] = {{"MIP", MipVariant::Ravola, nullptr},
                          {"XPI", MipVariant::Tamber2, "Tamber2 Mip File\n"},
                          {"ABC", MipVariant::Hollo, "Must be an Hollo Mip\n"}};
    for (const Case& c : cases) {
        RecordingHost host;
        MipLayout layout;
        layout.magic = c.magic;
        layout.width = layout.height = 1;
        layout.data = {1};
        auto mip = Read(MakeMip(layout));
        EXPECT_EQ(mip->m_Variant, c.variant) << c.magic;
        if (c.line)
            EXPECT_EQ(host.log.str().substr(0, std::string(c.line).size()), c.line);
        else
            EXPECT_EQ(host.log.str(), "");
    }
}

TEST(Mip, HolloListsItsImages) {
    RecordingHost host;
    Bytes b;
    // The fourth header word, 2, is the number of images. Each image then has three words, of
    // which the first two are logged.
    b.str("ABC").u8(0).i32(1).i32(2).i32(3).i32(2).i32(5); // word, five header words
    b.i32(100).i32(200).i32(0).i32(300).i32(400).i32(0);
    auto mip = Read(b.data());
    // The read counts as done although a listing yields no picture.
    EXPECT_EQ(mip->m_Loaded, 1);
    EXPECT_TRUE(mip->m_Image.IsEmpty());
    EXPECT_EQ(host.log.str(), "Must be an Hollo Mip\nImageStart 0 100,200\nImageStart 1 300,400\n");

    RecordingHost hostile;
    Bytes h;
    // The count claims 0x7fffffff images but only one entry follows. The reader has to stop where
    // the data ends and say how many it found, not trust the count.
    h.str("ABC").u8(0).i32(0).i32(0).i32(0).i32(0x7fffffff).i32(0).i32(1).i32(2).i32(3);
    Read(h.data());
    EXPECT_NE(hostile.log.str().find("ImageStart 0 1,2\n"), std::string::npos);
    EXPECT_NE(hostile.log.str().find("images are listed but the file ends after 1"),
              std::string::npos);
}

TEST(Mip, ImagesLargerThanTheFileAreRefused) {
    RecordingHost host;
    MipLayout layout;
    // 65535 x 65535 is over four billion pixels, against three bytes of data. The size has to be
    // refused, with no picture left behind and the name in the log.
    layout.width = layout.height = 65535;
    layout.data = {1, 2, 3};
    auto mip = Read(MakeMip(layout));
    EXPECT_TRUE(mip->m_Image.IsEmpty());
    EXPECT_NE(host.log.str().find("Cannot decode t.mip"), std::string::npos);
}

TEST(Mip, ChunksOutOfOrderOrMissing) {
    MipLayout noHeader;
    // Without a bitmap header the pixel data has no width or height, so no picture can be made
    // from it.
    noHeader.bitmapHeader = false;
    noHeader.data = {1, 2, 3};
    EXPECT_TRUE(Read(MakeMip(noHeader))->m_Image.IsEmpty());

    Bytes unknown;
    unknown.fixed("MIP", 24).fill(20).str("XXXX").fill(40);
    EXPECT_TRUE(Read(unknown.data())->m_Image.IsEmpty());

    // A short chunk reads its missing pixels as 0.
    MipLayout shortData;
    shortData.width = 2;
    shortData.height = 1;
    shortData.data = {1};
    auto mip = Read(MakeMip(shortData));
    // The missing byte counts as index 0, which is black in the built-in palette, while the byte
    // that is there keeps its colour.
    EXPECT_EQ(mip->m_Image.PixelAt(1, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(mip->m_Image.PixelAt(0, 0), (Rgb{51, 89, 124}));
}

TEST(Texture, StretchesOntoTheCanvas) {
    // 256 x 64: the left half index 1, the right half index 47.
    MipLayout layout;
    layout.width = 256;
    layout.height = 64;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 256; ++x)
            layout.data.push_back(y == 0 ? 8 : x < 128 ? 1 : 47);
    auto mip = Read(MakeMip(layout));
    const auto& tex = mip->TexturePixels();
    ASSERT_EQ(tex.size(), 128u * 128u * 3u);
    // Finds a texel in the buffer, three bytes each, with rows counted from the bottom of the
    // picture.
    auto at = [&tex](int row, int col) {
        const std::size_t i = 3 * (static_cast<std::size_t>(row) * 128 + col);
        return Rgb{tex[i], tex[i + 1], tex[i + 2]};
    };
    EXPECT_EQ(at(0, 0), (Rgb{51, 89, 124}));     // bottom row, left
    EXPECT_EQ(at(0, 127), (Rgb{255, 255, 255})); // bottom row, right
    EXPECT_EQ(at(127, 5), (Rgb{255, 255, 219})); // top rows come from source row 0
    EXPECT_EQ(at(126, 5), (Rgb{255, 255, 219})); // 128 rows from 64: each row twice
    EXPECT_EQ(at(125, 5), (Rgb{51, 89, 124}));
    // Equal addresses show that the second call returned the kept buffer and did not build
    // another.
    EXPECT_EQ(&mip->TexturePixels(), &tex); // made once

}

TEST(Texture, ACutOutLeavesOnePaletteIndexSeeThrough) {
    // 4 x 2 nibbles: 0 (index 1, red) is the background, 1 (index 2, green) the figure.
    const int nibbles[2][4] = {{0, 1, 1, 0}, {1, 1, 0, 0}};
    MipLayout layout;
    std::array<std::array<std::uint8_t, 4>, 16> map{};
    map[0] = {0, 0, 255, 0};
    map[1] = {0, 255, 0, 0};
    layout.colourMap = map;
    layout.format = 0;
    layout.width = 4;
    layout.height = 2;
    // The same picture as the table above, packed two pixels to a byte: 0x01 0x10 is 0, 1, 1, 0
    // and 0x11 0x00 is 1, 1, 0, 0.
    layout.data = {0x01, 0x10, 0x11, 0x00, 0, 0, 0, 0};
    auto mip = Read(MakeMip(layout));
    // The argument is the stored index, which is nibble + 1, so 1 hides nibble 0, the red
    // background.
    const auto& tex = mip->CutOutTexturePixels(1);
    ASSERT_EQ(tex.size(), 128u * 128u * 4u);
    auto texel = [&tex](int row, int col) { return &tex[4 * (row * 128u + col)]; };
    // Counted and checked once, so a failure gives one number and not up to 16384 reports.
    int wrong = 0;
    for (int row = 0; row < 128; ++row)
        for (int col = 0; col < 128; ++col) {
            // Buffer row 0 is the picture's bottom row; each pixel covers 32 x 64 texels.
            const bool figure = nibbles[row < 64 ? 1 : 0][col / 32] != 0;
            wrong += texel(row, col)[3] != (figure ? 255 : 0);
        }
    EXPECT_EQ(wrong, 0);
    auto rgb = [&](int row, int col) {
        const std::uint8_t* p = texel(row, col);
        return Rgb{p[0], p[1], p[2]};
    };
    EXPECT_EQ(rgb(100, 40), (Rgb{0, 255, 0}));  // the figure as it is
    // Column 31 is the last texel of the hidden pixel and column 32 the first of the figure. A
    // filter that blends neighbouring texels would pull red into the figure's edge if the hidden
    // texel kept its own colour.
    EXPECT_EQ(rgb(100, 31), (Rgb{0, 255, 0}));  // hidden, beside the figure: its colour
    EXPECT_EQ(rgb(100, 15), (Rgb{255, 0, 0}));  // hidden, away from it: its own
    EXPECT_EQ(&mip->CutOutTexturePixels(1), &tex); // made once
    // The figure is nibble 1, stored as index 2, so cutting out 2 makes this same texel
    // transparent. The + 3 picks the alpha byte.
    EXPECT_EQ(mip->CutOutTexturePixels(2)[4 * (100u * 128u + 40u) + 3], 0); // another index

    // A new picture is cut again; pictures without palette indices keep three bytes.
    CMip::Picture whole = mip->CurrentPicture();
    std::vector<std::uint8_t> bgr = {10, 20, 30};
    whole.image.Create(1, 1, bgr.data(), 1);
    mip->PutPicture(whole);
    // The cut-out kept for the old picture must not be returned after PutPicture. With no index to
    // hide, the result equals the plain texture, three bytes a texel instead of four.
    EXPECT_EQ(mip->CutOutTexturePixels(1), MakeTexturePixels(whole.image));
    EXPECT_EQ(MakeCutOutTexturePixels(BMP(), 1), PlaceholderTexturePixels());
}

TEST(Texture, AMipWithoutAPictureGivesThePlaceholder) {
    // A pixel chunk before any bitmap header decodes no image.
    auto mip = Read(ToBytes(std::string("\0\0\0\0", 4)));
    ASSERT_TRUE(mip->m_Image.IsEmpty());
    const auto& tex = mip->TexturePixels();
    EXPECT_EQ(tex, PlaceholderTexturePixels());
    EXPECT_EQ(MakeTexturePixels(BMP()), tex);
    ASSERT_EQ(tex.size(), 128u * 128u * 3u);
    auto at = [&tex](int row, int col) {
        const std::size_t i = 3 * (static_cast<std::size_t>(row) * 128 + col);
        return Rgb{tex[i], tex[i + 1], tex[i + 2]};
    };
    // Plainly not a picture of the track: magenta and black squares, a white cross.
    EXPECT_EQ(at(0, 8), (Rgb{255, 0, 255}));
    // Moving along the row turns magenta into black, and so does moving up the column in the next
    // check, so the squares alternate both ways.
    EXPECT_EQ(at(0, 24), (Rgb{0, 0, 0}));
    EXPECT_EQ(at(20, 8), (Rgb{0, 0, 0}));
    EXPECT_EQ(at(64, 64), (Rgb{255, 255, 255}));
    // A corner of the buffer is white like the middle, so the cross runs along the diagonals.
    EXPECT_EQ(at(0, 127), (Rgb{255, 255, 255}));
}
