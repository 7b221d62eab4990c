/*
 * Checks that CPbf turns sixteen-bit pixels into a BMP, refuses impossible sizes, and shows a
 * preview or a message when an archive member is explored. Read decodes a file built from a
 * PbfLayout in memory, and the picture is then found two levels down, at m_Image->m_Image. The
 * last test goes through an archive on disk and the editor callback instead.
 */
#include "documents/FileFactory.h"
#include "images/Pbf.h"
#include "archive/Dat.h"
#include "images/ImagePreview.h"
#include "images/Mip.h"
#include "support/Fixtures.h"
#include "support/ImageBuilders.h"

#include <gtest/gtest.h>

namespace {
std::unique_ptr<CPbf> Read(const std::vector<std::uint8_t>& bytes) {
    auto pbf = std::make_unique<CPbf>();
    pbf->m_Name = "t.pbf";
    BinaryReader in = BinaryReader::FromBytes(bytes);
    pbf->m_Loaded = pbf->ReadFromStream(in);
    return pbf;
}
} // namespace

TEST(Pbf, PixelConversion) {
    struct Case {
        int format;
        unsigned value;
        std::uint8_t blue, green, red;
    };
    // Parts are scaled by powers of two: a full five-bit part is 31 * 8 = 248, six-bit green is 63
    // * 4 = 252 and a four-bit part 15 * 16 = 240. In format 0 the top nibble adds nothing.
    const Case cases[] = {{3, 0xffff, 248, 252, 248}, {3, 0x001f, 0, 0, 248},
                          {3, 0xf800, 248, 0, 0},     {0, 0x0f00, 240, 0, 0},
                          {0, 0xf000, 0, 0, 0},       {7, 0x00f1, 0, 240, 16}};
    for (const Case& c : cases) {
        std::uint8_t bgr[3];
        CPbf::ConvertPixel(c.format, c.value, bgr);
        EXPECT_EQ(bgr[0], c.blue) << c.value;
        EXPECT_EQ(bgr[1], c.green) << c.value;
        EXPECT_EQ(bgr[2], c.red) << c.value;
    }
}

TEST(Pbf, DecodesRowsAndPadsThem) {
    PbfLayout layout;
    layout.width = 6;
    layout.height = 2;
    layout.rowSize = 12;
    layout.pixels = {0xffff, 0, 0, 0, 0, 0x001f, 0xf800, 0, 0, 0, 0, 0};
    auto pbf = Read(MakePbf(layout));
    ASSERT_EQ(pbf->m_Loaded, 1);
    const BMP& img = pbf->m_Image->m_Image;
    EXPECT_EQ(img.Width(), 6);
    // Six pixels of three bytes make 18, padded to a multiple of four.
    EXPECT_EQ(img.RowSize(), 20u);
    EXPECT_EQ(img.PixelAt(0, 0), (Rgb{248, 252, 248}));
    EXPECT_EQ(img.PixelAt(5, 0), (Rgb{248, 0, 0}));
    EXPECT_EQ(img.PixelAt(0, 1), (Rgb{0, 0, 248}));
}

TEST(Pbf, ShortRowSizeLeavesTheRestBlack) {
    PbfLayout layout;
    layout.width = 4;
    layout.height = 2;
    layout.rowSize = 4; // only the first four pixels lie within R x H = 8 bytes
    layout.pixels = {0xffff, 0xffff, 0xffff, 0xffff, 0xffff, 0xffff};
    auto pbf = Read(MakePbf(layout));
    const BMP& img = pbf->m_Image->m_Image;
    EXPECT_EQ(img.PixelAt(3, 0), (Rgb{248, 252, 248}));
    // The fifth value, 0xffff, would show here if the 8-byte limit were not kept.
    EXPECT_EQ(img.PixelAt(0, 1), (Rgb{0, 0, 0}));
}

TEST(Pbf, HostileSizesAreRefused) {
    // The first entry spells out its type because the list's element type is deduced from it; the
    // plain braces give none.
    for (auto [w, h, r] : {std::array<std::int32_t, 3>{65535, 65535, 2}, {-1, 4, 8}, {4, 4, -8}}) {
        RecordingHost host;
        PbfLayout layout;
        layout.width = w;
        layout.height = h;
        layout.rowSize = r;
        layout.pixels = {1, 2, 3};
        auto pbf = Read(MakePbf(layout));
        EXPECT_EQ(pbf->m_Loaded, 0) << w;
        EXPECT_NE(host.log.str().find("Cannot read t.pbf"), std::string::npos) << w;
    }
}

TEST(Pbf, ExploreShowsThePreviewOrTheMessage) {
    TempDir dir;
    PbfLayout good;
    good.width = good.height = 1;
    good.rowSize = 2;
    good.pixels = {0xffff};
    PbfLayout bad = good;
    // Only the width differs from the good file, so nothing else can cause the message.
    bad.width = -1;
    WriteFile(dir / "t.dat", MakeArchive({{"good.pbf", MakePbf(good)}, {"bad.pbf", MakePbf(bad)}}));
    RecordingHost host;
    CDat dat(CreateFileForName);
    ASSERT_EQ(dat.Open(dir / "t.dat"), 1);
    std::vector<CMip*> shown;
    ScopedEditors editors;
    editors.showImage = [&](CMip& m) { shown.push_back(&m); };
    dat.FindMember("good.pbf")->Explore();
    dat.FindMember("bad.pbf")->Explore();
    // The failed member must not reach the editor callback at all.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->m_Image.PixelAt(0, 0), (Rgb{248, 252, 248}));
    EXPECT_EQ(host.messages, std::vector<std::string>{"File Cannot be Loaded"});
}
