/*
 * Makes a demo track in a temporary folder and runs export-model there over a table of cases,
 * checking the exit status, a piece of standard error and the files written. The cases share the
 * folder, so the refused ones use output names that no successful case writes.
 */
#include "CliRun.h"
#include "support/Fixtures.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(ExportModelCommand, WritesEachFormatAndRefusesBadInputWithAMessage) {
    TempDir dir;
    ASSERT_EQ(RunStradel({"demo", "."}, dir.path().string()).status, 0);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;              // in standard error
        std::vector<std::string> written; // files that exist afterwards
    };
    // Status 1 stands for input or output that fails, 2 for bad arguments. The hut.OBJ case shows
    // that the extension may be in capitals, and s_stand.png that a texture's file name starts
    // with the output's.
    const std::vector<Case> cases = {
        {{"demo.dat:stand.3do", "-o", "stand.glb"}, 0, "Wrote stand.glb", {"stand.glb"}},
        {{"demo.dat:stand.3do", "-o", "s.gltf"}, 0, "Wrote s_stand.png", {"s.gltf", "s_stand.png"}},
        {{"demo.dat:hut.3do", "-o", "hut.OBJ"}, 0, "Wrote hut.mtl", {"hut.OBJ", "hut.mtl"}},
        {{"demo.dat:demo.3do", "-o", "shown.glb", "--as-shown", "--draw-distance", "50"},
         0,
         "Wrote shown.glb",
         {"shown.glb"}},
        {{"missing.3do", "-o", "m.glb"}, 1, "Cannot open missing.3do", {}},
        {{"demo.dat:missing.3do", "-o", "m.glb"}, 1, "No member missing.3do", {}},
        {{"demo.dat:demo.trk", "-o", "m.glb"}, 1, "is not a 3do file", {}},
        {{"demo.dat:hut.3do", "-o", "m.fbx"}, 2, "unknown model format", {}},
        {{"demo.dat:hut.3do", "-o", "no/such/m.glb"}, 1, "Cannot write no/such/m.glb", {}},
        {{"demo.dat:hut.3do", "-o", "m.glb", "--as-shown", "--set", "nokey=1"},
         2,
         "bad --set nokey=1",
         {}},
        {{"demo.dat:hut.3do", "-o", "m.glb", "--draw-distance", "5"}, 2, "requires --as-shown", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"export-model"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        CliResult r = RunStradel(args, dir.path().string());
        EXPECT_EQ(r.status, c.status) << c.args[0] << " " << c.args[2] << "\n" << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        for (const std::string& f : c.written)
            EXPECT_GT(std::filesystem::file_size(dir / f), 0u) << f;
    }
    // Checked after the loop, so this covers all the refused cases that name these files.
    EXPECT_FALSE(std::filesystem::exists(dir / "m.glb"));
    EXPECT_FALSE(std::filesystem::exists(dir / "m.fbx"));
}

} // namespace
