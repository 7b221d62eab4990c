/*
 * Holds an 8 MiB block to give up when memory runs out, and turns the shortage into std::bad_alloc
 * where callers ask for it. A failed operator new or a failed probe frees the block and sets a
 * flag, which stays until Refill clears it. OpenMemoryWatch takes the place of the message host to
 * note an out-of-memory message without showing it.
 */
#include "OutOfMemory.h"

#include "foundations/Format.h"

#include <cstdlib>
#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>
#include <new>

namespace {
constexpr std::size_t kReserveBytes = std::size_t{8} << 20;
// What a check asks to be free: more than Qt allocates between two checks.
constexpr std::size_t kCheckBytes = std::size_t{1} << 20;
constexpr unsigned kCheckEvery = 64;
}

namespace {
MemoryReserve* g_Reserve = nullptr; // the new-handler's, which cannot take an argument
}

MemoryReserve::MemoryReserve() {
    Refill();
    g_Reserve = this;
    m_Previous = std::set_new_handler(&MemoryReserve::OnAllocationFailure);
}

MemoryReserve::~MemoryReserve() {
    std::set_new_handler(m_Previous);
    if (g_Reserve == this)
        g_Reserve = nullptr;
}

void MemoryReserve::OnAllocationFailure() {
    // Returning from a new-handler makes operator new retry, so the block must be freed first.
    // Once it is gone, the next failure throws.
    if (g_Reserve && g_Reserve->m_Bytes) {
        g_Reserve->m_Bytes.reset(); // the failed allocation is tried again
        g_Reserve->m_Short = true;
        return;
    }
    throw std::bad_alloc();
}

void MemoryReserve::Refill() {
    if (!m_Bytes) {
        // malloc tries the size first because it does not call the new-handler, as even a nothrow
        // new does.
        void* room = std::malloc(kReserveBytes);
        std::free(room);
        if (room)
            m_Bytes.reset(new (std::nothrow) char[kReserveBytes]);
    }
    m_Short = false;
}

bool MemoryReserve::IsShort() {
    return g_Reserve && g_Reserve->m_Short;
}

bool MemoryReserve::CheckNow() {
    if (g_Reserve && !g_Reserve->m_Short) {
        void* room = std::malloc(kCheckBytes);
        if (room) {
            std::free(room);
        } else {
            g_Reserve->m_Bytes.reset();
            g_Reserve->m_Short = true;
        }
    }
    return IsShort();
}

void MemoryReserve::ThrowIfShort() {
    static unsigned calls = 0;
    // Calls 1 to 63 only read the flag; call 64 also tries to allocate 1 MiB.
    if (++calls % kCheckEvery == 0 ? CheckNow() : IsShort())
        throw std::bad_alloc();
}

// m_Next is declared before m_Scope, so it takes the current messages host before the scope is
// given this one.
OpenMemoryWatch::OpenMemoryWatch()
    : m_Next(Host().messages), m_Scope(HostServices{this}) {}

void OpenMemoryWatch::MessageBox(const std::string& text) {
    if (text == kOutOfMemoryMessage) {
        m_RanOut = true;
        return;
    }
    m_Next->MessageBox(text);
}

bool OpenMemoryWatch::AskYesNo(const std::string& text, Question kind) {
    return m_Next->AskYesNo(text, kind);
}

void SmallThreadStacksUnderMemoryLimit() {
    struct rlimit limit {};
    // Without a limit, or when it cannot be read, the default stack size stays.
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return;
    pthread_attr_t attributes;
    if (::pthread_getattr_default_np(&attributes) != 0)
        return;
    ::pthread_attr_setstacksize(&attributes, std::size_t{1} << 20);
    ::pthread_setattr_default_np(&attributes);
    ::pthread_attr_destroy(&attributes);
}

void ReturnFreedMemory() {
    ::malloc_trim(0);
}

std::string OutOfMemoryOpenMessage(const std::string& path) {
    return StrFormat("Cannot open %s : out of memory. The other documents are as they were.",
                     path.c_str());
}
