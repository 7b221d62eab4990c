// Running out of memory fails the command: reported on standard error, exit status 1, also
// where a read caught it and went on with part of the file.
#include "support/Bytes.h"
#include "support/Fixtures.h"
#include "support/Model3doBuilder.h"
#include "support/RunTool.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint64_t kLimit = std::uint64_t{128} << 20;

ChildResult RunLimited(const std::vector<std::string>& args, const TempDir& dir) {
    ChildOptions options;
    options.workDir = dir.path().string();
    options.memoryLimit = kLimit;
    return RunToolChild(STRADEL_EXE, args, options);
}

TEST(OutOfMemory, AnAllocationFailureFailsTheCommand) {
    TempDir dir;
    // Two million points: far more memory than the limit once read.
    Bytes points;
    for (int i = 0; i < 2000000; ++i)
        points.f32(0).f32(static_cast<float>(i)).f32(0).f32(0);
    WriteFile(dir / "points.3do", Make3do(0, {{"SZYX", points.data()}}));
    ChildResult r = RunLimited({"stats", "points.3do"}, dir);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("stradel: out of memory"), std::string::npos) << r.err;
}

TEST(OutOfMemory, AReadThatCaughtItStillFailsTheCommand) {
    TempDir dir;
    // 400,000 triangles under 500 groups: the tree read runs out and keeps what it had.
    PrimBuilder prim(0);
    Bytes groups;
    for (int g = 0; g < 500; ++g) {
        Bytes children;
        for (int i = 0; i < 800; ++i)
            children.i32(prim.Add(0x81B, Ints({5, 3, 0, 1, 2})));
        groups.i32(prim.Add(4, Bytes().i32(800).raw(children.data())));
    }
    prim.SetRoot(prim.Add(4, Bytes().i32(500).raw(groups.data())));
    WriteFile(dir / "nodes.3do",
              Make3do(0, {{"SZYX", XyzsData({{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}})},
                          {"MIRP", prim.Data()}}));
    ChildResult r = RunLimited({"stats", "nodes.3do"}, dir);
    EXPECT_NE(r.err.find("message: Out of Memory Exception"), std::string::npos) << r.err;
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("stradel: out of memory"), std::string::npos) << r.err;

    // Without the limit the same file reads whole.
    ToolResult whole = RunTool(STRADEL_EXE, {"stats", "nodes.3do"}, dir.path().string());
    EXPECT_EQ(whole.status, 0) << whole.err;
}

} // namespace
