// Save All killed at any moment, or stopped by a disk that fills up, leaves every Temp file
// either as it was or complete.

#include "documents/FileFactory.h"
#include "support/Fixtures.h"

#include "archive/Dat.h"
#include "foundations/RavolaFile.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// An edited member whose writer produces a large new content.
class EditedMember : public CRavolaFile {
public:
    EditedMember(std::size_t size, std::uint8_t fill)
        : CRavolaFile(KIND_UNKNOWN), m_Bytes(size, fill) {}
    int WriteToStream(std::ostream& out) override {
        out.write(reinterpret_cast<const char*>(m_Bytes.data()),
                  static_cast<std::streamsize>(m_Bytes.size()));
        return out ? 1 : 0;
    }
    std::vector<std::uint8_t> m_Bytes;
};

constexpr int kMembers = 6;
constexpr std::size_t kNewSize = 1 << 20;

std::string MemberName(int i) {
    return "m" + std::to_string(i) + ".dat";
}

// A project with Temp files of an earlier content, whose members are all edited.
void MakeProject(const TempDir& dir, CDat& dat) {
    fs::create_directories(dir / "Temp");
    std::string pck = "t.dat\r\n" + std::to_string(kMembers) + "\r\n";
    for (int i = 0; i < kMembers; ++i) {
        WriteFile(dir / ("Temp/" + MemberName(i)), "old content " + std::to_string(i));
        pck += MemberName(i) + "\r\n";
    }
    WriteFile(dir / "Temp/t.pck", pck);
    ASSERT_EQ(dat.Open(dir / "Temp/t.pck"), 1);
    ASSERT_EQ(dat.GetCount(), kMembers);
    // The members that were read stand for the ones the user edited.
    dat.m_Files.RemoveAll();
    for (int i = 0; i < kMembers; ++i) {
        auto* f = new EditedMember(kNewSize, static_cast<std::uint8_t>('A' + i));
        f->InitEntry(-1, 1, -1, MemberName(i), 0);
        f->m_Dat = &dat;
        f->m_Modified = 1;
        dat.m_Files.Add(f);
    }
}

bool OldOrComplete(const TempDir& dir, int i) {
    std::vector<std::uint8_t> now = ReadFileBytes(dir / ("Temp/" + MemberName(i)));
    return now == ToBytes("old content " + std::to_string(i)) ||
           now == std::vector<std::uint8_t>(kNewSize, static_cast<std::uint8_t>('A' + i));
}

// Runs Save All in a child process; kills it after `killAfter` when given.
int SaveAllInChild(CDat& dat, std::optional<std::chrono::microseconds> killAfter,
                   std::uint64_t fileSizeLimit = 0) {
    pid_t pid = ::fork();
    if (pid == 0) {
        if (fileSizeLimit) {
            ::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit {
                fileSizeLimit, fileSizeLimit
            };
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        RecordingHost quiet;
        int saved = dat.SaveAll();
        bool stillModified = true;
        for (int i = 0; i < dat.GetCount(); ++i)
            stillModified = stillModified && dat.GetMember(i)->m_Modified;
        // 1: every member reported as not written, and still to be saved.
        ::_exit(saved ? 0
                : quiet.messages.size() == static_cast<std::size_t>(dat.GetCount()) && stillModified
                    ? 1
                    : 2);
    }
    if (killAfter) {
        std::this_thread::sleep_for(*killAfter);
        ::kill(pid, SIGKILL);
    }
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}
} // namespace

TEST(SaveAllSafety, AKillAtAnyMomentLeavesEveryTempFileOldOrComplete) {
    RecordingHost host;
    auto took = std::chrono::microseconds(0);
    {
        TempDir dir;
        CDat dat(CreateFileForName);
        MakeProject(dir, dat);
        auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(SaveAllInChild(dat, std::nullopt), 0);
        took = std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now() - start);
        for (int i = 0; i < kMembers; ++i)
            EXPECT_EQ(ReadFileBytes(dir / ("Temp/" + MemberName(i))),
                      std::vector<std::uint8_t>(kNewSize, static_cast<std::uint8_t>('A' + i)));
    }
    std::mt19937 rng(1222);
    std::uniform_int_distribution<long> when(0, took.count());
    for (int kill = 0; kill < 8; ++kill) {
        TempDir dir;
        CDat dat(CreateFileForName);
        MakeProject(dir, dat);
        SaveAllInChild(dat, std::chrono::microseconds(when(rng)));
        for (int i = 0; i < kMembers; ++i)
            EXPECT_TRUE(OldOrComplete(dir, i)) << MemberName(i) << " after kill " << kill;
    }
}

TEST(SaveAllSafety, AFullDiskReportsEachFileAndKeepsItsOldContent) {
    RecordingHost host;
    TempDir dir;
    CDat dat(CreateFileForName);
    MakeProject(dir, dat);
    EXPECT_EQ(SaveAllInChild(dat, std::nullopt, kNewSize / 2), 1);
    for (int i = 0; i < kMembers; ++i)
        EXPECT_EQ(ReadFileBytes(dir / ("Temp/" + MemberName(i))),
                  ToBytes("old content " + std::to_string(i)));
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "Temp"), fs::directory_iterator()),
              kMembers + 1);
}

TEST(SaveAllSafety, ABuildStopsWhenAnEditCannotBeSaved) {
    RecordingHost host;
    TempDir dir;
    CDat dat(CreateFileForName);
    MakeProject(dir, dat);
    WriteFile(dir / "t.dat", std::string("an earlier build"));
    // The disk takes none of the edits, so the build must not pack the old Temp files.
    pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {
            1024, 1024
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        RecordingHost quiet;
        int built = dat.Write(dir / "t.dat");
        ::_exit(built == 0 && dat.GetMember(0)->m_Modified ? 0 : 1);
    }
    int raw = 0;
    ::waitpid(pid, &raw, 0);
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0);
    EXPECT_EQ(ReadFileBytes(dir / "t.dat"), ToBytes("an earlier build"));
}
