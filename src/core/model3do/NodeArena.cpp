#include "model3do/NodeArena.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace {

// Blocks are whole huge pages: a large tree otherwise spends most of its reading time in the
// page faults of fresh memory, one per 4 KiB.
constexpr std::size_t kBlockSize = 2 << 20;
constexpr std::size_t kTag = 8; // keeps the payload 8-byte aligned, enough for every node
constexpr std::uint64_t kFromArena = 0xA7E4A7E4A7E4A7E4ull;
constexpr std::uint64_t kFromHeap = 0x4EA94EA94EA94EA9ull;

} // namespace

void* NodeArena::Allocate(std::size_t bytes) {
    bytes = (bytes + 7) & ~static_cast<std::size_t>(7);
    if (bytes > m_Left) {
        std::size_t size = (bytes + kBlockSize - 1) / kBlockSize * kBlockSize;
        auto* block = static_cast<unsigned char*>(std::aligned_alloc(kBlockSize, size));
        if (!block)
            throw std::bad_alloc();
        ::madvise(block, size, MADV_HUGEPAGE); // a hint; without it the block still works
        m_Blocks.emplace_back(block);
        m_Next = m_Blocks.back().get();
        m_Left = size;
    }
    void* p = m_Next;
    m_Next += bytes;
    m_Left -= bytes;
    return p;
}

void NodeArena::FreeBlock::operator()(unsigned char* p) const {
    std::free(p);
}

void NodeArena::Release() {
    m_Blocks.clear();
    m_Next = nullptr;
    m_Left = 0;
}

void AdviseHugePages(const void* data, std::size_t bytes) {
    if (bytes < 4 * kBlockSize)
        return;
    auto begin = reinterpret_cast<std::uintptr_t>(data);
    std::uintptr_t first = (begin + kBlockSize - 1) & ~(kBlockSize - 1);
    std::uintptr_t last = (begin + bytes) & ~(kBlockSize - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void* AllocateNodeMemory(std::size_t bytes, NodeArena* arena) {
    auto* p = static_cast<unsigned char*>(arena ? arena->Allocate(bytes + kTag)
                                                : ::operator new(bytes + kTag));
    *reinterpret_cast<std::uint64_t*>(p) = arena ? kFromArena : kFromHeap;
    return p + kTag;
}

void FreeNodeMemory(void* p) {
    if (!p)
        return;
    auto* block = static_cast<unsigned char*>(p) - kTag;
    if (*reinterpret_cast<std::uint64_t*>(block) == kFromHeap)
        ::operator delete(block);
}
