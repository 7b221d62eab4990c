#include "model3do/NodeArena.h"

#include <algorithm>
#include <cstddef>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>
#include <shared_mutex>
#include <sys/mman.h>
#include <utility>

namespace {

constexpr std::size_t kBlockSize = NodeArena::kBlockSize;
// Each block starts with its arena, so that a node finds its file from its own address.
constexpr std::size_t kBlockHead = sizeof(NodeArena*);

// Every arena's blocks, so that a free can tell arena memory from the heap's by its address
// alone: a tag word before each allocation cost 8 bytes on each of two million.
class BlockRegistry {
public:
    void Add(const unsigned char* block, std::size_t size) {
        std::unique_lock lock(m_Mutex);
        Range r{reinterpret_cast<std::uintptr_t>(block),
                reinterpret_cast<std::uintptr_t>(block) + size};
        m_Ranges.insert(std::upper_bound(m_Ranges.begin(), m_Ranges.end(), r), r);
        m_Generation.fetch_add(1, std::memory_order_release);
    }
    void Remove(const unsigned char* block) {
        std::unique_lock lock(m_Mutex);
        auto begin = reinterpret_cast<std::uintptr_t>(block);
        auto it = std::lower_bound(m_Ranges.begin(), m_Ranges.end(), Range{begin, 0});
        if (it != m_Ranges.end() && it->begin == begin)
            m_Ranges.erase(it);
        m_Generation.fetch_add(1, std::memory_order_release);
    }
    bool Holds(const void* p) {
        auto at = reinterpret_cast<std::uintptr_t>(p);
        // The last block found, while no block came or went: frees come in runs from one block.
        thread_local Range last{0, 0};
        thread_local std::uint64_t lastGeneration = ~std::uint64_t{0};
        const std::uint64_t generation = m_Generation.load(std::memory_order_acquire);
        if (generation == lastGeneration && at >= last.begin && at < last.end)
            return true;
        std::shared_lock lock(m_Mutex);
        auto it = std::upper_bound(m_Ranges.begin(), m_Ranges.end(), Range{at, ~std::uintptr_t{0}});
        if (it == m_Ranges.begin() || at >= (--it)->end)
            return false;
        last = *it;
        lastGeneration = m_Generation.load(std::memory_order_relaxed);
        return true;
    }

private:
    struct Range {
        std::uintptr_t begin, end;
        bool operator<(const Range& o) const {
            return begin < o.begin || (begin == o.begin && end < o.end);
        }
    };
    std::shared_mutex m_Mutex;
    std::vector<Range> m_Ranges;
    std::atomic<std::uint64_t> m_Generation{0};
};

// Never destroyed: files held by static objects may be released after the end of main.
BlockRegistry& Registry() {
    static auto* registry = new BlockRegistry;
    return *registry;
}

} // namespace

void* NodeArena::Allocate(std::size_t bytes) {
    bytes = (bytes + 7) & ~static_cast<std::size_t>(7);
    if (bytes > m_Left) {
        // An allocation larger than a block gets blocks of its own (never a node), so that every
        // small one lies in the block whose head names its arena.
        const bool large = bytes > kBlockSize - kBlockHead;
        std::size_t size = (bytes + kBlockHead + kBlockSize - 1) / kBlockSize * kBlockSize;
        auto* block = static_cast<unsigned char*>(std::aligned_alloc(kBlockSize, size));
        if (!block)
            throw std::bad_alloc();
        ::madvise(block, size, MADV_HUGEPAGE); // a hint; without it the block still works
        m_Blocks.emplace_back(block);
        Registry().Add(block, size);
        *reinterpret_cast<NodeArena**>(block) = this;
        if (large)
            return block + kBlockHead;
        m_Next = block + kBlockHead;
        m_Left = size - kBlockHead;
    }
    void* p = m_Next;
    m_Next += bytes;
    m_Left -= bytes;
    return p;
}

void NodeArena::FreeBlock::operator()(unsigned char* p) const {
    Registry().Remove(p);
    std::free(p);
}

void NodeArena::Release() {
    m_Blocks.clear();
    m_Next = nullptr;
    m_Left = 0;
}

void* AllocateNode(std::size_t bytes, NodeArena* arena) {
    if (arena) {
        void* p = arena->Allocate(bytes);
        t_NodeInArena = true;
        return p;
    }
    // The whole front keeps the node as aligned as the heap's own blocks.
    constexpr std::size_t front = alignof(std::max_align_t);
    static_assert(front >= sizeof(C3do*));
    auto* p = static_cast<unsigned char*>(::operator new(bytes + front)) + front;
    NodeFileSlot(p) = nullptr;
    t_NodeInArena = false;
    return p;
}

void FreeNode(void* p) {
    if (p && !Registry().Holds(p))
        ::operator delete(static_cast<unsigned char*>(p) - alignof(std::max_align_t));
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
    return arena ? arena->Allocate(bytes) : ::operator new(bytes);
}

void FreeNodeMemory(void* p) {
    if (p && !Registry().Holds(p))
        ::operator delete(p);
}
