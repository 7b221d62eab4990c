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

    // The editor's navigation, off until a view turns it on: then an orbit drag turns by the
    // view's size rather than a degree a pixel, and a drag started by StartPan moves the view.
    bool m_Navigation = false;
    // Moves the scene across the screen, in eye units, after the distance.
    double m_PanX = 0, m_PanY = 0;
    // The point the rotations turn about, in the scene's frame (the file's frame scaled and
    // centred); the scene's centre until the view orbits about something else.
    double m_Pivot[3] = {0, 0, 0};
    int m_PanDrag = 0;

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

    // Navigation. A pan drag moves what was under the mouse with it (at the pivot's depth).
    void StartPan(int x, int y);
    // Wheel notches at (x, y), positive away from the user: zooms in, keeping what is under
    // the mouse (at the pivot's depth) in place.
    void Wheel(int x, int y, double notches);
    // Degrees of turn per pixel of a drag: 1 without navigation, else half a turn across the
    // smaller side of the view.
    double DegreesPerPixel() const;
    // Turns about `pivot` (scene frame) from now on, without moving the picture.
    void SetPivot(const double pivot[3]);
    // Looks at the sphere (scene frame) so that it fills the view, keeping the rotations.
    void Frame(const double centre[3], double radius);
    // The picture's eye position of a scene point (before the projection).
    std::array<double, 3> EyePosition(const double scene[3]) const;

    // Aspect of the projection: width / height, the width itself for a height of 0.
    double Aspect() const;
    Mat4 Projection() const;
    // The viewing transform: translate (pan x, pan y, -distance), then the X, Y and Z
    // rotations, then minus the pivot.
    Mat4 ViewTransform() const;
    void ApplyView(IDevice3D& device) const;
    Viewport GetViewport() const { return {0, 0, m_Width, m_Height}; }
};
