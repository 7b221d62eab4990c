#include "cameras/Camera.h"

#include "cameras/Cam.h"

#include "foundations/Log.h"

void CCamera::Explore() {
    if (!m_Record)
        return;
    // The document runs the editor, so that the change is an edit it announces and can undo.
    // A camera outside any document has nowhere to keep a change: it is left as it is.
    if (m_Cam && m_Cam->m_EditHost && m_Cam->m_EditHost->ExploreRecord(*this))
        return;
    LogErr() << "Cannot edit " << m_Record->m_Name << ": it belongs to no open document"
             << std::endl;
}
