#pragma once

#include "draw/Matrix.h"

class IDevice3D;

// The 3D view's camera and mouse state: distance, three rotations, the rotation drag, the
// middle-button point drag and the zoom buttons.
class ViewCamera {
public:
    static constexpr double kFieldOfView = 45.0;
    static constexpr double kNear = 0.3;
    static constexpr double kFar = 100000.0;

    double m_Distance = 50.0;
    double m_RotX = -70.0, m_RotY = 0.0, m_RotZ = 140.0;
    int m_LastX = 0, m_LastY = 0;
    int m_LeftDown = 0;
    int m_AltAxis = 0;
    int m_MiddleUsed = 0;
    int m_MiddleDown = 0;
    int m_MiddleLastX = 0, m_MiddleLastY = 0;
    int m_Width = 1024, m_Height = 768;

    void Resize(int width, int height) {
        m_Width = width;
        m_Height = height;
    }
    // Shift or Ctrl held turns horizontal motion about Z for the whole drag.
    void LeftButtonDown(int x, int y, bool shiftOrCtrl);
    // Returns true when the view must be redrawn.
    bool MouseMove(int x, int y);
    void LeftButtonUp();
    void MiddleButtonDown(int x, int y);
    void MiddleButtonUp() { m_MiddleDown = 0; }
    void ZoomIn();
    void ZoomOut();

    // Aspect of the projection: width / height, the width itself for a height of 0.
    double Aspect() const;
    Mat4 Projection() const;
    // The viewing transform: translate (0, 0, -distance), then the X, Y and Z rotations.
    Mat4 ViewTransform() const;
    void ApplyView(IDevice3D& device) const;
    Viewport GetViewport() const { return {0, 0, m_Width, m_Height}; }
};
