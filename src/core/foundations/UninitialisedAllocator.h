#pragma once

#include <memory>
#include <new>
#include <utility>

// For a buffer that is filled right after it is sized (a file read into it): resizing leaves
// the new elements as they come, instead of zeroing a large buffer that is overwritten next.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    using std::allocator<T>::allocator;
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
