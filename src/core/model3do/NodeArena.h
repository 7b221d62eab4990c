#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class C3do;

// Bump allocator for the nodes of one file: a tree of a million records costs a million small
// allocations otherwise. Its blocks are known by address, so that nodes from the arena and
// nodes made one by one (in the editor) are released correctly by the same delete. Each file's
// repository holds its own; nothing chooses an arena behind the caller's back.
class NodeArena {
public:
    NodeArena() = default;
    NodeArena(const NodeArena&) = delete;
    NodeArena& operator=(const NodeArena&) = delete;

    void* Allocate(std::size_t bytes);
    // Releases every block; the objects in them must have been destroyed already.
    void Release();
    // The file whose nodes this arena holds: a node in one of its blocks finds its file there.
    void SetOwner(C3do* owner) { m_Owner = owner; }
    C3do* Owner() const { return m_Owner; }
    // The arena of the block holding p, which a small allocation (a node) from an arena is.
    static NodeArena* OfSmallAllocation(const void* p) {
        return *reinterpret_cast<NodeArena* const*>(reinterpret_cast<std::uintptr_t>(p) &
                                                    ~(kBlockSize - 1));
    }
    // Blocks are whole huge pages: a large tree otherwise spends most of its reading time in
    // the page faults of fresh memory, one per 4 KiB.
    static constexpr std::size_t kBlockSize = 2 << 20;

private:
    struct FreeBlock {
        void operator()(unsigned char* p) const;
    };
    std::vector<std::unique_ptr<unsigned char[], FreeBlock>> m_Blocks;
    unsigned char* m_Next = nullptr;
    std::size_t m_Left = 0;
    C3do* m_Owner = nullptr;
};

// Storage for nodes' arrays and points: from the arena when one is given, else the heap.
void* AllocateNodeMemory(std::size_t bytes, NodeArena* arena);
void FreeNodeMemory(void* p);

// Storage for a node: from the arena when one is given, else the heap with a word in front
// that holds the node's file (NodeFileSlot). Whether the last one came from an arena is kept
// for the node's constructor (TakeNodeInArena).
void* AllocateNode(std::size_t bytes, NodeArena* arena);
void FreeNode(void* p);
inline thread_local bool t_NodeInArena = false;
inline bool TakeNodeInArena() {
    const bool inArena = t_NodeInArena;
    t_NodeInArena = false;
    return inArena;
}
// The file word in front of a node allocated on the heap.
inline C3do*& NodeFileSlot(void* node) {
    return *reinterpret_cast<C3do**>(static_cast<unsigned char*>(node) - sizeof(C3do*));
}

// Asks for huge pages under a large buffer not yet touched (a file's bytes, a table the size of
// the file): its first use then takes one page fault per 2 MiB instead of one per 4 KiB. Only
// a hint; small buffers are left alone.
void AdviseHugePages(const void* data, std::size_t bytes);

// Deleter for arrays allocated with AllocateNodeMemory.
struct NodeMemoryDeleter {
    void operator()(void* p) const { FreeNodeMemory(p); }
};
