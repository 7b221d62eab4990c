/*
 * Checks how an opened archive is written back to disk: the whole archive goes to a .tmp file
 * beside it, while SaveAll writes single edited members into a Temp folder. The tests build a
 * small archive, open it through CDatDocument or directly as a CDat, mark members as modified and
 * compare the resulting bytes. A RecordingHost is created first in each test because messages and
 * log text are read back from it.
 */
#include "documents/FileFactory.h"
#include "archive/Dat.h"
#include "documents/DatDocument.h"
#include "archive/UnknownFile.h"
#include "foundations/MemoryTreePanel.h"

#include "support/Bytes.h"
#include "support/Fixtures.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
// A member kind with a writer, standing in for an edited 3DO or TRK.
struct Rewritten : UnknownFile {
    explicit Rewritten(std::string bytes) : m_Bytes(std::move(bytes)) {}
    int WriteToStream(std::ostream& out) override {
        out << m_Bytes;
        return 1;
    }
    std::string m_Bytes;
};
} // namespace

TEST(DatSave, WritesACompleteArchiveBesideTheOpenedOne) {
    RecordingHost host;
    TempDir dir;
    auto original = MakeArchive({{"x.3do", ToBytes("abc")}, {"y.mip", ToBytes("de")}});
    WriteFile(dir / "x.dat", original);
    MemoryTreePanel panel;
    CDatDocument doc(panel);
    ASSERT_TRUE(doc.Open(dir / "x.dat"));
    // Nothing is modified here, so the members pass through unchanged and x.tmp must equal the
    // input byte for byte.
    ASSERT_TRUE(doc.SaveInPlace());
    EXPECT_EQ(ReadFileBytes(dir / "x.tmp"), original);
    EXPECT_EQ(ReadFileBytes(dir / "x.dat"), original);
    EXPECT_EQ(host.messages.back(), "File Saved as " + dir.path().string() + "/x.tmp");
    // The opened archive itself is never the target.
    EXPECT_EQ(doc.m_Dat->Write(dir / "x.dat"), 0);
    EXPECT_EQ(ReadFileBytes(dir / "x.dat"), original);
}

TEST(DatSave, EditedMembersAreRewrittenAndTheDirectoryFollows) {
    RecordingHost host;
    TempDir dir;
    WriteFile(dir / "x.dat", MakeArchive({{"a.mip", ToBytes("aaaa")}, {"b.mip", ToBytes("bb")}}));
    CDat dat(CreateFileForName);
    ASSERT_EQ(dat.Open(dir / "x.dat"), 1);
    // An edited member whose new content is longer than its stored bytes, placed first.
    auto* edited = new Rewritten("EDITED!");
    // The entry keeps the stored length of 4 although the writer yields 7 bytes, so a save that
    // relied on m_Length would misplace b.mip.
    edited->InitEntry(9, 4, 4, "a.mip", dat.GetMember(0)->m_Offset);
    edited->m_Dat = &dat;
    edited->m_Loaded = 1;
    edited->m_Modified = 1;
    // Swap it in for the first member by rebuilding the list in order.
    CRavolaFile* second = dat.GetMember(1);
    // The copy is not marked modified, so Write has to take its two bytes from the opened archive
    // by offset and length.
    auto* copy = new UnknownFile;
    copy->InitEntry(second->m_EntryFlags, second->m_Length, second->m_Length2, second->m_Name,
                    second->m_Offset);
    copy->m_Dat = &dat;
    dat.m_Files.RemoveAll();
    dat.m_Files.Add(edited);
    dat.m_Files.Add(copy);
    ASSERT_EQ(dat.Write(dir / "x.tmp"), 1);

    Bytes expected;
    expected.u16(2);
    // Two 27-byte entries after the 2-byte count put the data at 2 + 54 = 56; the 7 new bytes then
    // move b.mip from 60 to 63.
    expected.u16(9).i32(7).i32(7).fixed("a.mip", 13).i32(56);
    expected.u16(5).i32(2).i32(2).fixed("b.mip", 13).i32(63);
    expected.str("EDITED!bb");
    EXPECT_EQ(ReadFileBytes(dir / "x.tmp"), expected.data());
}

TEST(DatSave, AFailedWriterLeavesNoArchiveAndSaysNoSuccess) {
    RecordingHost host;
    TempDir dir;
    WriteFile(dir / "x.dat", MakeArchive({{"setup.stp", ToBytes("s")}}));
    WriteFile(dir / "x.tmp", std::string("earlier save"));
    MemoryTreePanel panel;
    CDatDocument doc(panel);
    ASSERT_TRUE(doc.Open(dir / "x.dat"));
    CRavolaFile* setup = doc.m_Dat->GetMember(0);
    ASSERT_EQ(setup->m_Loaded, 1); // setups are read while the tree is built
    setup->m_Modified = 1;
    EXPECT_FALSE(doc.SaveInPlace());
    // The whole list is compared, so a success message following the failure would break the test
    // too.
    EXPECT_EQ(host.messages, std::vector<std::string>{"No Writer for setup"});
    EXPECT_EQ(ReadFileBytes(dir / "x.tmp"), ToBytes("earlier save"));
}

TEST(SaveAll, WritesModifiedMembersIntoTheTempFolder) {
    RecordingHost host;
    TempDir dir;
    WriteFile(dir / "x.dat", MakeArchive({{"a.mip", ToBytes("aaaa")}}));
    CDat dat(CreateFileForName);
    ASSERT_EQ(dat.Open(dir / "x.dat"), 1);
    auto* edited = new Rewritten("new");
    edited->InitEntry(5, 4, 4, "b.mip", 0);
    edited->m_Dat = &dat;
    edited->m_Modified = 1;
    dat.m_Files.Add(edited);
    // The list was extended directly, so the count is brought in line by hand.
    dat.m_Count = 2;
    dat.SaveAll();
    EXPECT_EQ(ReadFileBytes(dir / "Temp/b.mip"), ToBytes("new"));
    // Only the modified member may appear in Temp, a folder the test itself does not create.
    EXPECT_FALSE(fs::exists(dir / "Temp/a.mip"));
    EXPECT_EQ(edited->m_Modified, 0);
    EXPECT_NE(host.log.str().find("saving files...\nb.mip is Modified..Saving\n\n"),
              std::string::npos);
}
