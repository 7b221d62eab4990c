/*
 * Checks the path from an RGBA picture to mip bytes and back. Pictures built in memory go through
 * EncodeMip, CMip reads the bytes again, and the decoded colours are compared with the source.
 * Where a format cannot show the source colours, the allowed difference is first worked out from
 * the picture and the palette or levels, so the bound follows the format. Other tests look at the
 * steps on their own: choosing an exact format, halving, resizing, mapping to a given palette and
 * the messages for refused input.
 */
#include "bridge/MipEncode.h"
#include "bridge/Picture.h"
#include "bridge/Quantise.h"
#include "foundations/BinaryReader.h"
#include "images/Mip.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {
// Red climbs from 0 to 255 from left to right and green from top to bottom, so both ends of the
// range occur. Both sides must be at least 2, because a side of 1 would divide by zero.
RgbaPicture Gradient(int w, int h) {
    RgbaPicture p(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* c = p.At(x, y);
            c[0] = static_cast<std::uint8_t>(255 * x / (w - 1));
            c[1] = static_cast<std::uint8_t>(255 * y / (h - 1));
            // Blue wraps at 256, which puts sharp jumps among the smooth ramps: in row 0, x = 36
            // gives 252 and x = 37 gives 3.
            c[2] = static_cast<std::uint8_t>((x * 7 + y * 3) % 256);
            c[3] = 255;
        }
    return p;
}

// The mip as Stradel's own reader decodes it: red, green, blue, top row first; the colour map
// of a 4-bit mip in `map`.
std::vector<std::uint8_t> Decode(const std::vector<std::uint8_t>& bytes, int& w, int& h,
                                 PaletteColours* map = nullptr) {
    CMip mip;
    BinaryReader in = BinaryReader::FromBytes(bytes);
    // A fatal ASSERT only compiles in a function returning void, so a failed read is recorded here
    // and the helper still runs on.
    EXPECT_EQ(mip.ReadFromStream(in), 1);
    w = mip.m_Image.Width();
    h = mip.m_Image.Height();
    if (map)
        for (int i = 1; i <= 16; ++i) {
            // Entries 1 to 16 are taken and entry 0 is passed over. The bytes are stored blue
            // first, so they are turned round for Rgb. Colours are appended, so the caller hands
            // in an empty map.
            const auto& e = mip.m_Image.m_Palette[static_cast<std::size_t>(i)];
            map->push_back({e[2], e[1], e[0]});
        }
    return mip.m_Image.TopDownRgb();
}

// How far the picture lies from what a direct format can show: per channel, the distance to
// the nearest level (bits, scale) the reader turns into colour.
int LevelError(const RgbaPicture& p, const std::array<int, 3>& bits,
               const std::array<int, 3>& scale) {
    int worst = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            for (int c = 0; c < 3; ++c) {
                const int top = (1 << bits[c]) - 1;
                const int v = p.At(x, y)[c];
                // Clamping matters at the bright end. With 5 bits and scale 7, the value 255
                // rounds to level 36, is held at 31 and shows as 217, an error of 38.
                const int level = std::clamp(static_cast<int>(std::lround(double(v) / scale[c])),
                                             0, top);
                worst = std::max(worst, std::abs(v - level * scale[c]));
            }
    return worst;
}

// The largest difference, over blocks of n x n pixels, between the mean colours of the two.
double BlockError(const RgbaPicture& p, const std::vector<std::uint8_t>& rgb, int n) {
    double worst = 0;
    // Only whole blocks count: a remainder at the right or bottom edge is skipped, and a picture
    // smaller than n on either side gives 0.
    for (int by = 0; by + n <= p.height; by += n)
        for (int bx = 0; bx + n <= p.width; bx += n)
            for (int c = 0; c < 3; ++c) {
                double a = 0, b = 0;
                for (int y = by; y < by + n; ++y)
                    for (int x = bx; x < bx + n; ++x) {
                        a += p.At(x, y)[c];
                        // The decoded bytes are indexed with the source's width, three bytes to a
                        // pixel, so both pictures must have the same size.
                        b += rgb[(static_cast<std::size_t>(y) * p.width + x) * 3 + c];
                    }
                worst = std::max(worst, std::abs(a - b) / (n * n));
            }
    return worst;
}

// The worst single channel of any pixel, with alpha left out; 0 means that the colours match
// exactly. As in BlockError, rgb must have the size of p.
int PixelError(const RgbaPicture& p, const std::vector<std::uint8_t>& rgb) {
    int worst = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            for (int c = 0; c < 3; ++c)
                worst = std::max(worst, std::abs(p.At(x, y)[c] -
                                                 rgb[(static_cast<std::size_t>(y) * p.width + x) *
                                                         3 + c]));
    return worst;
}

// How far the picture's colours lie from the palette: the largest distance of a pixel to its
// nearest palette colour, per channel.
int PaletteError(const RgbaPicture& p, const PaletteColours& palette) {
    int worst = 0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // The start value lies above the largest possible sum, 3 * 255 * 255 = 195075, so the
            // first colour is always taken. An empty palette would leave the error at 0.
            int best = 1 << 30, bestChannel = 0;
            for (const Rgb& c : palette) {
                const int d[3] = {std::abs(c.red - p.At(x, y)[0]), std::abs(c.green - p.At(x, y)[1]),
                                  std::abs(c.blue - p.At(x, y)[2])};
                const int sum = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
                // The nearest colour is chosen by squared distance, but its largest channel
                // difference is what is reported: {250, 5, 5} against {255, 0, 0} has the sum 75
                // and reports 5. On a tie the earlier entry stays.
                if (sum < best) {
                    best = sum;
                    bestChannel = std::max({d[0], d[1], d[2]});
                }
            }
            worst = std::max(worst, bestChannel);
        }
    return worst;
}
} // namespace

TEST(ImportImage, PaletteColoursComeBackExactly) {
    const PaletteColours palette = BuiltInColours();
    RgbaPicture p(16, 16);
    for (int i = 0; i < 256; ++i) {
        std::uint8_t* c = p.At(i % 16, i / 16);
        // 37 and 255 share no factor, so i from 0 to 254 reaches each index from 0 to 254 once, in
        // scattered order, and i = 255 comes back to 0. Index 255 is not used.
        const Rgb& colour = palette[static_cast<std::size_t>((i * 37) % 255)];
        c[0] = colour.red;
        c[1] = colour.green;
        c[2] = colour.blue;
        c[3] = 255;
    }
    std::string error;
    MipEncodeOptions options;
    std::vector<std::uint8_t> mip = EncodeMip(p, options, error);
    // An empty result is how EncodeMip reports failure, with the reason in error; stopping here
    // keeps Decode from reading nothing.
    ASSERT_FALSE(mip.empty()) << error;
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb = Decode(mip, w, h);
    ASSERT_EQ(w, 16);
    ASSERT_EQ(h, 16);
    EXPECT_EQ(PixelError(p, rgb), 0);
}

TEST(ImportImage, EveryFormatDecodesWithinItsError) {
    const RgbaPicture p = Gradient(64, 48);
    for (int format = 0; format <= 5; ++format) {
        SCOPED_TRACE(format);
        std::string error;
        MipEncodeOptions options;
        options.format = format;
        std::vector<std::uint8_t> mip = EncodeMip(p, options, error);
        ASSERT_FALSE(mip.empty()) << error;
        int w = 0, h = 0;
        // Declared inside the loop because Decode appends: a map kept between formats would mix in
        // the colours of the one before and make the bound too small.
        PaletteColours map;
        std::vector<std::uint8_t> rgb = Decode(mip, w, h, &map);
        ASSERT_EQ(w, 64);
        ASSERT_EQ(h, 48);
        // The palette's error: how far the picture lies from the nearest colour it can show,
        // in the built-in palette, the mip's 16 colours, or the format's levels. Dithering
        // trades it between neighbours, so it holds over small blocks.
        int bound = 0;
        if (format == 2)
            bound = PaletteError(p, BuiltInColours());
        else if (format < 2)
            bound = PaletteError(p, map);
        else if (format == 3)
            bound = LevelError(p, {5, 6, 5}, {7, 4, 7});
        else if (format == 4)
            bound = LevelError(p, {5, 5, 5}, {7, 7, 7});
        else
            bound = LevelError(p, {4, 4, 4}, {15, 15, 15});
        EXPECT_LE(BlockError(p, rgb, 4), bound + 2);
        // The gradient's red reaches 255, which formats 3 and 4 show as 217 at most, so their
        // bound is 38, just below this limit.
        if (format >= 3) {
            EXPECT_LT(bound, 40) << "the bound itself says nothing";
        }
    }
}

TEST(ImportImage, TheExactFormatHoldsThePictureAsItIs) {
    // Repeats the given colours over the 64 pixels in turn, so the list must not be empty and up
    // to 64 colours all appear.
    auto filled = [](std::vector<std::array<std::uint8_t, 3>> colours) {
        RgbaPicture p(8, 8);
        for (int i = 0; i < 64; ++i) {
            const auto& c = colours[static_cast<std::size_t>(i) % colours.size()];
            std::copy(c.begin(), c.end(), p.At(i % 8, i / 8));
            p.At(i % 8, i / 8)[3] = 255;
        }
        return p;
    };
    // Both lists hold 20 colours, too many for a map of 16. Those in levels are multiples of 7 up
    // to 217, which format 4 shows exactly, while the green 14 is no multiple of 4 and so rules
    // out format 3. Those in many fall between the levels, so 2 is the expected answer.
    std::vector<std::array<std::uint8_t, 3>> levels, many;
    for (int i = 0; i < 20; ++i) {
        levels.push_back({static_cast<std::uint8_t>(7 * i), 14, 217});
        many.push_back({static_cast<std::uint8_t>(3 + 5 * i), 1, 2});
    }
    struct Case {
        RgbaPicture picture;
        int format;
    } cases[] = {
        {filled({{51, 89, 124}, {255, 255, 255}, {107, 107, 107}}), 2},
        {filled({{1, 2, 3}, {200, 100, 50}}), 0},
        {filled(levels), 4},
        {filled(many), 2},
    };
    for (const Case& c : cases) {
        const int format = ExactMipFormat(c.picture);
        EXPECT_EQ(format, c.format);
        // The address tells the two cases of format 2 apart, so c must stay a reference into the
        // array. The first case is still held to an exact round trip.
        if (c.format == 2 && &c != &cases[0])
            continue; // dithered: no exact answer
        std::string error;
        MipEncodeOptions options;
        options.format = format;
        int w = 0, h = 0;
        EXPECT_EQ(PixelError(c.picture, Decode(EncodeMip(c.picture, options, error), w, h)), 0)
            << format;
    }
}

TEST(ImportImage, LevelsHalveDownToOnePixel) {
    std::string error;
    MipEncodeOptions options;
    options.format = 4;
    std::vector<std::uint8_t> mip = EncodeMip(Gradient(64, 16), options, error);
    std::vector<MipLevel> levels = ListMipLevels(mip);
    std::vector<std::pair<int, int>> sizes;
    for (const MipLevel& l : levels) {
        sizes.push_back({l.width, l.height});
        // Format 4 takes two bytes a pixel, so the first level of 64 x 16 has 2048 bytes. The cast
        // widens the product before it is multiplied.
        EXPECT_EQ(l.dataLength, static_cast<std::size_t>(l.width) * l.height * 2);
        EXPECT_EQ(l.format, 4);
    }
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{
                         {64, 16}, {32, 8}, {16, 4}, {8, 2}, {4, 1}, {2, 1}, {1, 1}}));
    // The level count is in the header; the reader shows the first level.
    EXPECT_EQ(mip[38], 7);
    int w = 0, h = 0;
    Decode(mip, w, h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 16);

    options.levels = false;
    EXPECT_EQ(ListMipLevels(EncodeMip(Gradient(64, 16), options, error)).size(), 1u);
}

TEST(ImportImage, SmallerLevelsAverageTheLargerOnes) {
    RgbaPicture p(2, 2);
    const std::uint8_t colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
    for (int i = 0; i < 4; ++i)
        std::copy(colours[i], colours[i] + 3, p.At(i % 2, i / 2));
    const RgbaPicture half = HalfSize(p);
    ASSERT_EQ(half.width, 1);
    // Each channel is 255 in two of the four pixels, so the mean is 510 / 4 = 127.5. Expecting 128
    // pins down rounding up; cutting off would give 127.
    EXPECT_EQ(half.At(0, 0)[0], 128);
    EXPECT_EQ(half.At(0, 0)[1], 128);
    EXPECT_EQ(half.At(0, 0)[2], 128);
}

TEST(ImportImage, ResizesToTheMipsSize) {
    std::string error;
    MipEncodeOptions options;
    options.width = 32;
    options.height = 32;
    std::vector<std::uint8_t> mip = EncodeMip(Gradient(100, 60), options, error);
    int w = 0, h = 0;
    std::vector<std::uint8_t> rgb = Decode(mip, w, h);
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    // The source is resized the same way before comparing, so what remains is the loss from
    // reducing the colours, measured against the built-in palette.
    EXPECT_LE(BlockError(Resize(Gradient(100, 60), 32, 32), rgb, 4),
              PaletteError(Resize(Gradient(100, 60), 32, 32), BuiltInColours()) + 2);
}

TEST(ImportImage, AnotherPaletteIsUsedAsGiven) {
    const PaletteColours palette{{0, 0, 0}, {255, 255, 255}, {255, 0, 0}};
    RgbaPicture p(4, 1);
    const std::uint8_t colours[4][3] = {{250, 5, 5}, {10, 10, 10}, {240, 240, 240}, {255, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        std::copy(colours[i], colours[i] + 3, p.At(i, 0));
        p.At(i, 0)[3] = 255;
    }
    std::string error;
    // The result holds positions in the palette passed in, one a pixel. {250, 5, 5} is not in the
    // palette and goes to red, entry 2, the same as the exact red at the end.
    std::vector<std::uint8_t> indices = MapToPalette(p, palette, error);
    EXPECT_EQ(indices, (std::vector<std::uint8_t>{2, 0, 1, 2}));
}

TEST(ImportImage, BadInputsAreRefusedWithAReason) {
    std::string error;
    EXPECT_FALSE(DecodePng(ToBytes("not a picture at all"), error));
    EXPECT_EQ(error, "not a PNG picture");
    // The full eight-byte PNG signature and then two bytes, so the data passes for a PNG but ends
    // inside the length of its first chunk.
    std::vector<std::uint8_t> truncated = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0};
    EXPECT_FALSE(DecodePng(truncated, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ReadPicture("/nonexistent/picture.png", error));
    EXPECT_EQ(error, "cannot open /nonexistent/picture.png");

    MipEncodeOptions options;
    options.format = 6;
    EXPECT_TRUE(EncodeMip(Gradient(4, 4), options, error).empty());
    EXPECT_EQ(error, "mip format 6 is not one of 0 to 5");
    // Back to a valid format, so that the empty picture is the only thing left to refuse and its
    // own message is the one checked.
    options.format = 2;
    EXPECT_TRUE(EncodeMip(RgbaPicture(), options, error).empty());
    EXPECT_EQ(error, "the picture is empty");
}
