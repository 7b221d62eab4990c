#pragma once

#include <memory>

// The element of a table held as objects, pointers or owning pointers, so that one template
// walks any of the model's point tables.
template <class T> T& Deref(T& p) {
    return p;
}
template <class T> T& Deref(T* p) {
    return *p;
}
template <class T> T& Deref(const std::unique_ptr<T>& p) {
    return *p;
}
template <class T> T& Deref(std::unique_ptr<T>& p) {
    return *p;
}
