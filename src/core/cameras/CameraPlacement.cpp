/*
 * Places a camera's marker by finding the section at its distance, moving from the section's start
 * along a line or an arc to P, and then stepping sideways to Q.
 */
#include "cameras/CameraPlacement.h"

#include "track/TrackUnits.h"
#include "track/Trk.h"

#include <cmath>

std::optional<CameraMarker> PlaceCamera(CTrk& trk, const CameraRecord& camera) {
    const double d = camera.Float(1);
    TrackSection* s = trk.SectionAtDistance(d);
    if (!s)
        return std::nullopt;
    const double f = d - Metres(static_cast<double>(trk.DistanceToSection(*s)));
    const double a0 = s->m_StartHeading;
    CameraMarker m;
    m.px = s->m_StartX;
    m.py = s->m_StartY;
    if (f > 0) {
        const double turn = TrackRadians(CurvatureDegrees(s->m_Curvature));
        // A turn of 1.5 radians over 150 m gives R = 100 m, so f = 50 turns the heading by 0.5.
        // The circle's centre is the start plus R * n0, and P is that centre minus R * n1; a
        // negative turn makes R negative and bends the other way.
        if (s->IsCurved() && turn != 0) {
            // Along the section's circle: f metres of arc turn the heading by f / R.
            const double radius = Metres(s->m_Length) / turn;
            const double theta = f / radius;
            double n0x, n0y, n1x, n1y;
            LeftNormal(a0, n0x, n0y);
            LeftNormal(a0 + theta, n1x, n1y);
            m.px += std::trunc(radius * (n0x - n1x));
            m.py += std::trunc(radius * (n0y - n1y));
        } else {
            m.px += f * std::cos(a0);
            m.py += f * std::sin(a0);
        }
    }
    double nx, ny;
    LeftNormal(a0, nx, ny);
    m.qx = m.px + camera.Float(2) * nx;
    m.qy = m.py + camera.Float(2) * ny;
    return m;
}
