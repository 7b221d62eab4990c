// Every node flavor: record bytes -> description -> the same bytes written back.
#include "Model3doTestUtil.h"

#include "support/Fixtures.h"
#include "support/Model3doBuilder.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the body holds the words that follow the record's code, and the
// description is the exact text Describe must give once the record has been read as the root of a
// tree.
struct RecordCase {
    const char* name;
    // The same code can have another layout in variant 1: flavor 6 carries one number in variant
    // 0, {3, -1}, and five in variant 1, {1, 2, 3, 4, 5, -1}, with the child's offset last in
    // both.
    int variant;
    std::int32_t code;
    Bytes body;
    std::string description;
    // False leaves out the byte comparison. Only the sel17 row sets it, because a save does not
    // write that node; the SelectorSeventeen test below checks what happens to its parent.
    bool writable = true;
};

// An initializer list has one element type, while records mix integer and float words, so float
// runs are built here and joined to the Ints runs by Cat.
Bytes Floats(std::initializer_list<float> values) {
    Bytes b;
    for (float v : values)
        b.f32(v);
    return b;
}

// The left part is taken by value, so extending it leaves the caller's copy alone. Calls nest from
// the right, which lets a row alternate its types, as eleven does: four ints, 10.5, -1, 20.25, -1.
Bytes Cat(Bytes a, const Bytes& b) {
    return a.raw(b.data());
}

// Ends the description of every polygon row. The text is compared exactly, so the minus sign on
// the zero D belongs to it.
const char* const kPlane = "(ABCD=0.000000,0.000000,1.000000,-0.000000)";

// A body reads in the order of the layout. In flat81b, 0x00102030 is the color, split into bytes
// 0x10, 0x20, 0x30 and shown as (16,32,48); 3 is the vertex count and 0, 1, 2 are the vertices. A
// -1 where a child's offset belongs means no child, yet the slot still counts: group4 has {2, -1,
// -1} and shows Children=2. The leading [4] is the record's offset, printed in hex.
std::vector<RecordCase> Cases() {
    // A std::string, because a row's literal can be joined with + to a string but not to another
    // character pointer.
    std::string plane = kPlane;
    // Some rows differ in one detail that selects another layout. tamber2 has nine 16-bit values
    // after its vertices in Mode=3 and none in Mode=0. sel8_float has too few words for Number1
    // and Number2, which then show -1, while sel8_three fills them and leaves Number4 at -1.00.
    // d_v1 stores integers where d stores floats: 19685 units show as 1.00, and angles take
    // 2147483647 as 180 degrees, so 11930465 shows as 1.00.
    return {
        {"flat81b", 0, 0x81B, Ints({0x00102030, 3, 0, 1, 2}),
         "[4] Flat Polygon (81b) Color=(16,32,48) Verticies=3 " + plane},
        {"flat81c", 0, 0x81C, Ints({1, 3, 0, 1, 2, 7, 8, 9}),
         "[4] Flat Polygon (81c) Color=(0,0,1) Colored Verticies=3 " + plane},
        {"flat81d", 0, 0x81D, Ints({1, 3, 0, 1, 2, 7, 8, 9}),
         "[4] Flat Polygon (81d) Color=(0,0,1) Colored Verticies=3 " + plane},
        {"flat81e", 0, 0x81E, Ints({1, 3, 0, 1, 2, 7, 8, 9, 4, 5, 6}),
         "[4] Flat Polygon (81e) Color=(0,0,1) Colored Verticies=3 " + plane},
        {"flat1c_v1", 1, 0x1C, Ints({1, 3, 0, 1, 2, 7, 8, 9}),
         "[4] Flat Polygon (1c) Color=(0,0,1) Colored Verticies=3 " + plane},
        {"tex81f", 0, 0x81F,
         Cat(Ints({77, 0xFF0000, 3}), Cat(Floats({0, 0, 1, 0, 1, 1}), Ints({0, 1, 2}))),
         "[4] Textured Polygon (81f) Color=(255,0,0) Verticies=3 " + plane},
        {"tex820", 0, 0x820,
         Cat(Ints({77, 0, 3}), Cat(Floats({0, 0, 1, 0, 1, 1}), Ints({0, 1, 2, 3, 4, 5}))),
         "[4] Textured Polygon (820) Color=(0,0,0) Colored Verticies=3 " + plane},
        {"tex821", 0, 0x821,
         Cat(Ints({77, 0, 3}), Cat(Floats({0, 0, 1, 0, 1, 1}), Ints({0, 1, 2, 3, 4, 5}))),
         "[4] Textured Polygon (821) Color=(0,0,0) Colored Verticies=3 " + plane},
        {"tex1f", 0, 0x1F, Cat(Ints({77, 0, 3}), Cat(Floats({0, 0, 1, 0, 1, 1}), Ints({0, 1, 2}))),
         "[4] Textured Polygon (1f) Color=(0,0,0) Colored Verticies=3 " + plane},
        {"tex20", 0, 0x20,
         Cat(Ints({77, 0, 3}), Cat(Floats({0, 0, 1, 0, 1, 1}), Ints({0, 1, 2, 3, 4, 5}))),
         "[4] Textured Polygon (20) Color=(0,0,0) Colored Verticies=3 " + plane},
        {"tex21", 0, 0x21,
         Cat(Ints({77, 0, 3}), Cat(Floats({0, 0, 1, 0, 1, 1}), Ints({0, 1, 2, 3, 4, 5}))),
         "[4] Textured Polygon (821) Color=(0,0,0) Colored Verticies=3 " + plane},
        {"tamber2", 0, 2,
         Cat(Ints({3, 0, 3, 0, 1, 2}),
             Bytes().u16(1).u16(2).u16(3).u16(4).u16(5).u16(6).u16(7).u16(8).u16(9)),
         "[4] Tamber2 Textured Polygon (2) Color=(0,0,0) Verticies=3 Mode=3 " + plane},
        {"tamber2_mode0", 0, 2, Ints({0, 0, 3, 0, 1, 2}),
         "[4] Tamber2 Textured Polygon (2) Color=(0,0,0) Verticies=3 Mode=0 " + plane},
        {"line815", 0, 0x815, Ints({7, 1, 2}), "[4] Line (815) number=7 1 -> 2"},
        {"line15_v1", 1, 0x15, Ints({0, 7, 3, 0, 1, 2}), "[4] Line (815) number=7 0 -> 1"},
        {"box19", 0, 0x19, Ints({0, 1, 2, 3, 4, 5, 6, 7, -1}),
         "Flavor=25 Children=1 Verticies= v0=0 v1=1 v2=2 v3=3 v4=4 v5=5 v6=6 v7=7"},
        {"group4", 0, 4, Ints({2, -1, -1}), "[4] Flavor=4 Children=2"},
        {"groupC", 0, 0xC, Ints({-1, 1, -1}), "[4] Multi Node Flavor=12 Children=2"},
        {"six", 0, 6, Ints({3, -1}), "[4] Flavor=6 Children=1 plane_number=3"},
        {"six_v1", 1, 6, Ints({1, 2, 3, 4, 5, -1}),
         "[4] Flavor=6 Children=1 plane_number=1 2 3 4 5"},
        {"seven", 0, 7, Ints({2, -1, -1}), "[4] Flavor=7 Children=2"},
        {"eight", 0, 8, Ints({5, -1, -1, -1, -1}),
         "[4] 4 Child Flavor=8 Children=4 Plane ?Number=5"},
        {"nine", 0, 9, Ints({5, -1, -1, -1}), "[4] Flavor=9 Children=3 Number=5"},
        {"a_v1", 1, 0xA, Ints({5, 1, 1, 1, 1, -1, -1, -1}), "[4] Flavor=10 Children=3 Number=5"},
        {"b_v1", 1, 0xB, Ints({1, 2, 3, 4, 5, -1, -1}), "[4] Flavour=11 (0xb) Children=2 Number=1"},
        {"ten", 0, 0x10, Ints({2, 5, -7}), "[4] Flavor=16 Number of Entries=2 "},
        {"eleven", 0, 0x11,
         Cat(Ints({1, 2, 3, 2}),
             Cat(Floats({10.5f}), Cat(Ints({-1}), Cat(Floats({20.25f}), Ints({-1}))))),
         "[4] Distance Switch Flavor=17 Children=2 Number1=1 Number2=2 Number3=3 "
         "([0]=10.50)([1]=20.25)"},
        {"eleven_v1", 1, 0x11, Ints({1, 2, 3, 2, 100, -1, -200, -1}),
         "[4] Distance Switch Flavor=17 Children=2 Number1=1 Number2=2 Number3=3 "
         "([0]=100)([1]=-200)"},
        {"fourteen", 0, 0x14, Ints({1, 2}), "[4] Flavor=20 number1=1 number2=2 "},
        {"seventeen", 0, 0x17, Ints({2, 9, 8}), "Multi Flavor=23 Numbers=2 [0]=9[1]=8"},
        {"sel1", 0, 5, Ints({-1, 1, 0}), "[4] Flavor=5 subtype=1 Children=1 String_offset=0(tex)"},
        {"sel4", 0, 5, Ints({-1, 4, 2}),
         "[4] Flavor=5 subtype=4 Children=1 Display Class=2(Walls)"},
        {"sel5_v1", 1, 5, Ints({-1, 5, 0, 1}),
         "[4] Flavor=5 subtype=5 Children=1 Display Class=1(Grass) String_offset=0(tex)"},
        {"sel8_float", 0, 5, Cat(Ints({-1, 8, 30}), Floats({1.5f})),
         "[4] Flavor=5 subtype=8 String_Offset=30 Number1=-1 Number2=-1 Number4=1.50"},
        {"sel8_three", 0, 5, Ints({-1, 8, 1, 2, 3}),
         "[4] Flavor=5 subtype=8 String_Offset=1 Number1=2 Number2=3 Number4=-1.00"},
        {"selC", 0, 5, Cat(Ints({-1, 0xC, 1, 5}), Floats({2})),
         "[4] Flavor=5 subtype=12 String_Offset=1 Number1=5 Number2=-1 Number3=-1 Number4=2.00"},
        {"sel2c", 0, 5, Cat(Ints({-1, 0x2C, 1, 2, 10}), Floats({2})),
         "[4] Flavor=5 subtype=44 Children=1 Number=1 Number1=2 Number2=10"},
        {"selD", 0, 5, Cat(Ints({-1, 0xD, 0, 1, 2}), Floats({0.5f})),
         "[4] Flavor=5 subtype=13 Children=1 String=0 Number=1 Number1=2 Number2=0"},
        {"sel20", 0, 5, Ints({-1, 0x20, 0}),
         "[4] Flavor=5 subtype=32 Children=1 String=0 Number=0 Number1=0 Number2=0 Number3=0"},
        {"sel24", 0, 5, Ints({-1, 0x24, 0, 9}),
         "[4] Flavor=5 subtype=36 Children=1 String=0 Number=9 Number1=0 Number2=0"},
        {"sel17", 0, 5, Ints({0, 0x11, 2, 3, 4}),
         "Flavor=23 (11) 3doOffset=0(tex) Mips=2 mip[0]=3 mip[1]=4 ", false},
        {"object", 0, 0xE, Ints({0, 5}),
         "[4] Select 3DO Object File Type=14 Children=0 String_offset=0(tex) number=5"},
        {"position", 0, 0x13, Cat(Floats({1, 2, 3, 4, 5, 6, 7}), Ints({-1})),
         "[4] Position 3DO Object Type=19 Children=1 x=1.00 y=2.00 z=3.00 a=4.00 b=5.00 "
         "c=6.00 scale=7.00"},
        {"d", 0, 0xD, Cat(Floats({1, 2, 3, 4, 5, 6, 7}), Ints({-1})),
         "[4] Flavor=13 Children=0 Scales= 1.00 2.00 3.00 4.00 5.00 6.00 7.00 "},
        {"d_v1", 1, 0xD, Ints({19685, -39370, -1, 11930465, -2147483647, 2147483647, 3, -1}),
         "[4] Flavor=13 Children=0 Scales= 1.00 -2.00 -0.00 1.00 -180.00 180.00 3.00 "},
        {"sixteen", 0, 0x16, Cat(Floats({1, 2, 3, 4, 5, 6, 7}), Ints({-1})),
         "Flavor=22 Children=1 Scales= 1.00 2.00 3.00 4.00 5.00 6.00 7.00"},
        {"srb", 0, 3, Cat(Ints({1, 0xFF, 0}), Cat(Floats({2}), Ints({9}))),
         "[4] (Srb) Flavor=3 Children=0 Vertex Number=1 Color=ff String=0(tex) Scale=2.000000 "
         "unk=9?"},
        {"a03", 0, 0xA03, Cat(Ints({1, 0xFF, 0}), Cat(Floats({2}), Ints({9}))),
         "[4] (A03) Flavor=3 Children=0 Vertex Number=1 Color=ff String=0(tex) Scale=2.000000 "
         "unk=9?"},
        {"fifteen", 0, 0xF, Ints({1, -1, 2, -1, 3, -1, 4, -1, -1, -1, 0, 0, 0, 0, 0}),
         "[4] Flavor=15 vp1=1 vp2=2 vp3=3 vp4=4 zeros(0 0 0 0) numItem=0 "
         "offsets=(ffffffff,ffffffff,ffffffff,ffffffff,ffffffff) "},
        {"fifteen_v1", 1, 0xF, Ints({1, 2, 3, 4}),
         "[4] Flavor=15 vp1=1 vp2=2 vp3=3 vp4=4 zeros(0 0 0 0) numItem=0 offsets=(0,0,0,0,0) "},
    };
}

// Holds no state; it only binds the parameter type. The table runs under the suite name
// AllFlavors/Records, so the plain TEST(Records, ...) cases below form a suite of their own.
class Records : public testing::TestWithParam<RecordCase> {};

TEST_P(Records, DescribeAndWriteBack) {
    const RecordCase& c = GetParam();
    // Must exist before the file is read, so that what the reader logs can be shown with a
    // failure.
    RecordingHost host;
    std::vector<std::uint8_t> bytes = SingleRecord3do(c.variant, c.code, c.body);
    auto file = Read3do(bytes);
    // An ASSERT, since the next line dereferences the root; the log tells why a record was
    // refused.
    ASSERT_NE(file->m_Root, nullptr) << host.log.str();
    EXPECT_EQ(file->m_Root->Describe(), c.description);
    if (c.writable) {
        // Compares the whole file and not just the record, so the chunks around it must come back
        // unchanged as well.
        EXPECT_EQ(Write3do(*file), bytes) << host.log.str();
    }
}

// googletest wants parameter names that are unique and made of letters, digits and underscores, so
// a new row needs such a name too.
INSTANTIATE_TEST_SUITE_P(AllFlavors, Records, testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Records, DisplayClassWithoutNameIsLoggedAndShownEmpty) {
    RecordingHost host;
    // The words are no child, subtype 4 and class 7. Classes 1 and 2 have names in the table above
    // (Grass, Walls); 7 has none, so the parentheses stay empty and the node is still made.
    auto file = Read3do(SingleRecord3do(0, 5, Ints({-1, 4, 7})));
    ASSERT_NE(file->m_Root, nullptr);
    EXPECT_EQ(file->m_Root->Describe(), "[4] Flavor=5 subtype=4 Children=1 Display Class=7()");
    EXPECT_NE(host.log.str().find("Unknown Display Class= 7 0x7"), std::string::npos);
}

TEST(Records, SelectorSeventeenIsNotWrittenAndItsParentKeepsAnEmptySlot) {
    RecordingHost host;
    PrimBuilder prim(0);
    // Children are added before parents, because Add returns the offset that the parent's body has
    // to hold. In this subtype the first word is a string offset and not a child, and the last is
    // a count of 0 mips.
    std::int32_t sel = prim.Add(5, Ints({0, 0x11, 0}));
    prim.SetRoot(prim.Add(6, Ints({0, sel})));
    auto file = Read3do(Make3do(0, {{"NRTS", StrnData({"a"})}, {"MIRP", prim.Data()}}));
    // One trip through the writer and the reader: the first tree still has the selector, the
    // second shows what a save leaves of it.
    auto again = Read3do(Write3do(*file));
    EXPECT_EQ(host.messages.front(),
              "Writer Procedure Not Implement Yet  For this NodeSelection17");
    // The parent still says Children=1: its slot was written with offset -1 and not dropped, so
    // the layout of flavor 6 stays whole.
    EXPECT_EQ(Dump(*again), "[4] Flavor=6 Children=1 plane_number=0\n  {\n    Empty Node -1\n    "
                            "{\n    }\n\n  }\n");
}

TEST(Records, GroupWithTooManyChildrenGetsNone) {
    RecordingHost host;
    // 1001 is over a limit on children that is tested before the bytes left. The group survives
    // with no children, whereas the count of 900 in the next test passes that limit and loses the
    // whole node.
    auto file = Read3do(SingleRecord3do(0, 4, Ints({1001})));
    ASSERT_NE(file->m_Root, nullptr);
    EXPECT_EQ(file->m_Root->Describe(), "[4] Flavor=4 Children=0");
    EXPECT_NE(host.log.str().find("Possibly too many children in this section"), std::string::npos);
}

// Each body ends right at its count, so any entry would lie past the end. The sizes also probe the
// arithmetic: 0x40000000 entries of four bytes make 2^32, which a 32-bit product would wrap to 0
// and let through.
TEST(Records, CountsBeyondTheBytesAreRefused) {
    // A polygon claiming two billion vertices, a group claiming 900, a list claiming a million.
    for (auto [code, body] : std::vector<std::pair<std::int32_t, Bytes>>{
             {0x81B, Ints({0, 0x7FFFFFF0})},
             {4, Ints({900})},
             {0x10, Ints({1000000})},
             {0x11, Ints({0, 0, 0, 0x40000000})},
             {0xF, Ints({0, -1, 0, -1, 0, -1, 0, -1, -1, -1, 0, 0, 0, 0, 0x10000000})}}) {
        // Made anew for each row, so that a message logged for one row cannot satisfy the check of
        // the next.
        RecordingHost host;
        auto file = Read3do(SingleRecord3do(0, code, body));
        // The tree is refused as a whole, but Read3do still returns a file object. The code is
        // streamed to tell which row failed.
        EXPECT_EQ(file->m_Root, nullptr) << code;
        EXPECT_NE(host.log.str().find("counts more entries than the bytes left"), std::string::npos)
            << code;
    }
}

} // namespace
