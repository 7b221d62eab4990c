/*
 * Hands out blocks in 16-byte classes, from the class's free list first and else from the current
 * slab. A free block stores the link to the next one in its own bytes.
 */
#include "foundations/TextPool.h"

#include <cstring>

char* TextPool::Take(std::size_t n) {
    std::size_t c = ClassOf(n);
    if (char* block = m_Free[c]) {
        std::memcpy(&m_Free[c], block, sizeof(char*)); // the next free block of the class
        return block;
    }
    // A text of 20 bytes falls in class 2 and takes 32.
    std::size_t size = c * kStep;
    if (static_cast<std::size_t>(m_End - m_Next) < size) {
        m_Slabs.emplace_back(new char[kSlab]);
        m_Next = m_Slabs.back().get();
        m_End = m_Next + kSlab;
    }
    char* block = m_Next;
    m_Next += size;
    return block;
}

void TextPool::Give(char* block, std::size_t n) {
    std::size_t c = ClassOf(n);
    std::memcpy(block, &m_Free[c], sizeof(char*));
    m_Free[c] = block;
}
