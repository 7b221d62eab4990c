#pragma once

#include <cstdint>
#include <vector>

// One piece of the circuit's design: a straight, or a curve of constant radius.
struct CircuitSegment {
    bool curved = false;
    double length = 0;      // metres along the centre line
    double turnDegrees = 0; // curves only: the total turn, positive to the left
    double radius = 0;      // curves only, metres
};

// A closed circuit, counter-clockwise, starting at the origin heading along +x: its turns add
// up to exactly one left-hand revolution and its end meets its start.
struct CircuitDesign {
    std::vector<CircuitSegment> segments;
    double Length() const;
};

// The circuit for a seed: the demo's plan with its straights, radii and turns varied by the
// seed, closed by adjusting the straights, and kept only when no two distant parts of the
// road come closer than its verges allow.
CircuitDesign DesignCircuit(std::uint64_t seed);

// Where the centre line ends after walking the design from the origin, with the track's own
// rounded angle constants (metres); (0, 0) for a closed circuit.
void DesignEnd(const CircuitDesign& design, double& x, double& y);

// The smallest distance between two points of the centre line at least `apart` metres from
// each other along the track, sampled every `step` metres.
double DesignClearance(const CircuitDesign& design, double apart, double step);
