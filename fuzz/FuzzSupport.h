#pragma once

// What every harness shares: a quiet host for one input, a scratch folder, checks that abort,
// and the tree printed the way `stradel tree --expand` prints it.

#include "foundations/BinaryReader.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "foundations/TreePanel.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

// Each harness defines it; libFuzzer or the replay main calls it once per input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// A broken property is a finding just as a crash is: abort so that the fuzzer keeps the input.
[[noreturn]] void FuzzFail(const char* what, const char* file, int line);
#define FUZZ_CHECK(cond) ((cond) ? (void)0 : FuzzFail(#cond, __FILE__, __LINE__))

// For the lifetime of one input: both log channels are discarded, messages are counted,
// the track tree question is answered yes (so that the whole node tree is read), others no.
class FuzzHost : public IMessages {
public:
    FuzzHost();
    ~FuzzHost() override;
    void MessageBox(const std::string& text) override;
    bool AskYesNo(const std::string& text, Question kind) override;

    int messageCount = 0;
    std::string lastMessage;

private:
    struct Quiet;
    std::unique_ptr<Quiet> m_Quiet;
};

// An empty folder of this process, emptied again by each call.
std::string FreshScratch();

void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size);
std::vector<std::uint8_t> ReadBytesOf(const std::string& path);
BinaryReader ReaderOver(const std::uint8_t* data, std::size_t size);

// Every regular file below the folder (relative path -> bytes); other kinds of entry are
// listed with the marker "<dir>" or "<other>".
std::map<std::string, std::vector<std::uint8_t>> SnapshotFiles(const std::string& root);

// The tree as `PrintTree` prints it, kept as a line count and a hash so that a large tree
// costs no memory; `skipLines` leaves out the first lines (paths that differ between runs).
struct TreeDigest {
    std::uint64_t lines = 0;
    std::uint64_t hash = 0;
    bool operator==(const TreeDigest&) const = default;
};
TreeDigest DigestTree(ITreePanel& panel, bool expand, std::uint64_t skipLines = 0);
