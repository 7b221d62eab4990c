/*
 * Runs the import-image and import-model commands on small pictures and meshes written to a
 * temporary folder, then reads the results back through CMip and C3do. Each test has its own
 * TempDir, which is also the folder the tool runs in, so the relative names in the arguments refer
 * to files there. Runs that must succeed are checked for status 0 before their output is opened.
 * Runs that must fail are checked for a message and for leaving no output file.
 */
#include "CliRun.h"

#include "foundations/BinaryReader.h"
#include "images/Mip.h"
#include "images/Palette.h"
#include "model3do/C3do.h"
#include "support/Fixtures.h"
#include "support/PngFiles.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {
// A picture in colours of the built-in palette, which a format 2 mip holds exactly.
std::vector<std::uint8_t> PaletteStripes(int w, int h) {
    // Four bytes a pixel, rows from the top. Columns left of w / 2 take palette entry 1, the
    // others entry 47, so at width 8 columns 0 to 3 have one colour and 4 to 7 the other.
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Rgb& c = BuiltInPalette()[static_cast<std::size_t>(x < w / 2 ? 1 : 47)];
            rgba.insert(rgba.end(), {c.red, c.green, c.blue, 255});
        }
    return rgba;
}

CMip ReadMip(const std::string& path) {
    CMip mip;
    // Nothing is asserted here: the caller judges the load by the size of the image.
    mip.m_Loaded = mip.LoadFromPath(path);
    return mip;
}

std::vector<std::string> Files(const TempDir& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    // directory_iterator gives names in no fixed order, so they are sorted to compare with a
    // written list. Subfolders are named but not entered.
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST(ImportImageCommand, PictureToMipAtTheSizeAsked) {
    TempDir dir;
    WritePng(dir / "p.png", 8, 4, PaletteStripes(8, 4));
    CliResult r = RunStradel({"import-image", "p.png", "-o", "p.mip"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    CMip mip = ReadMip(dir / "p.mip");
    // Stops the test before rgb is indexed if the image has another size.
    ASSERT_EQ(mip.m_Image.Width(), 8);
    std::vector<std::uint8_t> rgb = mip.m_Image.TopDownRgb();
    // TopDownRgb has three bytes a pixel: bytes 0 to 2 are column 0 and bytes 21 to 23 are column
    // 7 (7 * 3 = 21) of the top row, one from each stripe.
    EXPECT_EQ((std::vector<int>{rgb[0], rgb[1], rgb[2]}), (std::vector<int>{51, 89, 124}));
    EXPECT_EQ((std::vector<int>{rgb[21], rgb[22], rgb[23]}), (std::vector<int>{255, 255, 255}));

    r = RunStradel({"import-image", "p.png", "-o", "q.mip", "--size", "4x2", "--format", "4"},
                   dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadMip(dir / "q.mip").m_Image.Width(), 4);
    EXPECT_EQ(ReadMip(dir / "q.mip").m_Image.Height(), 2);
}

TEST(ImportImageCommand, PaletteFromAFileOrRefusedWithAReason) {
    TempDir dir;
    // 4 x 4 pixels of four bytes make the 64 values.
    WritePng(dir / "p.png", 4, 4, std::vector<std::uint8_t>(64, 250));
    // A palette of two colours: the pixels index only those two.
    WriteFile(dir / "two.pal", std::vector<std::uint8_t>{0, 0, 0, 255, 0, 0});
    // With --single-level the file ends after one 4 x 4 level, which is what makes its exact size
    // predictable.
    CliResult r = RunStradel({"import-image", "p.png", "-o", "p.mip", "--palette", "two.pal",
                              "--single-level"},
                             dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::uint8_t> bytes = ReadFileBytes(dir / "p.mip");
    // Header, bitmap marker, bitmap header, pixel data chunk header, then 16 indices.
    ASSERT_EQ(bytes.size(), 44u + 12 + 28 + 12 + 16);
    // The last 16 bytes are the indices, one a pixel. The size assertion above also keeps size() -
    // 16 from wrapping below zero.
    for (std::size_t i = bytes.size() - 16; i < bytes.size(); ++i)
        EXPECT_LT(bytes[i], 2);

    // A readable archive whose one member is not a palette, so the refusal is about its content
    // and not about opening it.
    WriteFile(dir / "empty.dat", MakeArchive({{"a.mip", {1, 2, 3}}}));
    r = RunStradel({"import-image", "p.png", "-o", "x.mip", "--palette", "empty.dat"},
                   dir.path());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("empty.dat holds no palette (.pal member)"), std::string::npos) << r.err;
    r = RunStradel({"import-image", "p.png", "-o", "x.mip", "--palette", "none.pal"}, dir.path());
    EXPECT_EQ(r.status, 1);
    // Both refused runs were given x.mip, so one check covers them.
    EXPECT_FALSE(fs::exists(dir / "x.mip"));
}

TEST(ImportImageCommand, BadPicturesWriteNothing) {
    TempDir dir;
    WriteFile(dir / "not.png", std::string("GIF89a but not really"));
    // A file that is no PNG, a file that does not exist, and a --size with one number where the
    // form is 4x2. The loop asks for any non-zero status, not a particular one.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"import-image", "not.png", "-o", "out.mip"},
          std::vector<std::string>{"import-image", "gone.png", "-o", "out.mip"},
          std::vector<std::string>{"import-image", "not.png", "-o", "out.mip", "--size", "4"}}) {
        CliResult r = RunStradel(args, dir.path());
        EXPECT_NE(r.status, 0);
        EXPECT_FALSE(r.err.empty());
    }
    // Comparing the whole listing also catches a partial or temporary file under another name.
    EXPECT_EQ(Files(dir), (std::vector<std::string>{"not.png"}));
}

TEST(ImportModelCommand, MeshToA3doWithItsTextureBeside) {
    TempDir dir;
    WritePng(dir / "wall.png", 8, 8, PaletteStripes(8, 8));
    WriteFile(dir / "m.mtl", std::string("newmtl w\nKd 1 1 1\nmap_Kd wall.png\n"));
    // A unit square as one face of four corners, textured through the material and named Panel by
    // its object line.
    WriteFile(dir / "m.obj", std::string("mtllib m.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                                         "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                         "o Panel\nusemtl w\nf 1/1 2/2 3/3 4/4\n"));
    fs::create_directory(dir.path() / "out");
    CliResult r = RunStradel({"import-model", "m.obj", "-o", "out/panel.3do"}, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    C3do model;
    ASSERT_TRUE(model.LoadFromPath(dir / "out/panel.3do"));
    ASSERT_TRUE(model.m_Root);
    EXPECT_EQ(model.m_Points.size(), 4u);
    EXPECT_EQ(model.StringCount(), 2); // the texture and the object's name
    // The texture goes beside the model, not beside the mesh, and keeps the picture's base name:
    // wall.png becomes out/wall.mip.
    EXPECT_EQ(ReadMip(dir / "out/wall.mip").m_Image.Width(), 8);

    r = RunStradel({"tree", "--expand", "out/panel.3do"}, dir.path());
    EXPECT_NE(r.out.find("File: wall"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(Panel)"), std::string::npos) << r.out;
}

TEST(ImportModelCommand, BadMeshesWriteNothing) {
    TempDir dir;
    WriteFile(dir / "noise.glb", std::string("glTF but not really"));
    WriteFile(dir / "flat.obj", std::string("v 0 0 0\nv 1 0 0\n"));
    // A file with only the first letters of its format, a mesh with points but no face, and a
    // missing file.
    for (const char* mesh : {"noise.glb", "flat.obj", "gone.fbx"}) {
        SCOPED_TRACE(mesh);
        CliResult r = RunStradel({"import-model", mesh, "-o", "out.3do"}, dir.path());
        EXPECT_EQ(r.status, 1);
        // rfind from position 0 can match only at the start, so this asks that the message begins
        // with the command's name.
        EXPECT_EQ(r.err.rfind("import-model: ", 0), 0u) << r.err;
    }
    EXPECT_EQ(Files(dir), (std::vector<std::string>{"flat.obj", "noise.glb"}));
}
