/*
 * Passes a point to its owner's edit host, if any.
 */
#include "model3do/C3do.h"

void Point3D::Explore() {
    if (m_Owner && m_Owner->m_EditHost)
        m_Owner->m_EditHost->ExploreRecord(*this);
}
