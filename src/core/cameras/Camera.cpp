#include "cameras/Camera.h"

#include "cameras/Cam.h"

namespace {
CameraEditor& Editor() {
    static CameraEditor editor;
    return editor;
}
} // namespace

void SetCameraEditor(CameraEditor editor) {
    Editor() = std::move(editor);
}

void CCamera::Explore() {
    if (!Editor() || !m_Record)
        return;
    CameraRecord copy = *m_Record;
    if (!Editor()(copy, m_Cam && m_Cam->m_CarCameras))
        return;
    // The name is not the editor's to change.
    copy.m_Name = m_Record->m_Name;
    *m_Record = copy;
    if (m_Cam)
        m_Cam->m_Modified = 1;
}
