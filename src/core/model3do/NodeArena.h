#pragma once

#include <cstddef>
#include <memory>
#include <vector>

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

private:
    struct FreeBlock {
        void operator()(unsigned char* p) const;
    };
    std::vector<std::unique_ptr<unsigned char[], FreeBlock>> m_Blocks;
    unsigned char* m_Next = nullptr;
    std::size_t m_Left = 0;
};

// Storage for nodes and their arrays: from the arena when one is given, else the heap.
void* AllocateNodeMemory(std::size_t bytes, NodeArena* arena);
void FreeNodeMemory(void* p);

// Asks for huge pages under a large buffer not yet touched (a file's bytes, a table the size of
// the file): its first use then takes one page fault per 2 MiB instead of one per 4 KiB. Only
// a hint; small buffers are left alone.
void AdviseHugePages(const void* data, std::size_t bytes);

// Deleter for arrays allocated with AllocateNodeMemory.
struct NodeMemoryDeleter {
    void operator()(void* p) const { FreeNodeMemory(p); }
};
