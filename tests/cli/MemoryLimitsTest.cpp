// Every command, and the editor opening a track, under address-space limits on a large track:
// each run either does what it does without a limit (same output, same files) or ends with
// status 1 and says it ran out of memory; never a signal, never a hang.
#include "support/Fixtures.h"
#include "support/RunTool.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace fs = std::filesystem;

namespace {

// Allocations past RLIMIT_AS fail only without AddressSanitizer, which reserves far more
// address space than any of these limits to start with.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

constexpr std::chrono::milliseconds kHang{90000};

struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> outputs; // files the command writes, relative to the track folder
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"info", {"info", "demo.dat"}, {}},
        {"tree", {"tree", "demo.dat"}, {}},
        {"stats", {"stats", "demo.dat"}, {}},
        {"dump-tree", {"dump-tree", "demo.dat", "-o", "tree.txt"}, {"tree.txt"}},
        {"export-trk", {"export-trk", "demo.dat", "-o", "track.csv"}, {"track.csv"}},
        {"export-cam", {"export-cam", "demo.dat", "-o", "cameras.csv"}, {"cameras.csv"}},
        {"unpack", {"unpack", "demo.dat"}, {"Temp/demo.pck", "Temp/demo.3do", "Temp/demo.trk"}},
        {"extract", {"extract", "demo.dat", "demo.3do", "-C", "out"}, {"out/demo.3do"}},
        {"save", {"save", "demo.dat"}, {"demo.tmp"}},
        {"update-track", {"update-track", "demo.dat"}, {"demo.tmp"}},
        {"build", {"build", "Temp/demo.pck"}, {"demo.dat"}},
        {"resave", {"resave", "demo.dat:demo.3do", "again.3do"}, {"again.3do"}},
        {"image", {"image", "demo.dat:asphalt.mip", "-o", "asphalt.png"}, {"asphalt.png"}},
        {"create-3do", {"create-3do", "-o", "toval.3do"}, {"toval.3do"}},
        {"demo", {"demo", "--scale", "150", "again"}, {"again/demo.dat"}},
        {"render", {"render", "demo.dat", "-o", "render.png"}, {"render.png"}},
        {"plan", {"plan", "demo.dat", "-o", "plan.png"}, {"plan.png"}},
        {"chart", {"chart", "demo.dat", "-o", "chart.png"}, {"chart.png"}},
    };
    return cases;
}

// A few limits, from where little more than starting is possible to where only the largest
// steps run out.
constexpr std::uint64_t kLimitsMiB[] = {96, 192, 384};

class MemoryLimits : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_Dir = new TempDir;
        ToolResult demo = RunTool(STRADEL_EXE, {"demo", "--scale", "150", "track"},
                                  s_Dir->path().string());
        ASSERT_EQ(demo.status, 0) << demo.err;
        ToolResult unpack = RunTool(STRADEL_EXE, {"unpack", "track/demo.dat"},
                                    s_Dir->path().string());
        ASSERT_EQ(unpack.status, 0) << unpack.err;
    }
    static void TearDownTestSuite() {
        delete s_Dir;
        s_Dir = nullptr;
    }
    // A fresh copy of the track folder for one run.
    static fs::path Copy(const std::string& name) {
        fs::path to = s_Dir->path() / name;
        fs::remove_all(to);
        fs::copy(s_Dir->path() / "track", to, fs::copy_options::recursive);
        return to;
    }
    static TempDir* s_Dir;
};
TempDir* MemoryLimits::s_Dir = nullptr;

struct Outcome {
    ChildResult result;
    std::map<std::string, std::vector<std::uint8_t>> outputs;
};

Outcome RunIn(const fs::path& folder, const Case& c, std::uint64_t limit) {
    ChildOptions options;
    options.workDir = folder.string();
    options.memoryLimit = limit;
    options.timeout = kHang;
    options.environment = {"QT_QPA_PLATFORM=offscreen"};
    Outcome run{RunToolChild(STRADEL_EXE, c.args, options), {}};
    for (const std::string& out : c.outputs)
        if (fs::exists(folder / out))
            run.outputs[out] = ReadFileBytes((folder / out).string());
    return run;
}

// Paths in what a command prints name its folder: the same text wherever it ran.
std::string WithoutFolder(std::string text, const fs::path& folder) {
    const std::string path = folder.string();
    for (std::size_t at; (at = text.find(path)) != std::string::npos;)
        text.replace(at, path.size(), "TRACK");
    return text;
}

} // namespace

TEST_F(MemoryLimits, EveryCommandSucceedsAsWithoutALimitOrSaysItRanOut) {
    if (kSanitized)
        GTEST_SKIP() << "address-space limits do not apply under AddressSanitizer";
    for (const Case& c : Cases()) {
        const fs::path unlimited = Copy("unlimited");
        const Outcome reference = RunIn(unlimited, c, 0);
        ASSERT_EQ(reference.result.status, 0) << c.name << reference.result.err;
        const std::string referenceOut = WithoutFolder(reference.result.out, unlimited);
        const auto original = ReadFileBytes((unlimited.parent_path() / "track/demo.dat").string());
        for (std::uint64_t mib : kLimitsMiB) {
            const fs::path folder = Copy("limited");
            const Outcome run = RunIn(folder, c, mib << 20);
            const std::string what = std::string(c.name) + " at " + std::to_string(mib) + " MiB";
            ASSERT_FALSE(run.result.timedOut) << what << ": hangs";
            ASSERT_EQ(run.result.signal, 0) << what << ": signal\n" << run.result.err;
            if (run.result.status == 0) {
                EXPECT_EQ(WithoutFolder(run.result.out, folder), referenceOut) << what;
                EXPECT_TRUE(run.outputs == reference.outputs) << what << ": other files";
            } else {
                EXPECT_EQ(run.result.status, 1) << what << run.result.err;
                EXPECT_NE(run.result.err.find("out of memory"), std::string::npos)
                    << what << run.result.err;
                // What it could not finish replaced nothing.
                if (c.name != std::string("build")) {
                    EXPECT_TRUE(ReadFileBytes((folder / "demo.dat").string()) == original)
                        << what;
                }
            }
        }
    }
}

#ifdef STRADEL_MEMORY_PROBE
// The editor opening the large track with a little, some or plenty of memory to spare beyond
// what it holds already: opened, or one message and the open abandoned, with the track opened
// before it untouched and the editor going on (stradel-memory-probe checks these).
TEST_F(MemoryLimits, TheEditorOpensTheTrackOrAbandonsTheOpenAlone) {
    if (kSanitized)
        GTEST_SKIP() << "address-space limits do not apply under AddressSanitizer";
    const fs::path root = s_Dir->path();
    for (const char* small : {"small1", "small2"}) {
        ToolResult demo = RunTool(STRADEL_EXE, {"demo", small}, root.string());
        ASSERT_EQ(demo.status, 0) << demo.err;
    }
    int opened = 0, abandoned = 0;
    for (const char* headroomMiB : {"24", "96", "1024"}) {
        ChildOptions options;
        options.timeout = kHang;
        options.environment = {"QT_QPA_PLATFORM=offscreen"};
        ChildResult r = RunToolChild(STRADEL_MEMORY_PROBE,
                                     {(root / "track/demo.dat").string(),
                                      (root / "small1/demo.dat").string(),
                                      (root / "small2/demo.dat").string(), headroomMiB},
                                     options);
        ASSERT_FALSE(r.timedOut) << headroomMiB << " MiB: hangs";
        ASSERT_EQ(r.signal, 0) << headroomMiB << " MiB: signal\n" << r.err;
        ASSERT_TRUE(r.status == 0 || r.status == 3) << headroomMiB << " MiB\n" << r.err;
        (r.status == 0 ? opened : abandoned) += 1;
    }
    // The table reaches both outcomes.
    EXPECT_GT(opened, 0);
    EXPECT_GT(abandoned, 0);
}
#endif

#ifdef STRADEL_PAINTER_PROBE
// Qt's painter hands parts of a large drawing to pool threads and waits for each; one handed
// to a thread that could not be made was waited for forever. With the threads made at start,
// a drawing once no thread can be made finishes; with none made, the start says so at once.
TEST(PainterThreads, DrawingNeverWaitsForAThreadThatCouldNotBeMade) {
    if (kSanitized)
        GTEST_SKIP() << "address-space limits do not apply under AddressSanitizer";
    ChildOptions options;
    options.timeout = kHang;
    options.environment = {"QT_QPA_PLATFORM=offscreen"};
    ChildResult drawn = RunToolChild(STRADEL_PAINTER_PROBE, {"draw"}, options);
    ASSERT_FALSE(drawn.timedOut) << "the drawing waits for a thread that was never made";
    EXPECT_EQ(drawn.signal, 0) << drawn.err;
    EXPECT_EQ(drawn.status, 0) << drawn.err;

    ChildResult none = RunToolChild(STRADEL_PAINTER_PROBE, {"none"}, options);
    ASSERT_FALSE(none.timedOut) << "readying waits for a thread that was never made";
    EXPECT_EQ(none.status, 4) << none.err;
    EXPECT_NE(none.err.find("stradel-editor: cannot start: no thread could be made for drawing "
                            "(QThread::start: Thread creation error"),
              std::string::npos)
        << none.err;
}
#endif
