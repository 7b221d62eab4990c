/*
 * Turns a fixed plan of straights and curves into a closed circuit, varied by a seed. A
 * candidate's turns are scaled to one full revolution first, which fixes its headings, and then
 * its straights are adjusted until the end meets the start; the order matters, because the closing
 * step relies on headings that no longer change. Candidates with too short a straight, or with
 * distant parts of the road too near each other, are dropped and another is drawn, up to 64 times,
 * before the unvaried plan is used.
 */
#include "demo/Circuit.h"

#include "demo/Random.h"
#include "track/TrackUnits.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
struct PlanPiece {
    bool curved;
    double a; // straight: length; curve: turn in degrees
    double b; // curve: radius
};

// The demo's plan: a long start and finish straight, a fast left kink, a chicane on the back
// straight, a slow left-hander and a sweeping final bend. Its turns make one revolution.
const PlanPiece kPlan[] = {
    {false, 600, 0}, {true, 90, 45},  {false, 150, 0},  {true, -30, 150}, {false, 200, 0},
    {true, 120, 55}, {false, 140, 0}, {true, -30, 50},  {true, 30, 50},   {false, 140, 0},
    {true, 45, 80},  {false, 150, 0}, {true, -45, 100}, {false, 200, 0},  {true, 90, 60},
    {false, 150, 0}, {true, 60, 70},  {false, 120, 0},  {true, 30, 200},  {false, 100, 0},
};

// Checked after closing, in metres. The plan's shortest straight is 100 m and varies down to 85 m,
// so closing may take another 25 m from it before the candidate is rejected.
constexpr double kMinStraight = 60;
constexpr double kMinClearance = 40;

CircuitDesign FromPlan(DemoRandom* random) {
    CircuitDesign d;
    for (const PlanPiece& p : kPlan) {
        CircuitSegment s;
        s.curved = p.curved;
        if (p.curved) {
            // A curve draws its turn before its radius. Changing the order or number of draws
            // changes the circuit that a seed gives.
            s.turnDegrees = p.a * (random ? random->Range(0.9, 1.1) : 1.0);
            s.radius = p.b * (random ? random->Range(0.85, 1.15) : 1.0);
        } else {
            s.length = p.a * (random ? random->Range(0.85, 1.2) : 1.0);
        }
        d.segments.push_back(s);
    }
    // Exactly one revolution: the left-hand turns absorb what the variation added.
    double left = 0, right = 0;
    for (const CircuitSegment& s : d.segments)
        (s.turnDegrees > 0 ? left : right) += s.turnDegrees;
    // `right` is negative or zero. The plan itself has 465 degrees left and -105 right, so the
    // factor is (360 + 105) / 465 = 1. Arc lengths are computed after the scaling because they
    // depend on the final turn.
    const double factor = (360.0 - right) / left;
    for (CircuitSegment& s : d.segments) {
        if (s.turnDegrees > 0)
            s.turnDegrees *= factor;
        if (s.curved)
            s.length = TrackRadians(std::fabs(s.turnDegrees)) * s.radius;
    }
    return d;
}

// The heading (radians) at the start of every segment, and the end point.
std::vector<double> Walk(const CircuitDesign& d, double& x, double& y) {
    std::vector<double> headings;
    double heading = 0; // degrees
    x = y = 0;
    for (const CircuitSegment& s : d.segments) {
        const double a0 = TrackRadians(heading);
        headings.push_back(a0);
        if (s.curved) {
            const double half = TrackRadians(s.turnDegrees / 2);
            // An arc's end lies along its chord, at the start heading plus half the turn. A 90
            // degree left turn of radius 45 has a chord of 63.6 m at 45 degrees, which moves 45 m
            // forward and 45 m left.
            const double chord = 2 * s.radius * std::sin(std::fabs(half));
            x += chord * std::cos(a0 + half);
            y += chord * std::sin(a0 + half);
            heading += s.turnDegrees;
        } else {
            x += s.length * std::cos(a0);
            y += s.length * std::sin(a0);
        }
    }
    return headings;
}

// Closes the circuit by lengthening and shortening its straights, each in proportion to its
// length and to how much it points along the gap: the smallest change that does it.
bool Close(CircuitDesign& d) {
    // Changing a straight's length leaves all headings alone, so the system is linear and the
    // first pass already solves it; the further passes take up rounding error.
    for (int pass = 0; pass < 3; ++pass) {
        double ex, ey;
        std::vector<double> headings = Walk(d, ex, ey);
        double m00 = 0, m01 = 0, m11 = 0;
        for (std::size_t i = 0; i < d.segments.size(); ++i) {
            if (d.segments[i].curved)
                continue;
            const double w = d.segments[i].length, ux = std::cos(headings[i]),
                         uy = std::sin(headings[i]);
            m00 += w * ux * ux;
            m01 += w * ux * uy;
            m11 += w * uy * uy;
        }
        const double det = m00 * m11 - m01 * m01;
        // The straights all point along one line, so no change of their lengths can close a gap
        // across it.
        if (std::fabs(det) < 1e-9)
            return false;
        const double lx = (-ex * m11 + ey * m01) / det;
        const double ly = (-ey * m00 + ex * m01) / det;
        for (std::size_t i = 0; i < d.segments.size(); ++i) {
            CircuitSegment& s = d.segments[i];
            if (!s.curved)
                s.length += s.length * (std::cos(headings[i]) * lx + std::sin(headings[i]) * ly);
        }
    }
    return std::all_of(d.segments.begin(), d.segments.end(), [](const CircuitSegment& s) {
        return s.curved || s.length >= kMinStraight;
    });
}
} // namespace

double CircuitDesign::Length() const {
    double total = 0;
    for (const CircuitSegment& s : segments)
        total += s.length;
    return total;
}

void DesignEnd(const CircuitDesign& design, double& x, double& y) {
    Walk(design, x, y);
}

double DesignClearance(const CircuitDesign& design, double apart, double step) {
    struct Sample {
        double s, x, y;
    };
    std::vector<Sample> samples;
    double heading = 0, x = 0, y = 0, along = 0;
    for (const CircuitSegment& seg : design.segments) {
        const int n = std::max(1, static_cast<int>(std::ceil(seg.length / step)));
        const double piece = seg.length / n;
        const double turn = seg.curved ? seg.turnDegrees / n : 0.0;
        for (int i = 0; i < n; ++i) {
            samples.push_back({along, x, y});
            const double a = TrackRadians(heading + turn / 2);
            x += piece * std::cos(a);
            y += piece * std::sin(a);
            heading += turn;
            along += piece;
        }
    }
    const double total = along;
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < samples.size(); ++i)
        for (std::size_t j = i + 1; j < samples.size(); ++j) {
            const double gap = samples[j].s - samples[i].s;
            // Distance along the track is taken the shorter way round. On a 3000 m lap, samples at
            // 50 and 2980 m are 70 m apart, not 2930, and are skipped when `apart` is 100. If no
            // pair qualifies the result is infinity.
            if (std::min(gap, total - gap) < apart)
                continue;
            best = std::min(best,
                            std::hypot(samples[i].x - samples[j].x, samples[i].y - samples[j].y));
        }
    return best;
}

CircuitDesign DesignCircuit(std::uint64_t seed) {
    DemoRandom random(seed);
    for (int attempt = 0; attempt < 64; ++attempt) {
        // The generator carries on from one attempt to the next, so a rejected candidate is
        // followed by a different one, yet the seed alone decides the outcome.
        CircuitDesign d = FromPlan(&random);
        if (Close(d) && DesignClearance(d, 100, 10) >= kMinClearance)
            return d;
    }
    // The plan itself always qualifies.
    CircuitDesign d = FromPlan(nullptr);
    Close(d);
    return d;
}
