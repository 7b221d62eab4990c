/*
 * Walks the track section by section and lists points on its centre line, each with a heading and
 * a running distance. A section gives its start and inner points but not its end, which the next
 * one supplies, so the lap's end is added afterwards.
 */
#include "demo/CentreLine.h"

#include "track/Trk.h"

#include <cmath>

std::vector<CentrePoint> SampleCentreLine(CTrk& trk, double step) {
    std::vector<CentrePoint> points;
    double along = 0;
    CentrePoint last;
    trk.ComputeCentreLine(0, 0, [&](const SectionGeometry& g) {
        // A 60 m section at step 25 gives ceil(2.4) = 3 points, at 0, 20 and 40 m.
        const int n = std::max(1, static_cast<int>(std::ceil(g.lengthMetres / step)));
        for (int i = 0; i < n; ++i) {
            const double f = g.lengthMetres * i / n;
            CentrePoint p;
            p.along = along + f;
            if (g.curved) {
                // On the section's circle: the centre less the radius along the left normal.
                const double a = g.a0 + f / g.radius;
                double nx, ny;
                LeftNormal(a, nx, ny);
                p.x = g.centreX - g.radius * nx;
                p.y = g.centreY - g.radius * ny;
                p.heading = a;
            } else {
                p.x = g.x0 + f * std::cos(g.a0);
                p.y = g.y0 + f * std::sin(g.a0);
                p.heading = g.a0;
            }
            points.push_back(p);
        }
        along += g.lengthMetres;
        last = {g.x1, g.y1, g.a1, along};
    });
    if (!points.empty())
        points.push_back(last);
    return points;
}
