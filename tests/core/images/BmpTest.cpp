/*
 * Checks how BMP lays out an image in memory and as file bytes, for 24-bit colour and for 8-bit
 * with a palette. Rows come in top first but are stored bottom first, each padded to a multiple of
 * 4 bytes.
 */
#include "images/Bmp.h"

#include <gtest/gtest.h>

TEST(Bmp, HeadersOfBothDepths) {
    struct Case {
        std::uint32_t width, height;
        int trueColour;
        std::uint32_t rowSize, pixelSize, total, offset, colours;
    };
    const Case cases[] = {
        {5, 2, 1, 16, 32, 86, 54, 0},
        {4, 3, 0, 4, 12, 1090, 1078, 256},
        {70000, 1, 0, 4464, 4464, 4464 + 1078, 1078, 256},
    };
    // Five 24-bit pixels take 15 bytes, padded to 16; two rows make 32, plus 54 header bytes gives
    // 86. With 8 bits, 256 palette entries of 4 bytes move the pixels to 1078. Width keeps its low
    // 16 bits: 70000 becomes 4464.
    for (const Case& c : cases) {
        BMP bmp;
        ASSERT_EQ(bmp.Create(c.width, c.height, nullptr, c.trueColour), 1);
        EXPECT_EQ(bmp.RowSize(), c.rowSize) << c.width;
        EXPECT_EQ(bmp.m_PixelSize, c.pixelSize) << c.width;
        EXPECT_EQ(bmp.m_FileHeader.size, c.total) << c.width;
        EXPECT_EQ(bmp.m_FileHeader.pixelOffset, c.offset) << c.width;
        EXPECT_EQ(bmp.m_InfoHeader.coloursUsed, c.colours) << c.width;
        EXPECT_EQ(bmp.m_FileHeader.type, 0x4D42);
        EXPECT_EQ(bmp.m_InfoHeader.bitsPerPixel, c.trueColour ? 24 : 8);
        EXPECT_EQ(bmp.Width(), static_cast<int>(c.width & 0xffff));
    }
}

TEST(Bmp, RowsAreStoredBottomFirst) {
    const std::uint8_t rows[] = {1, 2, 3, 4, 5, 6, 7, 8, 9}; // three rows of three, 8-bit
    BMP bmp;
    ASSERT_EQ(bmp.Create(3, 3, rows, 0), 1);
    EXPECT_EQ(bmp.m_Pixels, (std::vector<std::uint8_t>{7, 8, 9, 0, 4, 5, 6, 0, 1, 2, 3, 0}));
    bmp.m_Palette[1] = {10, 20, 30, 0};
    // The top left pixel is index 1, stored at byte 8; its palette entry is in blue, green, red
    // order.
    EXPECT_EQ(bmp.PixelAt(0, 0), (Rgb{30, 20, 10}));
    bmp.FlipRows();
    EXPECT_EQ(bmp.m_Pixels[0], 1);

    const std::uint8_t rgb[] = {1, 2, 3, 4, 5, 6}; // blue, green, red; two rows of one pixel
    BMP tc;
    ASSERT_EQ(tc.Create(1, 2, rgb, 1), 1);
    EXPECT_EQ(tc.m_Pixels, (std::vector<std::uint8_t>{4, 5, 6, 0, 1, 2, 3, 0}));
    // Undoes all three storage rules: row order, padding and colour order.
    EXPECT_EQ(tc.TopDownRgb(), (std::vector<std::uint8_t>{3, 2, 1, 6, 5, 4}));
    auto file = tc.FileBytes();
    EXPECT_EQ(file.size(), 54u + 8u);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
}

TEST(Bmp, NewImageIsEmpty) {
    BMP bmp;
    EXPECT_TRUE(bmp.IsEmpty());
    EXPECT_EQ(bmp.Width(), 0);
    EXPECT_TRUE(bmp.TopDownRgb().empty());
    EXPECT_TRUE(bmp.FileBytes().empty());
}
