/*
 * Follows an image name to its picture by each route: a member of an archive, a file in the folder
 * of the model that names it, and a sprite shared by several model nodes. It also covers renaming
 * an entry and the list of an archive's mips with its selection. Archives and models are built in
 * temporary folders, and one known pixel tells which picture was loaded. RecordingHost and hooks
 * in ScopedEditors catch the messages and dialogs.
 */
#include "images/ImageFile.h"
#include "archive/Dat.h"
#include "documents/FileKinds.h"
#include "foundations/Log.h"
#include "images/ImagePreview.h"
#include "images/Mip.h"
#include "images/MipList.h"
#include "images/Srb.h"
#include "model3do/C3do.h"
#include "model3do/Objects.h"
#include "support/Fixtures.h"
#include "support/ImageBuilders.h"
#include "support/Model3doBuilder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace {
struct PreviewSpy {
    PreviewSpy() {
        // The hook captures this, so a spy must stay where it was constructed. It keeps only the
        // addresses of the images, and the tests read them while the CImageFile that was explored
        // is still in scope.
        editors.showImage = [this](CMip& m) { shown.push_back(&m); };
    }
    ScopedEditors editors;
    std::vector<CMip*> shown;
};
} // namespace

TEST(ImageFile, ExploreLooksForAMipThenAnSrb) {
    TempDir dir;
    WriteFile(dir / "t.dat",
              MakeArchive({{"tree1.mip", OnePixelMip(1)}, {"bush.srb", MakeSrb(OnePixelMip(47))}}));
    CDat dat(CreateFileForName);
    RecordingHost host;
    ASSERT_EQ(dat.Open(dir / "t.dat"), 1);
    PreviewSpy spy;

    // The name has no extension and differs in case from the member tree1.mip, so Explore must add
    // the one and ignore the other.
    CImageFile tree(&dat, "TREE1");
    tree.Explore();
    ASSERT_EQ(spy.shown.size(), 1u);
    EXPECT_EQ(spy.shown[0]->m_Image.PixelAt(0, 0), (Rgb{51, 89, 124}));

    CImageFile bush(&dat, "bush");
    bush.Explore();
    ASSERT_EQ(spy.shown.size(), 2u);
    EXPECT_EQ(spy.shown[1]->m_Image.PixelAt(0, 0), (Rgb{255, 255, 255}));

    // A name missing from the archive and an entry with no archive both end in the same message,
    // without calling the preview hook.
    CImageFile none(&dat, "rock");
    none.Explore();
    CImageFile noArchive(nullptr, "tree1");
    noArchive.Explore();
    EXPECT_EQ(spy.shown.size(), 2u);
    EXPECT_EQ(host.messages, (std::vector<std::string>{"No Image Loaded", "No Image Loaded"}));
}

TEST(ImageFile, FindLocalImageInTheFolderOfItsFile) {
    TempDir dir;
    WriteFile(dir / "TREE1.MIP", OnePixelMip(8));
    WriteFile(dir / "rock.3do", std::string("x"));
    WriteFile(dir / "bush.srb", std::string("x"));
    WriteFile(dir / "obj.3do",
              Make3do(0, {{"NRTS", StrnData({"tree1", "bush", "rock", "../etc/passwd", "tree2"})}}));
    // The process's current folder is somewhere else, with a picture that must not be found.
    TempDir elsewhere;
    WriteFile(elsewhere / "tree2.mip", OnePixelMip(8));
    // Makes the other folder current, so a search relative to the process instead of to obj.3do
    // would find tree2.mip and fail the check on entry 4.
    InFolder in(elsewhere.path());
    RecordingHost host;

    C3do file;
    ASSERT_EQ(file.LoadFromPath(dir / "obj.3do"), 1);
    ASSERT_EQ(file.StringCount(), 5);
    for (int i = 0; i < file.StringCount(); ++i)
        file.StringEntry(i)->FindLocalImage();
    ASSERT_TRUE(file.StringEntry(0)->m_LocalMip);
    EXPECT_EQ(file.StringEntry(0)->m_LocalMip->m_Image.PixelAt(0, 0), (Rgb{255, 255, 219}));
    EXPECT_FALSE(file.StringEntry(1)->m_LocalMip);
    EXPECT_FALSE(file.StringEntry(4)->m_LocalMip);
    // Just one message for five names: "rock" has only a .3do beside it, while the names that
    // match nothing stay silent.
    EXPECT_EQ(host.messages, std::vector<std::string>{"Don't have a 3do handler"});

    // An entry of no file (or of a file made in memory) looks nowhere.
    CImageFile loose(nullptr, "tree2");
    loose.FindLocalImage();
    EXPECT_FALSE(loose.m_LocalMip);
}

TEST(ImageFile, RenameKeepsTheWholeNewName) {
    CImageFile image(nullptr, "a");
    ScopedEditors editors;
    // With no imageName hook set there is nobody to ask, so Rename reports failure and keeps the
    // name.
    EXPECT_FALSE(image.Rename()); // no dialog
    std::optional<std::string> answer = "a much longer texture name";
    std::vector<std::string> shown;
    editors.imageName = [&](const std::string& current) {
        shown.push_back(current);
        return answer;
    };
    EXPECT_TRUE(image.Rename());
    EXPECT_EQ(image.m_Name, "a much longer texture name");
    // An empty optional stands for a cancelled dialog: the hook is still called, which is why
    // shown ends with two entries, but the name stays.
    answer.reset();
    EXPECT_FALSE(image.Rename());
    // Drops the hook while answer and shown still exist; it refers to both, and they are destroyed
    // before editors.
    editors.imageName = nullptr;
    EXPECT_EQ(image.m_Name, "a much longer texture name");
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "a much longer texture name"}));
}

TEST(MipList, ListsTheArchiveMipsInOrder) {
    TempDir dir;
    WriteFile(dir / "t.dat", MakeArchive({{"b.mip", OnePixelMip(1)},
                                          {"x.srb", MakeSrb(OnePixelMip(1))},
                                          {"a.MIP", OnePixelMip(47)}}));
    CDat dat(CreateFileForName);
    RecordingHost host;
    ASSERT_EQ(dat.Open(dir / "t.dat"), 1);
    CMipList list(&dat);
    // The .srb member is left out and takes no index, so a.MIP is 1 here although it is the third
    // member. The extension matches in any case, and the name keeps its spelling.
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"b.mip", "a.MIP"}));
    const BMP* image = list.Preview(1);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->PixelAt(0, 0), (Rgb{255, 255, 255}));
    EXPECT_NE(host.log.str().find("a.MIP loading.....done"), std::string::npos);
    EXPECT_EQ(list.Preview(2), nullptr);
    EXPECT_EQ(list.Preview(-1), nullptr);

    WriteFile(dir / "e.dat", MakeArchive({{"x.wav", {1}}}));
    CDat empty(CreateFileForName);
    ASSERT_EQ(empty.Open(dir / "e.dat"), 1);
    EXPECT_TRUE(CMipList(&empty).Names().empty());
}

TEST(MipList, SelectionShowsItsImageOrAnEmptyPreview) {
    TempDir dir;
    WriteFile(dir / "t.dat", MakeArchive({{"bad.mip", {1, 2, 3}}, {"b.mip", OnePixelMip(1)}}));
    CDat dat(CreateFileForName);
    RecordingHost host;
    ASSERT_EQ(dat.Open(dir / "t.dat"), 1);
    CMipList list(&dat);
    EXPECT_EQ(list.Selected(), -1);
    EXPECT_EQ(list.SelectedPreview(), nullptr);
    list.Select(1);
    ASSERT_NE(list.SelectedPreview(), nullptr);
    // The good preview chosen just before must not remain on show when the new choice fails to
    // decode.
    list.Select(0); // cannot be decoded
    EXPECT_EQ(list.SelectedPreview(), nullptr);
    // An index past the end clears the selection back to -1 instead of keeping the previous one.
    list.Select(5);
    EXPECT_EQ(list.Selected(), -1);

    WriteFile(dir / "e.dat", MakeArchive({{"x.wav", {1}}}));
    CDat empty(CreateFileForName);
    ASSERT_EQ(empty.Open(dir / "e.dat"), 1);
    CMipList none(&empty);
    none.Select(0);
    EXPECT_EQ(none.SelectedPreview(), nullptr);
}

// A file outside an archive reads a sprite beside it once for every node that names it (a large
// track names one for each of its trees); a missing one is reported for each node as before.
TEST(ImageFile, SpritesBesideAFileAreReadOncePerName) {
    TempDir dir;
    WriteFile(dir / "bush.srb", MakeSrb(OnePixelMip(47)));
    PrimBuilder prim(0);
    // Builds one sprite node and returns its offset, which the root lists as a child. The argument
    // is a byte offset into the string data: "bush" and its ending zero take 5 bytes, so "rock"
    // starts at 5.
    auto sprite = [&](std::int32_t stringOffset) {
        return prim.Add(3, Bytes().i32(0).i32(0xFF).i32(stringOffset).f32(1).i32(0));
    };
    // "bush" at offset 0, "rock" (no file) at offset 5.
    std::int32_t first = sprite(0), second = sprite(0), third = sprite(5), fourth = sprite(5);
    prim.SetRoot(prim.Add(4, Bytes().i32(4).i32(first).i32(second).i32(third).i32(fourth)));
    WriteFile(dir / "obj.3do", Make3do(0, {{"SZYX", XyzsData({{0, 1, 2, 3}})},
                                           {"NRTS", StrnData({"bush", "rock"})},
                                           {"MIRP", prim.Data()}}));
    RecordingHost host;
    std::ostringstream out, log;
    // Two streams keep the channels apart; the failure lines compared at the end are read from the
    // second one.
    ScopedLogs logs(out, log);
    C3do file;
    ASSERT_EQ(file.LoadFromPath(dir / "obj.3do"), 1);
    ASSERT_EQ(file.m_Root->m_Children.size(), 4u);
    auto* a = dynamic_cast<NodeSrb*>(file.m_Root->m_Children[0]);
    auto* b = dynamic_cast<NodeSrb*>(file.m_Root->m_Children[1]);
    auto* c = dynamic_cast<NodeSrb*>(file.m_Root->m_Children[2]);
    auto* d = dynamic_cast<NodeSrb*>(file.m_Root->m_Children[3]);
    ASSERT_TRUE(a && b && c && d);
    ASSERT_NE(a->m_Sprite, nullptr);
    // Equal pointers show that the file was read once: the second node got the object made for the
    // first.
    EXPECT_EQ(a->m_Sprite, b->m_Sprite);
    EXPECT_EQ(a->m_Sprite->m_Loaded, 1);
    EXPECT_EQ(a->m_Sprite->m_Name, "bush.srb");
    ASSERT_NE(c->m_Sprite, nullptr);
    // A failed load is shared as well, with m_Loaded left at 0, yet the log below has one line for
    // each of the two nodes.
    EXPECT_EQ(c->m_Sprite, d->m_Sprite);
    EXPECT_EQ(c->m_Sprite->m_Loaded, 0);
    EXPECT_EQ(log.str(), "Failed to Find Image File (either in track or locally)rock.srb\n"
                         "Failed to Find Image File (either in track or locally)rock.srb\n"
                         "Second Pass....0 Unconnected Nodes\n");
}
