#pragma once

#include <cstdint>

class TrackSection;
class WallSection;

// One section as placed by the centre-line walk, metres and radians.
struct SectionGeometry {
    int index = 0;
    TrackSection* section = nullptr;
    double x0 = 0, y0 = 0; // P0
    double x1 = 0, y1 = 0; // P1
    double a0 = 0;         // heading at P0
    double a1 = 0;         // heading at P1
    double chordHeading = 0;
    double lengthMetres = 0;
    double curvatureDegrees = 0; // 0 for a section drawn straight
    bool curved = false;         // a curved section of nonzero Curvature
    double radius = 0;           // negative for a right turn; 0 when straight
    double centreX = 0, centreY = 0;
    // The left normals at P0 and P1 (each section's P0 normal is the one before's P1 normal).
    double n0x = 0, n0y = 0, n1x = 0, n1y = 0;
};

// The outer edge of one wall strip: W0 at the section's start, W1 at its end.
struct WallEdge {
    int k = 0; // position of the wall within its section
    const WallSection* wall = nullptr;
    double from = 0, to = 0; // lateral offsets, metres, positive to the left
    double w0x = 0, w0y = 0;
    double w1x = 0, w1y = 0;
};

struct AltitudeHeights {
    double start = 0;
    double end = 0;
};

// Left normal of a heading, with the rounded quarter turn.
void LeftNormal(double heading, double& nx, double& ny);
