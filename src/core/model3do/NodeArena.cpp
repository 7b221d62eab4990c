#include "model3do/NodeArena.h"

#include <cstdint>
#include <new>

namespace {

constexpr std::size_t kBlockSize = 1 << 20;
constexpr std::size_t kTag = 8; // keeps the payload 8-byte aligned, enough for every node
constexpr std::uint64_t kFromArena = 0xA7E4A7E4A7E4A7E4ull;
constexpr std::uint64_t kFromHeap = 0x4EA94EA94EA94EA9ull;

NodeArena* g_Active = nullptr;

} // namespace

void* NodeArena::Allocate(std::size_t bytes) {
    bytes = (bytes + 7) & ~static_cast<std::size_t>(7);
    if (bytes > m_Left) {
        std::size_t size = bytes > kBlockSize ? bytes : kBlockSize;
        m_Blocks.emplace_back(new unsigned char[size]);
        m_Next = m_Blocks.back().get();
        m_Left = size;
    }
    void* p = m_Next;
    m_Next += bytes;
    m_Left -= bytes;
    return p;
}

void NodeArena::Release() {
    m_Blocks.clear();
    m_Next = nullptr;
    m_Left = 0;
}

NodeArena::Active::Active(NodeArena& arena) : m_Previous(g_Active) {
    g_Active = &arena;
}

NodeArena::Active::~Active() {
    g_Active = m_Previous;
}

void* AllocateNodeMemory(std::size_t bytes) {
    auto* p = static_cast<unsigned char*>(g_Active ? g_Active->Allocate(bytes + kTag)
                                                   : ::operator new(bytes + kTag));
    *reinterpret_cast<std::uint64_t*>(p) = g_Active ? kFromArena : kFromHeap;
    return p + kTag;
}

void FreeNodeMemory(void* p) {
    if (!p)
        return;
    auto* block = static_cast<unsigned char*>(p) - kTag;
    if (*reinterpret_cast<std::uint64_t*>(block) == kFromHeap)
        ::operator delete(block);
}
