#pragma once

#include "ailines/Lp.h"

#include <ostream>
#include <string>
#include <vector>

class CTrk;

// One AI line file: the version words, the record count and the 20-byte records.
void WriteLp(std::ostream& out, const std::vector<LpRecord>& records);

// The six lines of the track, by file name, in the order the track loads them. Every record is
// one step of about five metres along the track and holds, for a car on that line: value 1 the
// speed in hundreds of km/h, value 2 the line's curvature (per metre) times ten, value 3 its
// lateral position in metres (positive to the left), value 4 the road's gradient and value 5
// the pedal (1 accelerating, 0 holding, -1 braking). The pit line runs down the pit lane on
// the start and finish straight, `pitLength` metres long, at the pit speed limit.
struct DemoLine {
    std::string fileName;
    std::vector<LpRecord> records;
};
std::vector<DemoLine> BuildDemoLines(const CTrk& trk, double pitLength);
