#pragma once
// Points put into a model in memory, as a test sets one up.

#include "model3do/C3do.h"
#include "model3do/Tables.h"

// Appends a point at (x, y, z) to the file's table; the file owns it.
inline Point3D* AddPointTo(C3do& file, double x, double y, double z) {
    auto* p = new Point3D(&file, 0);
    p->m_X = x;
    p->m_Y = y;
    p->m_Z = z;
    file.AddPoint(p);
    return p;
}
