// The harness as a plain program: each file named on the command line (each file below a
// named folder) is fed to it once, as libFuzzer replays a corpus. A folder that does not exist
// is skipped, so that a harness without regressions yet still runs. Outside AddressSanitizer
// the largest single allocation made for an input is also held to a small multiple of it.

#include "FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define STRADEL_REPLAY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STRADEL_REPLAY_ASAN 1
#endif
#endif

namespace fs = std::filesystem;

namespace {
// Inputs may make the model allocate this many times their size, plus a fixed allowance.
constexpr std::size_t kAllocationFactor = 64;
constexpr std::size_t kAllocationAllowance = 1 << 20;

std::size_t g_Largest = 0;
bool g_Tracking = false;
} // namespace

#ifndef STRADEL_REPLAY_ASAN
void* operator new(std::size_t n) {
    if (g_Tracking && n > g_Largest)
        g_Largest = n;
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#endif

int main(int argc, char** argv) {
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        std::error_code ec;
        if (fs::is_directory(argv[i], ec)) {
            for (fs::recursive_directory_iterator it(argv[i], ec), end; !ec && it != end;
                 it.increment(ec))
                if (it->is_regular_file() && it->path().filename().string()[0] != '.')
                    inputs.push_back(it->path().string());
        } else if (fs::exists(argv[i], ec)) {
            inputs.push_back(argv[i]);
        }
    }
    std::sort(inputs.begin(), inputs.end());
    int failures = 0;
    for (const std::string& path : inputs) {
        std::vector<std::uint8_t> bytes = ReadBytesOf(path);
        g_Largest = 0;
        g_Tracking = true;
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
        g_Tracking = false;
        if (g_Largest > kAllocationFactor * bytes.size() + kAllocationAllowance) {
            std::fprintf(stderr, "%s: one allocation of %zu bytes for an input of %zu bytes\n",
                         path.c_str(), g_Largest, bytes.size());
            ++failures;
        }
    }
    std::printf("%s: %zu inputs replayed, %d over the allocation bound\n", argv[0], inputs.size(),
                failures);
    return failures ? 1 : 0;
}
