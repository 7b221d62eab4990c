/*
 * Turns mouse input into rotation angles and a viewing distance, and builds the projection and
 * view from them. ViewTransform returns the view as a matrix and ApplyView sends the same steps to
 * a device; keep their order identical, or picking will not match what is drawn.
 */
#include "draw/ViewCamera.h"

#include "draw/Device3D.h"

void ViewCamera::LeftButtonDown(int x, int y, bool shiftOrCtrl) {
    m_LeftDown = 1;
    m_LastX = x;
    m_LastY = y;
    // Holds until LeftButtonUp, choosing Z over Y for sideways drags and the larger zoom step.
    m_AltAxis = shiftOrCtrl ? 1 : 0;
}

bool ViewCamera::MouseMove(int x, int y) {
    if (!m_LeftDown)
        return false;
    // Last minus current, then subtracted: moving 10 pixels right gives dx = -10 and adds 10 to
    // the angle.
    int dx = m_LastX - x;
    int dy = m_LastY - y;
    m_LastX = x;
    m_LastY = y;
    m_RotX -= dy;
    if (m_AltAxis)
        m_RotZ -= dx;
    else
        m_RotY -= dx;
    return true;
}

void ViewCamera::LeftButtonUp() {
    m_LeftDown = 0;
    m_AltAxis = 0;
}

// Sets the start position from which points3d::DragPoint measures its first move.
void ViewCamera::MiddleButtonDown(int x, int y) {
    m_MiddleLastX = x;
    m_MiddleLastY = y;
    m_MiddleDown = 1;
    m_MiddleUsed = 1;
}

void ViewCamera::ZoomIn() {
    // Six steps of 0.8 shrink the distance to about 0.26 of its value, against 0.95 normally.
    if (m_AltAxis)
        for (int i = 0; i < 6; ++i)
            m_Distance *= 0.8;
    else
        m_Distance *= 0.95;
}

void ViewCamera::ZoomOut() {
    if (m_AltAxis)
        for (int i = 0; i < 6; ++i)
            m_Distance *= 1.2;
    else
        m_Distance *= 1.05;
}

double ViewCamera::Aspect() const {
    // A height of zero would divide by zero, so the width alone serves as the ratio.
    return m_Height == 0 ? static_cast<double>(m_Width)
                         : static_cast<double>(m_Width) / static_cast<double>(m_Height);
}

Mat4 ViewCamera::Projection() const {
    return PerspectiveMatrix(kFieldOfView, Aspect(), kNear, kFar);
}

Mat4 ViewCamera::ViewTransform() const {
    Mat4 m = TranslationMatrix(0, 0, -m_Distance);
    m = Multiply(m, RotationMatrix(m_RotX, 1, 0, 0));
    m = Multiply(m, RotationMatrix(m_RotY, 0, 1, 0));
    return Multiply(m, RotationMatrix(m_RotZ, 0, 0, 1));
}

void ViewCamera::ApplyView(IDevice3D& device) const {
    device.Translate(0, 0, -m_Distance);
    device.Rotate(static_cast<float>(m_RotX), 1, 0, 0);
    device.Rotate(static_cast<float>(m_RotY), 0, 1, 0);
    device.Rotate(static_cast<float>(m_RotZ), 0, 0, 1);
}
