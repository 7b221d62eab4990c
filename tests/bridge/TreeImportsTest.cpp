/*
 * Checks the two imports that change an open document: a mesh added to a 3DO's tree, and a picture
 * put in place of a mip's. Either call hands back an edit, or null when it refuses, and the
 * RecordingHost keeps the messages shown. The edit changes the document when it is applied,
 * directly or through Do, but a model import has already written its textures by then. Whole-file
 * bytes or decoded pixels, taken before and after, show whether undo and refusal leave the
 * document as it was.
 */
#include "bridge/MipEncode.h"
#include "bridge/Picture.h"
#include "bridge/TreeImports.h"
#include "demo/ModelBuilder.h"
#include "documents/Edit.h"
#include "images/Mip.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/Objects.h"
#include "model3do/Polygons.h"
#include "model3do/Tables.h"
#include "support/Fixtures.h"
#include "support/PngFiles.h"

#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// Gives the model as the bytes a save would write, so two states can be compared whole. The log is
// caught and shown only if the write fails. EXPECT is used because googletest's ASSERT macros need
// a function that returns void.
std::vector<std::uint8_t> Bytes(C3do& model) {
    std::ostringstream out;
    std::ostringstream log;
    {
        ScopedLogs logs(log);
        EXPECT_TRUE(WriteModel(model, out)) << log.str();
    }
    const std::string s = out.str();
    return std::vector<std::uint8_t>(s.begin(), s.end());
}

// A lone 3DO file on disk: a square under a group root (or under a transform node as root),
// with a texture name and a handle.
std::string WriteSample(const TempDir& dir, bool groupRoot) {
    ModelBuilder b("sample.3do");
    Node* root = groupRoot ? static_cast<Node*>(b.Make<NodeFour>(nullptr))
                           : static_cast<Node*>(b.Make<NodeD>(nullptr));
    // With a group root the handle "square" names the root itself; otherwise it names a group one
    // level below the transform.
    Node* group = groupRoot ? root : b.Make<NodeFour>(root);
    const auto p0 = b.Point(0, 0, 0), p1 = b.Point(1, 0, 0), p2 = b.Point(1, 1, 0),
               p3 = b.Point(0, 1, 0);
    // The square is flat though it sits in the texture group: it puts the name "grass" in the file
    // without needing a grass.mip.
    b.Flat(b.TextureGroup(group, "grass", 1), {p0, p1, p2, p3}, 7);
    b.AddHandle("square", group);
    b.Finish(root);
    const std::string path = dir / "sample.3do";
    std::ofstream out(path, std::ios::binary);
    EXPECT_TRUE(WriteModel(b.Model(), out));
    return path;
}

// A textured quad named "Panel" beside a picture named grass.png, as OBJ.
void WriteTexturedObj(const TempDir& dir) {
    std::vector<std::uint8_t> rgba;
    for (int i = 0; i < 16; ++i)
        rgba.insert(rgba.end(), {255, 255, 255, 255});
    WritePng(dir / "grass.png", 4, 4, rgba);
    // The picture is called grass like the sample's texture, and that clash is what makes the
    // import choose a numbered name.
    WriteFile(dir / "panel.mtl", std::string("newmtl g\nKd 1 1 1\nmap_Kd grass.png\n"));
    WriteFile(dir / "panel.obj",
              std::string("mtllib panel.mtl\nv 2 0 0\nv 3 0 0\nv 3 1 0\nv 2 1 0\n"
                          "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\no Panel\nusemtl g\nf 1/1 2/2 3/3 4/4\n"));
}

struct Document : CEditableDocument {};

// A handle stores an offset into the file's strings, not the name itself.
std::string HandleName(C3do& f, std::size_t i) {
    return f.GetStringAt(f.m_Handles[i]->StringOffset());
}
} // namespace

TEST(TreeImports, ImportModelIsOneStepThatUndoesToTheSameFile) {
    for (bool groupRoot : {true, false}) {
        SCOPED_TRACE(groupRoot);
        TempDir dir;
        RecordingHost host;
        WriteTexturedObj(dir);
        C3do file;
        ASSERT_TRUE(file.LoadFromPath(WriteSample(dir, groupRoot)));
        file.m_Loaded = 1;
        // Taken after loading and before the edit is made, so that making the edit is covered by
        // the undo check too.
        const std::vector<std::uint8_t> before = Bytes(file);
        const std::size_t points = file.m_Points.size();

        Document doc;
        std::unique_ptr<CEdit> edit = ImportModelFromTree(file, dir / "panel.obj");
        ASSERT_TRUE(edit) << (host.messages.empty() ? "" : host.messages[0]);
        doc.Do(std::move(edit));
        // The quad's corners lie at x 2 and 3, the sample's at x 0 and 1, so none of the four can
        // be shared.
        EXPECT_EQ(file.m_Points.size(), points + 4);
        // Holds for both kinds of starting root: after the import the root is a NodeFour.
        ASSERT_TRUE(dynamic_cast<NodeFour*>(file.m_Root));
        // The texture's name was the file's already, for another mip: the new one is numbered.
        EXPECT_FALSE(fs::exists(dir / "grass.mip"));
        EXPECT_TRUE(fs::exists(dir / "grass1.mip"));
        ASSERT_EQ(file.m_Handles.size(), 2u);
        EXPECT_EQ(HandleName(file, 1), "Panel");
        const std::vector<std::uint8_t> after = Bytes(file);

        // Written and read back, the object is there with its handle and points.
        C3do back;
        BinaryReader in = BinaryReader::FromBytes(after);
        ASSERT_EQ(back.ReadFromStream(in), 1);
        EXPECT_EQ(back.m_Points.size(), points + 4);
        ASSERT_EQ(back.m_Handles.size(), 2u);
        EXPECT_EQ(HandleName(back, 0), "square");
        EXPECT_EQ(HandleName(back, 1), "Panel");
        // A name alone would not do: the handle also has to lead to a node after the file is read
        // back.
        EXPECT_TRUE(back.m_HandleRoots[1]);

        ASSERT_TRUE(doc.Undo());
        // Whole files are compared, so a point, string or handle left behind in the written tables
        // would show. Redo has to reach the same bytes as the first Do.
        EXPECT_EQ(Bytes(file), before);
        ASSERT_TRUE(doc.Redo());
        EXPECT_EQ(Bytes(file), after);
    }
}

TEST(TreeImports, TexturesGoBesideTheFileNeverOverAnotherMip) {
    TempDir dir;
    RecordingHost host;
    WriteTexturedObj(dir);
    // Here the name is taken on disk as well, by a file that is not even a mip; its content has to
    // survive.
    WriteFile(dir / "grass.mip", std::string("someone else's"));
    C3do file;
    ASSERT_TRUE(file.LoadFromPath(WriteSample(dir, true)));
    file.m_Loaded = 1;
    std::unique_ptr<CEdit> edit = ImportModelFromTree(file, dir / "panel.obj");
    ASSERT_TRUE(edit);
    // Checked before Apply: the new mip is on disk as soon as the edit exists, while the
    // document's strings are looked at after it.
    EXPECT_EQ(ReadFileBytes(dir / "grass.mip"), ToBytes("someone else's"));
    ASSERT_TRUE(fs::exists(dir / "grass1.mip"));
    edit->Apply();
    bool named = false;
    for (int i = 0; i < file.StringCount(); ++i)
        named = named || file.StringEntryName(i) == "grass1";
    EXPECT_TRUE(named);
}

TEST(TreeImports, ABadMeshSaysWhyAndChangesNothing) {
    TempDir dir;
    RecordingHost host;
    C3do file;
    ASSERT_TRUE(file.LoadFromPath(WriteSample(dir, true)));
    file.m_Loaded = 1;
    const std::vector<std::uint8_t> before = Bytes(file);
    // Two vertices and no face: the text can be read as OBJ but gives nothing to draw.
    WriteFile(dir / "bad.obj", std::string("v 0 0 0\nv 1 0 0\n"));
    EXPECT_FALSE(ImportModelFromTree(file, dir / "bad.obj"));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0], "Cannot import " + (dir / "bad.obj") +
                                    " holds no triangle or quad to import");
    EXPECT_EQ(Bytes(file), before);
    // A cancelled dialog does nothing either.
    EXPECT_FALSE(ImportModelFromTree(file));
    // The count stays at one because a cancel shows no message, unlike a refusal.
    EXPECT_EQ(host.messages.size(), 1u);

    // A file whose tree was declined keeps its tree's bytes when saved: nothing can go in.
    WriteTexturedObj(dir);
    C3do declined;
    // Has to be set before LoadFromPath, which reads the file by these options.
    declined.m_ReadOptions.readTree = false;
    ASSERT_TRUE(declined.LoadFromPath(dir / "sample.3do"));
    declined.m_Loaded = 1;
    EXPECT_FALSE(ImportModelFromTree(declined, dir / "panel.obj"));
    EXPECT_EQ(host.messages.back(),
              "Import Model needs the 3DO's node tree: open the file with its tree");
    // The refusal comes before any texture is written, so no stray mip is left in the folder.
    EXPECT_FALSE(fs::exists(dir / "grass1.mip"));
}

TEST(TreeImports, ReplaceTextureKeepsTheMipsSizeAndFormatAndUndoes) {
    TempDir dir;
    RecordingHost host;
    RgbaPicture original(8, 4);
    // Steps from pixel to pixel and sets the alpha byte alone.
    for (std::size_t i = 0; i < original.rgba.size(); i += 4)
        original.rgba[i + 3] = 255; // black
    std::string error;
    MipEncodeOptions options;
    options.format = 4;
    const std::vector<std::uint8_t> bytes = EncodeMip(original, options, error);
    WriteFile(dir / "wall.mip", bytes);
    CMip mip;
    mip.m_Loaded = mip.LoadFromPath(dir / "wall.mip");
    // Makes sure the mip starts in the format that the check after the replacement expects to find
    // kept.
    ASSERT_EQ(mip.m_Format, 4);
    const std::vector<std::uint8_t> shownBefore = mip.m_Image.TopDownRgb();

    // Differs from the 8 x 4 mip in size and in shape, so the picture has to be fitted to the mip
    // and not the mip to the picture.
    std::vector<std::uint8_t> white(16 * 16 * 4, 255);
    WritePng(dir / "white.png", 16, 16, white);
    Document doc;
    std::unique_ptr<CEdit> edit = ReplaceTextureFromTree(mip, BuiltInColours(), dir / "white.png");
    ASSERT_TRUE(edit);
    doc.Do(std::move(edit));
    EXPECT_EQ(mip.m_Image.Width(), 8);
    EXPECT_EQ(mip.m_Image.Height(), 4);
    EXPECT_EQ(mip.m_Format, 4);
    EXPECT_EQ(mip.m_Image.TopDownRgb()[0], 217); // the brightest level of the format
    EXPECT_EQ(mip.m_Modified, 1);
    std::ostringstream written;
    ASSERT_EQ(mip.WriteToStream(written), 1);
    // Each level halves the one before, with no side going below 1, so the replacement has to be
    // written with its smaller levels too.
    EXPECT_EQ(ListMipLevels(ToBytes(written.str())).size(), 4u); // 8x4, 4x2, 2x1, 1x1

    ASSERT_TRUE(doc.Undo());
    EXPECT_EQ(mip.m_Image.TopDownRgb(), shownBefore);
    // Undo has to drop the replacement data as well as restore the picture shown.
    EXPECT_TRUE(mip.m_Replacement.empty());

    WriteFile(dir / "nothing.png", std::string("no"));
    EXPECT_FALSE(ReplaceTextureFromTree(mip, BuiltInColours(), dir / "nothing.png"));
    EXPECT_EQ(host.messages.back(), "Cannot read " + (dir / "nothing.png") + " is not a PNG picture");
}
