#pragma once
// Points and nodes put into a model in memory, as a test sets one up.

#include "model3do/C3do.h"
#include "model3do/Node.h"
#include "model3do/Tables.h"

#include <cstdint>

// Appends a point at (x, y, z) to the file's table; the file owns it.
inline Point3D* AddPointTo(C3do& file, double x, double y, double z) {
    auto* p = new Point3D(&file, 0);
    p->m_X = x;
    p->m_Y = y;
    p->m_Z = z;
    file.AddPoint(p);
    return p;
}

// Makes a node of type T in the file's repository at `position`, the last child of `parent`
// (none: a root); the file owns it.
template <class T, class... A>
T* AddNodeTo(C3do& file, Node* parent, std::int32_t position, A... args) {
    auto* n = new T(0, parent, args...);
    n->SetFile(&file);
    file.m_Repository.Add(n, position);
    if (parent)
        parent->m_Children.push_back(n);
    return n;
}
