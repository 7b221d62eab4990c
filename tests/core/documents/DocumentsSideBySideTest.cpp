#include "archive/Dat.h"
#include "documents/DatDocument.h"
#include "documents/Document3do.h"
#include "documents/WriteQuestions.h"
#include "draw/RecordingDevice3D.h"
#include "draw/ViewCamera.h"
#include "foundations/MemoryTreePanel.h"
#include "foundations/Progress.h"
#include "model3do/C3do.h"
#include "model3do/NodeStatistics.h"
#include "support/Fixtures.h"
#include "support/Model3doBuilder.h"
#include "view3d/SceneDraw.h"
#include "view3d/ViewSettings3d.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

// An object of `triangles` flat triangles and, when `sub` is given, a sub-object of that name.
std::vector<std::uint8_t> Object(int triangles, const std::string& sub = "") {
    PrimBuilder prim(0);
    Bytes children;
    int count = 0;
    for (int i = 0; i < triangles; ++i, ++count)
        children.i32(prim.Add(0x81B, Ints({5, 3, 0, 1, 2})));
    if (!sub.empty()) {
        children.i32(prim.Add(0xE, Ints({0, 0})));
        ++count;
    }
    prim.SetRoot(prim.Add(4, Bytes().i32(count).raw(children.data())));
    return Make3do(0, {{"SZYX", XyzsData({{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 1, 1, 0}})},
                       {"NRTS", StrnData({sub.empty() ? "x" : sub})},
                       {"MIRP", prim.Data()}});
}

// One 3DO window: its own settings, camera, caches and device.
struct View {
    ViewSettings3d settings;
    ViewCamera camera;
    SceneCaches caches;
    RecordingDevice3D device;
    View() {
        settings.showRandomColors = 1;
        settings.showObjects = 1;
        settings.showAxis = 0;
    }
    void Draw(C3do& file) {
        device.m_Primitives.clear();
        SceneContext ctx{device, settings, camera, caches};
        OpenGLDraw(ctx, file, -1);
    }
    std::vector<std::array<float, 3>> Colours() const {
        std::vector<std::array<float, 3>> out;
        for (const auto& p : device.Of(Primitive::Polygon))
            out.push_back({p.vertices[0].r, p.vertices[0].g, p.vertices[0].b});
        return out;
    }
};

std::vector<std::array<float, 3>> CycleFrom(unsigned start, unsigned count) {
    ColourCycle cycle;
    for (unsigned i = 0; i < start; ++i)
        cycle.Next();
    std::vector<std::array<float, 3>> out;
    for (unsigned i = 0; i < count; ++i)
        out.push_back(cycle.Next());
    return out;
}

// Progress that asks to stop once it has been set `after` times.
class CancellingProgress : public IProgressDisplay {
public:
    explicit CancellingProgress(int after) : m_After(after) {}
    void Show() override {}
    void Set(const std::string& text, int) override { texts.push_back(text); }
    void Close() override {}
    bool CancelRequested() override { return static_cast<int>(texts.size()) >= m_After; }
    std::vector<std::string> texts;

private:
    int m_After;
};

} // namespace

// Two lone 3DO documents in two folders, each drawn in its own view: colours, statistics and
// the sub-objects found are each document's and each view's own.
TEST(DocumentsSideBySide, TwoDocumentsInTwoViewsStayTheirOwn) {
    TempDir a, b;
    WriteFile(a / "scene.3do", Object(2, "box"));
    WriteFile(a / "box.3do", Object(1));
    WriteFile(b / "scene.3do", Object(3, "box"));
    WriteFile(b / "box.3do", Object(4));
    // The process's own folder holds a third box that neither document may find.
    TempDir elsewhere;
    WriteFile(elsewhere / "box.3do", Object(7));
    struct InFolder {
        std::filesystem::path old = std::filesystem::current_path();
        ~InFolder() { std::filesystem::current_path(old); }
    } back;
    std::filesystem::current_path(elsewhere.path());

    RecordingHost host;
    LastTreeRead last;
    ScopedHost keep(HostServices{.lastTreeRead = &last});
    MemoryTreePanel panel;
    CMy3DOEditorDoc docA(panel), docB(panel);
    docA.OnOpenDocument(a / "scene.3do");
    NodeStatistics afterA = last.Counts();
    docB.OnOpenDocument(b / "scene.3do");

    // Each read counted its own nodes; "View 3do Stats" shows the last read's.
    std::ostringstream countsA, countsB, shown;
    docA.m_3do->m_NodeStatistics.Print(countsA);
    docB.m_3do->m_NodeStatistics.Print(countsB);
    last.Counts().Print(shown);
    EXPECT_EQ(countsA.str(), "Code 4 1\nCode E 1\nCode 81b 2\n");
    EXPECT_EQ(countsB.str(), "Code 4 1\nCode E 1\nCode 81b 3\n");
    EXPECT_EQ(shown.str(), countsB.str());
    EXPECT_EQ(afterA, docA.m_3do->m_NodeStatistics);

    // Side by side, frames interleaved: each view's cycle runs on from its own last colour.
    View viewA, viewB;
    viewA.Draw(*docA.m_3do);
    viewB.Draw(*docB.m_3do);
    viewA.Draw(*docA.m_3do);
    // A: 2 own triangles + 1 of its box; B: 3 + 4.
    EXPECT_EQ(viewA.Colours(), CycleFrom(3, 3));
    EXPECT_EQ(viewB.Colours(), CycleFrom(0, 7));
    EXPECT_EQ(viewA.caches.m_ColourCycle.Count(), 6u);
    EXPECT_EQ(viewB.caches.m_ColourCycle.Count(), 7u);

    // Drawing made sub-object reads; the counts of the documents' own reads stay as they were.
    std::ostringstream againA;
    docA.m_3do->m_NodeStatistics.Print(againA);
    EXPECT_EQ(againA.str(), countsA.str());
    EXPECT_EQ(host.log.str().find("Failed to load subObject"), std::string::npos);
}

TEST(DocumentsSideBySide, HeaderlessReadsAddToTheLastCounts) {
    RecordingHost host;
    LastTreeRead last;
    ScopedHost keep(HostServices{.lastTreeRead = &last});
    C3do first, second;
    BinaryReader in1 = BinaryReader::FromBytes(SampleHeaderless3do());
    first.ReadFromStream(in1);
    BinaryReader in2 = BinaryReader::FromBytes(SampleHeaderless3do());
    second.ReadFromStream(in2);
    NodeStatistics twice = first.m_NodeStatistics;
    twice.Add(second.m_NodeStatistics);
    EXPECT_NE(first.m_NodeStatistics, NodeStatistics{});
    EXPECT_EQ(second.m_NodeStatistics, first.m_NodeStatistics);
    EXPECT_EQ(last.Counts(), twice);
    // A file with a header starts them over.
    C3do third;
    BinaryReader in3 = BinaryReader::FromBytes(Sample3do(0));
    third.ReadFromStream(in3);
    EXPECT_EQ(last.Counts(), third.m_NodeStatistics);
}

// The track document asks "read the Track 3DO Tree?" before the main 3DO is read, only when
// the file has a tree, and the reader follows the answer.
TEST(DocumentQuestions, TheTrackTreeQuestionComesBeforeTheRead) {
    struct Case {
        std::vector<std::uint8_t> main3do;
        bool answer;
        bool asked;
        bool treeRead;
    };
    const std::vector<Case> cases = {
        {Sample3do(0), true, true, true},
        {Sample3do(0), false, true, false},
        {SampleHeaderless3do(), false, true, false},
        {Make3do(0, {{"NRTS", StrnData({"a"})}}), true, false, false},
    };
    for (const Case& c : cases) {
        TempDir dir;
        WriteFile(dir / "t.dat", MakeArchive({{"t.3do", c.main3do}}));
        RecordingHost host;
        host.readTrackTree = c.answer;
        MemoryTreePanel panel;
        CDatDocument doc(panel);
        ASSERT_TRUE(doc.Open(dir / "t.dat"));
        auto* main = dynamic_cast<C3do*>(doc.m_Main3do);
        ASSERT_NE(main, nullptr);
        EXPECT_EQ(main->m_Loaded, 1);
        EXPECT_EQ(host.questions.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(host.questions[0], kReadTrackTreeQuestion);
            // Asked before the file's loading line.
            EXPECT_LT(host.log.str().find("Loading Tree"), host.log.str().find("t.3do loading"));
        }
        EXPECT_EQ(main->m_TreeRead, c.treeRead);
        EXPECT_EQ(main->m_ReadOptions.readTree, true); // the answer held for that read only
    }
}

// "Is this a Track 3do File" is asked by the save, after the member's saving line and before
// its writer runs; the writer itself asks nothing.
TEST(DocumentQuestions, TheTrack3doQuestionComesBeforeTheWrite) {
    PrimBuilder prim(0);
    std::int32_t leaf = prim.Add(0x815, Ints({1, 0, 0}));
    prim.SetRoot(prim.Add(
        0xF, Ints({1, leaf, 2, -1, 3, -1, 4, -1, -1, leaf, 0, 0, 0, 0, 1, 7, 8, 9, leaf})));
    std::vector<std::uint8_t> track = Make3do(0, {{"NRTS", StrnData({"t"})}, {"MIRP", prim.Data()}});
    TempDir dir;
    WriteFile(dir / "t.dat", MakeArchive({{"t.3do", track}, {"o.3do", Sample3do(0)}}));
    std::filesystem::create_directories(dir.path() / "Temp");
    RecordingHost host;
    MemoryTreePanel panel;
    CDatDocument doc(panel);
    ASSERT_TRUE(doc.Open(dir / "t.dat"));
    host.questions.clear();
    auto* other = dynamic_cast<C3do*>(doc.m_Dat->FindMember("o.3do"));
    other->Load(0);
    other->m_Modified = 1;
    doc.m_Main3do->m_Modified = 1;

    auto* main = dynamic_cast<C3do*>(doc.m_Main3do);
    std::ostringstream plain;
    main->WriteToStream(plain);
    EXPECT_TRUE(host.questions.empty());

    host.log.str("");
    doc.OnSaveAll();
    EXPECT_EQ(host.questions, std::vector<std::string>{kTrack3doQuestion});
    const std::string log = host.log.str();
    EXPECT_LT(log.find("t.3do is Modified..Saving"), log.find("o.3do is Modified..Saving"));
    EXPECT_EQ(ReadFileBytes(dir / "Temp/t.3do"), track);

    // A yes writes the track file in overlay mode: the same bytes here, the answer is kept.
    host.track3do = true;
    AskBeforeWriting(*main);
    EXPECT_TRUE(main->m_WriteOptions.track3do);
    std::ostringstream overlay;
    main->WriteToStream(overlay);
    EXPECT_EQ(main->m_OverlayWrite, 1);
}

// A cancelled read keeps what was read before the cancel: the archive's tree and the main
// files read so far; the rest stays unread.
TEST(Cancel, ACancelledOpenKeepsWhatWasRead) {
    TempDir dir;
    WriteFile(dir / "t.dat", MakeArchive({{"t.3do", Sample3do(0)}, {"a.mip", {0}}}));
    for (int after : {1, 2}) {
        RecordingHost host;
        CancellingProgress progress(after);
        ScopedHost scope(HostServices{.progress = &progress});
        MemoryTreePanel panel;
        CDatDocument doc(panel);
        ASSERT_TRUE(doc.Open(dir / "t.dat"));
        EXPECT_EQ(doc.m_Dat->GetCount(), 2);
        EXPECT_NE(host.log.str().find("Done Loading Tree"), std::string::npos);
        EXPECT_NE(host.log.str().find("Reading cancelled"), std::string::npos);
        EXPECT_EQ(progress.texts.back(), "Reading cancelled");
        C3do* main = dynamic_cast<C3do*>(doc.m_Dat->FindMain3do());
        if (after == 1) {
            EXPECT_EQ(doc.m_Main3do, nullptr);
            EXPECT_EQ(main->m_Loaded, 0);
        } else {
            EXPECT_EQ(doc.m_Main3do, main);
            EXPECT_EQ(main->m_Loaded, 1);
            EXPECT_NE(main->m_Root, nullptr);
        }
        EXPECT_EQ(doc.m_MainCam, nullptr);
    }
}

// A cancelled write leaves the previous file as it was and reports failure.
TEST(Cancel, ACancelledWriteLeavesTheOldFile) {
    TempDir dir;
    WriteFile(dir / "t.dat", MakeArchive({{"t.3do", Sample3do(0)}, {"a.mip", {0}}}));
    WriteFile(dir / "t.tmp", std::string("the previous save"));
    RecordingHost host;
    MemoryTreePanel panel;
    CDatDocument doc(panel);
    ASSERT_TRUE(doc.Open(dir / "t.dat"));
    doc.m_Main3do->m_Modified = 1;
    {
        CancellingProgress progress(2);
        ScopedHost scope(HostServices{.progress = &progress});
        EXPECT_FALSE(doc.Save(dir / "t.dat"));
    }
    EXPECT_EQ(ReadFileBytes(dir / "t.tmp"), ToBytes("the previous save"));
    EXPECT_NE(host.log.str().find("Cancelled: "), std::string::npos);
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_TRUE(entry.path().filename() == "t.dat" || entry.path().filename() == "t.tmp")
            << entry.path();
    // Without a cancel the same save goes through.
    EXPECT_TRUE(doc.Save(dir / "t.dat"));
    EXPECT_NE(ReadFileBytes(dir / "t.tmp"), ToBytes("the previous save"));

    // Unpacking: the project file stays as it was.
    std::filesystem::create_directories(dir.path() / "Temp");
    WriteFile(dir / "Temp/t.pck", std::string("old project"));
    {
        CancellingProgress progress(2);
        ScopedHost scope(HostServices{.progress = &progress});
        EXPECT_FALSE(doc.OnUnpackAll());
    }
    EXPECT_EQ(ReadFileBytes(dir / "Temp/t.pck"), ToBytes("old project"));
}
