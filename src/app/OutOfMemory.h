#pragma once

#include "foundations/Host.h"

#include <memory>
#include <new>
#include <string>

// Memory held back while the editor runs. Qt's own code cannot survive an allocation that
// fails inside it, so the editor's code checks before it hands Qt more to hold (ThrowIfShort:
// each tree item, the end of an open): when little is left, or an allocation of ours failed
// (the new-handler), the reserve is given back and the check throws where that is safe. The
// message that says so then has room to be shown. One reserve per process: the frame's.
class MemoryReserve {
public:
    MemoryReserve();
    ~MemoryReserve();
    MemoryReserve(const MemoryReserve&) = delete;
    MemoryReserve& operator=(const MemoryReserve&) = delete;

    void Release() { m_Bytes.reset(); }
    // After the message: taken again when the memory is there, and memory no longer short.
    void Refill();
    // Throws std::bad_alloc once memory ran short, until the reserve is refilled.
    static void ThrowIfShort();
    static bool IsShort();
    // Whether memory is short now (asked of the system).
    static bool CheckNow();

private:
    static void OnAllocationFailure();
    std::unique_ptr<char[]> m_Bytes;
    bool m_Short = false;
    std::new_handler m_Previous = nullptr;
};

// While one open runs: the core's own out-of-memory message (a read that ran out and went on
// with part of the file) is held back and noted, so that the open is abandoned with one
// message. Other messages and every question pass to the host's.
class OpenMemoryWatch : public IMessages {
public:
    OpenMemoryWatch();
    void MessageBox(const std::string& text) override;
    bool AskYesNo(const std::string& text, Question kind) override;
    void OutOfMemory() override { m_RanOut = true; }
    bool RanOut() const { return m_RanOut || MemoryReserve::CheckNow(); }

private:
    IMessages* m_Next;
    bool m_RanOut = false;
    ScopedHost m_Scope;
};

// Under an address-space limit, threads made from now on get stacks of 1 MiB instead of the
// usual 8, so that threads can still be had when memory is short (the painter's are all made
// at start: PainterThreads.h).
void SmallThreadStacksUnderMemoryLimit();

// Gives the memory an abandoned open freed back to the system, so that threads and the
// message have room.
void ReturnFreedMemory();

// The one message of an open abandoned for lack of memory.
std::string OutOfMemoryOpenMessage(const std::string& path);
