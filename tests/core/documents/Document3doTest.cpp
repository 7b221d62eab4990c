// A lone 3DO file opened as a document looks for the files it names beside itself.
#include "documents/Document3do.h"
#include "foundations/MemoryTreePanel.h"
#include "images/ImageFile.h"
#include "images/Mip.h"
#include "model3do/C3do.h"
#include "support/Fixtures.h"
#include "support/ImageBuilders.h"
#include "support/Model3doBuilder.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

// Listing the string table of a lone 3DO file looks for each name beside the file.
TEST(Document3do, ListingTheStringTableFindsLocalImagesBesideTheFile) {
    TempDir dir, elsewhere;
    WriteFile(dir / "TREE1.MIP", OnePixelMip(8));
    WriteFile(dir / "rock.3do", std::string("x"));
    WriteFile(elsewhere / "bush.mip", OnePixelMip(8));
    WriteFile(elsewhere / "tree1.3do", std::string("x"));
    PrimBuilder prim(0);
    prim.SetRoot(prim.Add(4, Ints({0})));
    WriteFile(dir / "obj.3do",
              Make3do(0, {{"NRTS", StrnData({"tree1", "rock", "bush"})}, {"MIRP", prim.Data()}}));
    RecordingHost host;
    InFolder in(elsewhere.path());
    MemoryTreePanel panel;
    CMy3DOEditorDoc doc(panel);
    ASSERT_EQ(doc.OnOpenDocument(dir / "obj.3do"), 1);
    C3do& file = *doc.m_3do;
    EXPECT_FALSE(file.StringEntry(0)->m_LocalMip); // found while listed, not before
    std::ostringstream out;
    PrintTree(panel, out, true, true);
    ASSERT_TRUE(file.StringEntry(0)->m_LocalMip);
    EXPECT_EQ(file.StringEntry(0)->m_LocalMip->m_Image.PixelAt(0, 0), (Rgb{255, 255, 219}));
    EXPECT_FALSE(file.StringEntry(2)->m_LocalMip);
    EXPECT_EQ(host.messages, std::vector<std::string>{"Don't have a 3do handler"});
}

// A lone file's save clears its modified mark only when the file was written: a document
// that stays modified after saving keeps asking, and keeps its recovery copy.
TEST(Document3do, SavingClearsTheModifiedMarkOnlyWhenWritten) {
    TempDir dir;
    PrimBuilder prim(0);
    prim.SetRoot(prim.Add(4, Ints({0})));
    WriteFile(dir / "obj.3do", Make3do(0, {{"MIRP", prim.Data()}}));
    RecordingHost host;
    MemoryTreePanel panel;
    CMy3DOEditorDoc doc(panel);
    ASSERT_EQ(doc.OnOpenDocument(dir / "obj.3do"), 1);
    C3do& file = *doc.m_3do;

    file.m_Modified = 1;
    doc.OnSaveDocument(dir / "missing/obj.3do");
    EXPECT_EQ(file.m_Modified, 1);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

    doc.OnSaveDocument(dir / "saved.3do");
    EXPECT_TRUE(std::filesystem::exists(dir / "saved.3do"));
    EXPECT_EQ(file.m_Modified, 0);
    // Its line in the tree names the file it was saved as, not the one it was read from.
    EXPECT_EQ(panel.GetItemText(file.m_TreeItem), "3DO File " + dir / "saved.3do");
}
