#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// Room for short texts that come and go by the million (the items of a long listing), by size
// class: a freed block waits for the next text of its class, so a listing keeps reusing the same
// few warm pages instead of asking the allocator for every line.
class TextPool {
public:
    static constexpr std::size_t kLargest = 512;

    TextPool() = default;
    TextPool(const TextPool&) = delete;
    TextPool& operator=(const TextPool&) = delete;

    // Room for n bytes, 0 < n <= kLargest.
    char* Take(std::size_t n);
    // Returns what Take(n) gave.
    void Give(char* block, std::size_t n);

private:
    static constexpr std::size_t kStep = 16;
    static constexpr std::size_t kSlab = 64 * 1024;
    static std::size_t ClassOf(std::size_t n) { return (n + kStep - 1) / kStep; }

    char* m_Free[kLargest / kStep + 1] = {};
    std::vector<std::unique_ptr<char[]>> m_Slabs;
    char* m_Next = nullptr;
    char* m_End = nullptr;
};
