#include "cameras/Camera.h"

#include "cameras/Cam.h"

#include "foundations/Host.h"

void CCamera::Explore() {
    if (!m_Record)
        return;
    // In the editor the document runs the editor, so that the change can be undone.
    if (m_Cam && m_Cam->m_EditHost && m_Cam->m_EditHost->ExploreRecord(*this))
        return;
    CameraRecord copy = *m_Record;
    if (!Host().editors->EditCamera(copy, m_Cam && m_Cam->m_CarCameras))
        return;
    // The name is not the editor's to change.
    copy.m_Name = m_Record->m_Name;
    *m_Record = copy;
    if (m_Cam)
        m_Cam->m_Modified = 1;
}
