/*
 * Runs the image command on textures built in memory and compares the PNG it writes byte by byte
 * with known colours. The input may be a loose file or a member of an archive. The PNG is decoded
 * with libpng, so the check does not lean on the tool's own code. The failure test separates wrong
 * usage, status 2, from input that cannot be turned into an image, status 1.
 */
#include "CliRun.h"

#include "support/Fixtures.h"
#include "support/ImageBuilders.h"

#include <gtest/gtest.h>
#include <png.h>

namespace {
struct Png {
    bool ok = false;
    unsigned width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
};

// A file that is not a PNG gives ok == false and no pixels.
Png Decode(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    Png out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return out;
    // The format has to be set before PNG_IMAGE_SIZE is used, since the size depends on it: three
    // bytes a pixel, so 12 bytes for a 2 x 2 image.
    image.format = PNG_FORMAT_RGB;
    out.width = image.width;
    out.height = image.height;
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    out.ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
    return out;
}

std::vector<std::uint8_t> TwoByTwoMip() {
    MipLayout layout;
    layout.width = 2;
    layout.height = 2;
    // Four different colour indices, top row first, so a flipped or mirrored image shows up as a
    // wrong byte order.
    layout.data = {1, 8, 47, 254};
    return MakeMip(layout);
}
} // namespace

TEST(ImageCommand, MipToPngWithTheDecodedColours) {
    TempDir dir;
    WriteFile(dir / "a.mip", TwoByTwoMip());
    CliResult r = RunStradel({"image", "a.mip", "-o", "a.png"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    Png png = Decode(dir / "a.png");
    ASSERT_TRUE(png.ok);
    EXPECT_EQ(png.width, 2u);
    EXPECT_EQ(png.height, 2u);
    EXPECT_EQ(png.rgb, (std::vector<std::uint8_t>{51, 89, 124, 255, 255, 219, 255, 255, 255, 198,
                                                  206, 132}));
}

TEST(ImageCommand, TextureOfAMemberAndOfAnSrbAndAPbf) {
    TempDir dir;
    WriteFile(dir / "t.dat",
              MakeArchive({{"a.mip", TwoByTwoMip()}, {"s.srb", MakeSrb(TwoByTwoMip())}}));
    // With --texture the 2 x 2 mip is stretched to 128 x 128, so each source pixel covers 64 x 64.
    CliResult r = RunStradel({"image", "t.dat:a.mip", "-o", "tex.png", "--texture"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    Png tex = Decode(dir / "tex.png");
    ASSERT_TRUE(tex.ok);
    EXPECT_EQ(tex.width, 128u);
    EXPECT_EQ(tex.height, 128u);
    // Upright: the top-left quarter is the mip's top-left pixel.
    EXPECT_EQ(std::vector<std::uint8_t>(tex.rgb.begin(), tex.rgb.begin() + 3),
              (std::vector<std::uint8_t>{51, 89, 124}));
    // Offset of the red byte of the last pixel: 3 * 16383 = 49149.
    const std::size_t bottomRight = 3 * (128 * 128 - 1);
    EXPECT_EQ(tex.rgb[bottomRight], 198);

    CliResult s = RunStradel({"image", "t.dat:s.srb", "-o", "s.png"}, dir.path());
    ASSERT_EQ(s.status, 0) << s.err;
    Png sprite = Decode(dir / "s.png");
    EXPECT_EQ(sprite.width, 2u);
    EXPECT_EQ(sprite.rgb, (std::vector<std::uint8_t>{51, 89, 124, 255, 255, 219, 255, 255, 255, 198,
                                                     206, 132}));

    PbfLayout pbf;
    pbf.width = 1;
    pbf.height = 1;
    pbf.rowSize = 2;
    pbf.pixels = {0xffff};
    WriteFile(dir / "p.pbf", MakePbf(pbf));
    CliResult p = RunStradel({"image", "p.pbf", "-o", "p.png"}, dir.path());
    ASSERT_EQ(p.status, 0) << p.err;
    // All 16 bits are set. Five bits of red and blue give 31 * 8 = 248, six bits of green give 63
    // * 4 = 252, and the low bits stay zero.
    EXPECT_EQ(Decode(dir / "p.png").rgb, (std::vector<std::uint8_t>{248, 252, 248}));
}

TEST(ImageCommand, Failures) {
    TempDir dir;
    MipLayout empty;
    // The mip is made without its bitmap header, so the file is there but yields no picture.
    empty.bitmapHeader = false;
    WriteFile(dir / "e.mip", MakeMip(empty));
    WriteFile(dir / "x.wav", std::string("RIFF"));
    CliResult e = RunStradel({"image", "e.mip", "-o", "e.png"}, dir.path());
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.err.find("holds no decoded image"), std::string::npos) << e.err;
    // The file exists, but its kind is not one the command takes, which counts as wrong usage.
    EXPECT_EQ(RunStradel({"image", "x.wav", "-o", "x.png"}, dir.path()).status, 2);
    EXPECT_EQ(RunStradel({"image", "none.mip", "-o", "x.png"}, dir.path()).status, 1);
    // The output option is required.
    EXPECT_EQ(RunStradel({"image", "e.mip"}, dir.path()).status, 2);
}
