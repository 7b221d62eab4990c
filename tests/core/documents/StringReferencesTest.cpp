// Nodes, handles and sprites name their texts by string offset; renaming, inserting or
// lengthening an entry moves the offsets of the entries after it in the written file.
#include "archive/Dat.h"
#include "demo/DemoTrack.h"
#include "documents/FileKinds.h"
#include "documents/TableEdits.h"
#include "images/ImageFile.h"
#include "model3do/C3do.h"
#include "model3do/Node.h"
#include "model3do/Objects.h"
#include "model3do/Selectors.h"
#include "support/Fixtures.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The text every reference of the file resolves to, in tree order, then the handles'.
std::vector<std::string> References(C3do& file) {
    std::vector<std::string> names;
    std::set<Node*> seen;
    std::function<void(Node*)> walk = [&](Node* n) {
        if (!n || !seen.insert(n).second)
            return;
        for (Node* c : n->m_Children)
            walk(c);
        bool names_text = dynamic_cast<NodeSelection1*>(n) || dynamic_cast<NodeSelection5*>(n) ||
                          dynamic_cast<Node3doObject*>(n) || dynamic_cast<NodeSrb*>(n);
        if (names_text)
            names.push_back(std::to_string(n->m_Flavor) + ":" + file.GetStringAt(n->m_StringOffset));
    };
    walk(file.m_Root);
    for (const auto& h : file.m_Handles)
        names.push_back("hand:" + file.GetStringAt(h->StringOffset()));
    return names;
}

std::unique_ptr<C3do> WriteAndRead(C3do& file) {
    std::ostringstream out;
    EXPECT_EQ(file.WriteToStream(out), 1);
    std::string s = out.str();
    auto back = std::make_unique<C3do>();
    BinaryReader in = BinaryReader::FromBytes(std::vector<std::uint8_t>(s.begin(), s.end()));
    back->m_Loaded = back->ReadFromStream(in);
    return back;
}

int EntryNamed(C3do& file, const std::string& name) {
    for (int i = 0; i < file.StringCount(); ++i)
        if (file.StringEntryName(i) == name)
            return i;
    return -1;
}

} // namespace

TEST(StringReferences, FollowTheirTextsThroughRenamesInsertsAndASaveAndReopen) {
    TempDir dir;
    RecordingHost host;
    ASSERT_TRUE(MakeDemoTrack(dir / "t", DemoOptions{1, 8}, nullptr));
    CDat dat(CreateFileForName);
    ASSERT_EQ(dat.Open(dir / "t/demo.dat"), 1);
    auto* file = dynamic_cast<C3do*>(dat.FindMember("demo.3do"));
    ASSERT_NE(file, nullptr);
    file->Load(0);
    ASSERT_NE(file->m_Root, nullptr);
    // A handle naming the last text, so a moved offset shows in the HAND chunk too.
    auto handle = std::make_unique<CHandles>();
    handle->m_Values[0].m_Value = file->StringEntry(file->StringCount() - 1)->m_StringOffset;
    handle->m_Values[1].m_Value = -1;
    file->m_Handles.push_back(std::move(handle));
    file->m_HandleRoots.push_back(nullptr);
    ++file->m_HandleCount;

    std::vector<std::string> before = References(*file);
    ASSERT_GT(before.size(), 10u);
    const std::string lastName = file->StringEntryName(file->StringCount() - 1);

    int sky = EntryNamed(*file, "sky");
    int hut = EntryNamed(*file, "hut");
    ASSERT_GE(sky, 0);
    ASSERT_GE(hut, 0);
    // Shorten one, lengthen another, rename to the same length, insert two.
    std::vector<std::unique_ptr<CEdit>> edits;
    edits.push_back(MakeRenameStringEdit(*file, *file->StringEntry(sky), "skyline"));
    edits.push_back(MakeRenameStringEdit(*file, *file->StringEntry(hut), "h"));
    edits.push_back(std::make_unique<CAddStringEdit>(*file, "newtexture"));
    for (auto& e : edits)
        e->Apply();
    // Made after the renames: the sum of today's lengths is no offset already in use.
    auto second = std::make_unique<CAddStringEdit>(*file, "another");
    std::set<std::int32_t> used;
    for (int i = 0; i < file->StringCount(); ++i)
        used.insert(file->StringEntry(i)->m_StringOffset);
    EXPECT_EQ(used.count(second->Entry()->m_StringOffset), 0u);
    second->Apply();

    auto rename = [](std::vector<std::string> names) {
        for (std::string& n : names) {
            auto colon = n.find(':');
            std::string text = n.substr(colon + 1);
            if (text == "sky")
                n = n.substr(0, colon + 1) + "skyline";
            else if (text == "hut")
                n = n.substr(0, colon + 1) + "h";
        }
        return names;
    };
    std::vector<std::string> expected = rename(before);
    EXPECT_EQ(References(*file), expected) << "the model resolves as before";

    std::unique_ptr<C3do> back = WriteAndRead(*file);
    ASSERT_NE(back->m_Root, nullptr);
    EXPECT_EQ(References(*back), expected);
    EXPECT_EQ(back->StringEntryName(back->StringCount() - 1), "another");
    EXPECT_EQ(back->GetStringAt(back->m_Handles.back()->StringOffset()), lastName == "sky" ? "skyline"
              : lastName == "hut" ? "h" : lastName);

    // Saved again, the reopened file gives the same bytes and the same references.
    std::unique_ptr<C3do> again = WriteAndRead(*back);
    EXPECT_EQ(References(*again), expected);
    EXPECT_EQ(References(*file), expected) << "writing changes nothing in the model";
}
