/*
 * Surrounds one fuzz input with a silent host, a throwaway folder and ways to compare results. A
 * harness builds a FuzzHost, which diverts logs and messages until it is destroyed, and calls
 * FreshScratch before it writes files there. Results are compared as file bytes, folder snapshots
 * or tree digests, and a failed FUZZ_CHECK ends in FuzzFail. The folder's path is kept between
 * inputs: it is chosen once per process, and each FreshScratch wipes what lies below it.
 */
#include "FuzzSupport.h"

#include "foundations/MemoryTreePanel.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <streambuf>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// Swallows everything written to it.
class NullBuf : public std::streambuf {
protected:
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Counts lines and hashes the text after the first `skip` lines (FNV-1a).
class DigestBuf : public std::streambuf {
public:
    explicit DigestBuf(std::uint64_t skip) : m_Skip(skip) {}
    TreeDigest digest{0, 1469598103934665603ull};

protected:
    int overflow(int c) override {
        if (c != traits_type::eof())
            Put(static_cast<char>(c));
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        for (std::streamsize i = 0; i < n; ++i)
            Put(s[i]);
        return n;
    }

private:
    // The line counter moves after the test, so the newline that ends the last skipped line is
    // left out too. With a skip of 2, the lines a, b and c leave just c and its newline in the
    // hash, and lines is 1.
    void Put(char c) {
        if (m_Seen >= m_Skip) {
            digest.hash = (digest.hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
            if (c == '\n')
                ++digest.lines;
        }
        if (c == '\n')
            ++m_Seen;
    }
    std::uint64_t m_Skip;
    std::uint64_t m_Seen = 0;
};

// Kept in a plain buffer: the exit handler that removes the folder runs after the
// destructors of static objects.
char g_ScratchRoot[4096];

const char* ScratchRoot() {
    if (!g_ScratchRoot[0]) {
        std::error_code ec;
        fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        // The process id keeps harnesses that run side by side out of each other's folder.
        std::string p = (base / ("stradel-fuzz-" + std::to_string(::getpid()))).string();
        std::snprintf(g_ScratchRoot, sizeof g_ScratchRoot, "%s", p.c_str());
        std::atexit([] {
            std::error_code e;
            fs::remove_all(g_ScratchRoot, e);
        });
    }
    return g_ScratchRoot;
}
} // namespace

// Members are destroyed in reverse order, so the log redirection ends while its stream and buffer
// still exist.
struct FuzzHost::Quiet {
    NullBuf buf;
    std::ostream stream{&buf};
    ScopedLogs logs{stream};
    ScopedHost host;
    explicit Quiet(IMessages* messages)
        : host(HostServices{messages, nullptr, nullptr, nullptr, nullptr}) {}
};

FuzzHost::FuzzHost() : m_Quiet(std::make_unique<Quiet>(this)) {}
FuzzHost::~FuzzHost() = default;

void FuzzHost::MessageBox(const std::string& text) {
    ++messageCount;
    lastMessage = text;
}

bool FuzzHost::AskYesNo(const std::string&, Question kind) {
    return kind == Question::ReadTrackTree;
}

void FuzzFail(const char* what, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: property broken: %s\n", file, line, what);
    // abort runs no exit handlers, so the scratch folder of the failing input is left on disk.
    std::abort();
}

std::string FreshScratch() {
    std::error_code ec;
    // Errors are ignored here; a folder that could not be made shows up when WriteBytes fails its
    // check.
    fs::remove_all(ScratchRoot(), ec);
    fs::create_directories(ScratchRoot(), ec);
    return ScratchRoot();
}

void WriteBytes(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    FUZZ_CHECK(static_cast<bool>(out));
}

std::vector<std::uint8_t> ReadBytesOf(const std::string& path) {
    // A file that cannot be opened gives an empty vector, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

BinaryReader ReaderOver(const std::uint8_t* data, std::size_t size) {
    return BinaryReader::FromBytes(std::vector<std::uint8_t>(data, data + size));
}

std::map<std::string, std::vector<std::uint8_t>> SnapshotFiles(const std::string& root) {
    std::map<std::string, std::vector<std::uint8_t>> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        std::string rel = fs::relative(it->path(), root).string();
        // Links are tested first because is_directory and is_regular_file follow them, and a link
        // would be recorded as its target.
        if (it->is_symlink())
            files[rel] = {'<', 'o', 't', 'h', 'e', 'r', '>'};
        else if (it->is_directory())
            files[rel] = {'<', 'd', 'i', 'r', '>'};
        else if (it->is_regular_file())
            files[rel] = ReadBytesOf(it->path().string());
        else
            files[rel] = {'<', 'o', 't', 'h', 'e', 'r', '>'};
    }
    return files;
}

TreeDigest DigestTree(ITreePanel& panel, bool expand, std::uint64_t skipLines) {
    DigestBuf buf(skipLines);
    std::ostream out(&buf);
    PrintTree(panel, out, expand, true);
    // No flush is needed: DigestBuf has no put area, so characters are hashed as they are written.
    return buf.digest;
}
