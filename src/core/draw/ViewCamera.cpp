/*
 * Keeps an orbit camera: the scene turns about a pivot and is then moved by the pan and pushed
 * back by the distance. Mouse drags change the rotations or the pan by the difference from the
 * last mouse position. Wheel and SetPivot change pan and distance together, so that a chosen part
 * of the picture stays put. ViewTransform gives the result as a matrix and ApplyView as device
 * calls, and the two must keep the same steps in the same order.
 */
#include "draw/ViewCamera.h"

#include "draw/Device3D.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kMinDistance = 1.0;
constexpr double kMaxDistance = ViewCamera::kFar / 2;
// A wheel notch zooms by this factor.
constexpr double kWheelStep = 0.85;

// Half the view's height at distance 1: tan 22.5° is about 0.414, so at distance 50 the view is
// about 41.4 units high.
double HalfFieldTangent() {
    return std::tan(ViewCamera::kFieldOfView / 2 * kPi / 180);
}

// The rotation part of the view, applied to a vector.
std::array<double, 3> Rotate(const ViewCamera& c, const double v[3]) {
    // Same rotation order as ViewTransform; SetPivot's correction holds only while they agree.
    Mat4 r = RotationMatrix(c.m_RotX, 1, 0, 0);
    r = Multiply(r, RotationMatrix(c.m_RotY, 0, 1, 0));
    r = Multiply(r, RotationMatrix(c.m_RotZ, 0, 0, 1));
    return TransformPoint(r, v[0], v[1], v[2]);
}
} // namespace

void ViewCamera::LeftButtonDown(int x, int y, bool shiftOrCtrl) {
    m_LeftDown = 1;
    m_LastX = x;
    m_LastY = y;
    m_AltAxis = shiftOrCtrl ? 1 : 0;
}

bool ViewCamera::MouseMove(int x, int y) {
    if (!m_LeftDown && !m_PanDrag)
        return false;
    // Last minus current, so a move to the right is negative and the subtractions below turn it
    // positive: 10 pixels right at 1 degree each add 10 to m_RotY.
    int dx = m_LastX - x;
    int dy = m_LastY - y;
    m_LastX = x;
    m_LastY = y;
    // Tested first, so a pan takes precedence when both drags are marked as active.
    if (m_PanDrag) {
        // One pixel at the pivot's depth, in eye units.
        double unit = 2 * m_Distance * HalfFieldTangent() / std::max(m_Height, 1);
        m_PanX -= dx * unit;
        // The sign is opposite to X because window Y grows downwards and eye Y upwards.
        m_PanY += dy * unit;
        return true;
    }
    const double step = DegreesPerPixel();
    m_RotX -= dy * step;
    if (m_AltAxis)
        m_RotZ -= dx * step;
    else
        m_RotY -= dx * step;
    return true;
}

void ViewCamera::LeftButtonUp() {
    m_LeftDown = 0;
    m_AltAxis = 0;
    m_PanDrag = 0;
}

void ViewCamera::StartPan(int x, int y) {
    m_PanDrag = 1;
    m_LastX = x;
    m_LastY = y;
}

double ViewCamera::DegreesPerPixel() const {
    if (!m_Navigation)
        return 1.0;
    int side = std::min(m_Width, m_Height);
    // A 1024 by 768 view gives 180 / 768, about 0.23 degrees; a view without size falls back to 1.
    return side > 0 ? 180.0 / side : 1.0;
}

void ViewCamera::Wheel(int x, int y, double notches) {
    const double before = m_Distance;
    // One notch takes 50 to 42.5. The upper limit grows to the present distance, so a camera
    // already beyond kMaxDistance is not pulled in by a turn of the wheel.
    const double after = std::clamp(before * std::pow(kWheelStep, notches), kMinDistance,
                                    std::max(kMaxDistance, before));
    // Eye units per pixel at the pivot's depth, before the zoom.
    const double unit = 2 * before * HalfFieldTangent() / std::max(m_Height, 1);
    const double f = after / before;
    // A pixel o from the centre shows eye position o * unit before the zoom and o * unit * f after
    // it, so the pan must take up the difference. At distance 50, height 768 and one notch, 100
    // pixels right of the centre shifts the pan by about -0.81.
    m_PanX += (x - m_Width / 2.0) * unit * (f - 1);
    m_PanY -= (y - m_Height / 2.0) * unit * (f - 1);
    m_Distance = after;
}

void ViewCamera::SetPivot(const double pivot[3]) {
    // eye = T + R (p - pivot): moving the pivot by d moves T by R d.
    const double d[3] = {pivot[0] - m_Pivot[0], pivot[1] - m_Pivot[1], pivot[2] - m_Pivot[2]};
    auto r = Rotate(*this, d);
    m_PanX += r[0];
    m_PanY += r[1];
    // Subtracted because the translation's Z is minus the distance.
    m_Distance -= r[2];
    for (int i = 0; i < 3; ++i)
        m_Pivot[i] = pivot[i];
}

void ViewCamera::Frame(const double centre[3], double radius) {
    for (int i = 0; i < 3; ++i)
        m_Pivot[i] = centre[i];
    m_PanX = m_PanY = 0;
    const double vertical = HalfFieldTangent();
    // A width of 0 would give an aspect of 0, and so a division by zero below.
    const double horizontal = vertical * (m_Height > 0 && m_Width > 0 ? Aspect() : 1.0);
    const double half = std::atan(std::min(vertical, horizontal));
    const double r = radius > 0 ? radius : 1.0;
    // The distance at which the view's narrower half angle touches the sphere, plus 5 percent:
    // radius 10 in a landscape view gives about 27.4. The tangent in place of the sine would cut
    // off the sphere's rim.
    m_Distance = std::clamp(r / std::sin(half) * 1.05, kMinDistance, kMaxDistance);
}

std::array<double, 3> ViewCamera::EyePosition(const double scene[3]) const {
    return TransformPoint(ViewTransform(), scene[0], scene[1], scene[2]);
}

void ViewCamera::MiddleButtonDown(int x, int y) {
    m_MiddleLastX = x;
    m_MiddleLastY = y;
    m_MiddleDown = 1;
    m_MiddleUsed = 1;
}

void ViewCamera::ZoomIn() {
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
    return m_Height == 0 ? static_cast<double>(m_Width)
                         : static_cast<double>(m_Width) / static_cast<double>(m_Height);
}

Mat4 ViewCamera::Projection() const {
    return PerspectiveMatrix(kFieldOfView, Aspect(), kNear, kFar);
}

Mat4 ViewCamera::ViewTransform() const {
    // The last matrix multiplied in acts on a point first: minus pivot, then Z, Y and X rotations,
    // then this translation.
    Mat4 m = TranslationMatrix(m_PanX, m_PanY, -m_Distance);
    m = Multiply(m, RotationMatrix(m_RotX, 1, 0, 0));
    m = Multiply(m, RotationMatrix(m_RotY, 0, 1, 0));
    m = Multiply(m, RotationMatrix(m_RotZ, 0, 0, 1));
    if (m_Pivot[0] != 0 || m_Pivot[1] != 0 || m_Pivot[2] != 0)
        m = Multiply(m, TranslationMatrix(-m_Pivot[0], -m_Pivot[1], -m_Pivot[2]));
    return m;
}

// Changes the device's current matrix without pushing it, so a caller that needs the old one must
// save it.
void ViewCamera::ApplyView(IDevice3D& device) const {
    device.Translate(m_PanX, m_PanY, -m_Distance);
    device.Rotate(static_cast<float>(m_RotX), 1, 0, 0);
    device.Rotate(static_cast<float>(m_RotY), 0, 1, 0);
    device.Rotate(static_cast<float>(m_RotZ), 0, 0, 1);
    if (m_Pivot[0] != 0 || m_Pivot[1] != 0 || m_Pivot[2] != 0)
        device.Translate(-m_Pivot[0], -m_Pivot[1], -m_Pivot[2]);
}
