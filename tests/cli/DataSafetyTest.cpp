// A kill at any moment of build, save or unpack, and a disk that fills up, leave every file
// that existed before as it was (or, for the files the command writes, complete).

#include "support/Bytes.h"
#include "support/Fixtures.h"
#include "support/RunTool.h"

#include "archive/PckFile.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
using Snapshot = std::map<std::string, std::vector<std::uint8_t>>;

Snapshot Snap(const fs::path& root) {
    Snapshot s;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            s[fs::relative(e.path(), root).string()] = ReadFileBytes(e.path().string());
    return s;
}

// The paths whose bytes differ between two snapshots (or that only one has).
std::string Differences(const Snapshot& a, const Snapshot& b) {
    std::string out;
    for (const auto& [rel, bytes] : a)
        if (!b.count(rel) || b.at(rel) != bytes)
            out += " " + rel;
    for (const auto& [rel, bytes] : b)
        if (!a.count(rel))
            out += " +" + rel;
    return out;
}

std::vector<std::uint8_t> Noise(std::mt19937& rng, std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (auto& b : v)
        b = static_cast<std::uint8_t>(rng());
    return v;
}

// A track folder as a user has it after working on it for a while: the archive, an earlier
// save, a Temp folder from an earlier unpack with a project that builds "built.dat", and an
// earlier build.
void MakeTrack(const fs::path& dir, std::size_t memberSize, bool withArchive = true) {
    std::mt19937 rng(7);
    std::vector<Member> members;
    std::vector<std::string> names;
    for (int i = 0; i < 8; ++i) {
        std::string name = "m" + std::to_string(i) + (i % 2 ? ".mip" : ".pcx");
        members.push_back({name, Noise(rng, memberSize)});
        names.push_back(name);
    }
    fs::create_directories(dir / "Temp");
    if (withArchive)
        WriteFile((dir / "track.dat").string(), MakeArchive(members));
    WriteFile((dir / "track.tmp").string(), std::string("an earlier save"));
    WriteFile((dir / "built.dat").string(), std::string("an earlier build"));
    for (const Member& m : members)
        WriteFile((dir / "Temp" / m.name).string(), Noise(rng, memberSize / 2));
    WriteFile((dir / "Temp/notes.txt").string(), std::string("not a member"));
    WriteFile((dir / "Temp/track.pck").string(), FormatPck("built.dat", names));
}

struct Operation {
    const char* name;
    std::vector<std::string> args; // relative to the track folder
};

std::vector<Operation> Operations() {
    return {{"build", {"build", "Temp/track.pck"}},
            {"save", {"save", "track.dat"}},
            {"unpack", {"unpack", "track.dat"}}};
}

// A leftover of a write that was killed before it could remove its temporary file.
bool IsWriterLeftover(const std::string& rel) {
    return fs::path(rel).filename().string().rfind('.', 0) == 0;
}
} // namespace

TEST(DataSafety, AKillAtAnyMomentLeavesEveryFileOldOrComplete) {
    std::mt19937 rng(20261222);
    for (const Operation& op : Operations()) {
        // The complete run, to know what each written file becomes and how long it takes.
        TempDir ref;
        MakeTrack(ref.path(), 512 << 10);
        Snapshot before = Snap(ref.path());
        auto start = std::chrono::steady_clock::now();
        ChildResult done = RunToolChild(STRADEL_EXE, op.args, {ref.path().string(), {}, 0});
        auto took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
        ASSERT_EQ(done.status, 0) << op.name << done.err;
        Snapshot complete = Snap(ref.path());
        ASSERT_NE(complete, before) << op.name;

        std::uniform_int_distribution<long> when(0, took.count() * 5 / 4);
        for (int kill = 0; kill < 6; ++kill) {
            TempDir dir;
            MakeTrack(dir.path(), 512 << 10);
            ChildOptions options{dir.path().string(), std::chrono::microseconds(when(rng)), 0};
            RunToolChild(STRADEL_EXE, op.args, options);
            Snapshot after = Snap(dir.path());
            for (const auto& [rel, bytes] : before) {
                auto it = after.find(rel);
                ASSERT_NE(it, after.end()) << op.name << ": " << rel << " is gone";
                EXPECT_TRUE(it->second == bytes || it->second == complete.at(rel))
                    << op.name << ": " << rel << " is neither as it was nor complete";
            }
            for (const auto& [rel, bytes] : after) {
                if (before.count(rel) || IsWriterLeftover(rel))
                    continue;
                ASSERT_TRUE(complete.count(rel)) << op.name << ": unexpected " << rel;
                EXPECT_EQ(bytes, complete.at(rel)) << op.name << ": " << rel << " is partial";
            }
        }
    }
}

TEST(DataSafety, AWriteOverTheFileSizeLimitFailsAndKeepsTheOldFile) {
    struct Case {
        Operation op;
        std::string expected; // on standard error
    } cases[] = {
        {Operations()[0], "message: Cannot open %DIR%/built.dat for writing : File too large"},
        {Operations()[1], "message: Cannot open %DIR%/track.tmp for writing : File too large"},
        {Operations()[2], "Failed to unpack file %DIR%/Temp/m0.pcx : File too large\n"},
        {Operations()[2], "message: Failed to Unpack dat file : File too large"},
    };
    for (const Case& c : cases) {
        TempDir dir;
        MakeTrack(dir.path(), 256 << 10);
        Snapshot before = Snap(dir.path());
        ChildResult r = RunToolChild(STRADEL_EXE, c.op.args, {dir.path().string(), {}, 200 << 10});
        EXPECT_EQ(r.status, 1) << c.op.name << r.err;
        std::string expected = c.expected;
        if (auto at = expected.find("%DIR%"); at != std::string::npos)
            expected.replace(at, 5, dir.path().string());
        EXPECT_NE(r.err.find(expected), std::string::npos) << c.op.name << r.err;
        // Nothing was replaced, and no temporary file is left behind.
        EXPECT_EQ(Differences(Snap(dir.path()), before), "") << c.op.name;
    }
}

TEST(DataSafety, AFullDiskFailsTheBuildAndKeepsTheOldArchive) {
    TempDir dir;
    fs::path small = dir.path() / "small";
    fs::create_directories(small);
    if (::geteuid() != 0 || ::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=2m") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    struct Unmount {
        std::string path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{small.string()};
    // The Temp files take two thirds of the disk: the archive cannot fit beside them.
    MakeTrack(small, 340 << 10, false);
    Snapshot before = Snap(small);
    ChildResult r = RunToolChild(STRADEL_EXE, {"build", "Temp/track.pck"}, {small.string(), {}, 0});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("Cannot open " + (small / "built.dat").string() +
                         " for writing : No space left on device"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Differences(Snap(small), before), "");
}
