#pragma once

#include <vector>

class CTrk;

// A point of the track's centre line as the track's own geometry places it, metres.
struct CentrePoint {
    double x = 0, y = 0;
    double heading = 0; // radians, direction of travel
    double along = 0;   // metres from the start
};

// Points every `step` metres (at least one per section, and every section's start), from the
// start point (0, 0), closing with the lap's end.
std::vector<CentrePoint> SampleCentreLine(CTrk& trk, double step);
