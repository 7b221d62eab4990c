#include "demo/AiLines.h"

#include "foundations/BinaryIO.h"
#include "track/TrackUnits.h"
#include "track/Trk.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kStep = 5.0;          // metres between records
constexpr double kLateralGrip = 30.0;  // m/s², cornering
constexpr double kBraking = 38.0;      // m/s²
constexpr double kTopSpeed = 88.0;     // m/s
constexpr double kPitSpeed = 80 / 3.6; // m/s
constexpr double kPitLane = 20.0;      // metres to the left of the centre line

// The track's turn as a function of distance, for curvature and look-ahead.
class TurnProfile {
public:
    explicit TurnProfile(const CTrk& trk) {
        double s = 0, t = 0;
        for (const TrackSection& sec : trk.m_Sections) {
            m_Start.push_back(s);
            m_Turned.push_back(t);
            m_Sections.push_back(&sec);
            s += Metres(sec.m_Length);
            if (sec.IsCurved())
                t += TrackRadians(CurvatureDegrees(sec.m_Curvature));
        }
        m_Lap = s;
        m_Total = t;
    }
    double Lap() const { return m_Lap; }
    std::size_t Index(double s) const {
        auto it = std::upper_bound(m_Start.begin(), m_Start.end(), s);
        return static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, it - m_Start.begin() - 1));
    }
    // Radians turned from the start to the distance; distances beyond the lap count whole
    // revolutions.
    double Turned(double s) const {
        const double laps = std::floor(s / m_Lap);
        const double in = s - laps * m_Lap;
        const std::size_t i = Index(in);
        const TrackSection& sec = *m_Sections[i];
        double t = m_Turned[i];
        if (sec.IsCurved() && sec.m_Length > 0)
            t += TrackRadians(CurvatureDegrees(sec.m_Curvature)) * (in - m_Start[i]) /
                 Metres(sec.m_Length);
        return laps * m_Total + t;
    }
    // The mean curvature over `reach` metres either side, per metre, positive to the left.
    double Curvature(double s, double reach) const {
        return (Turned(s + reach) - Turned(s - reach)) / (2 * reach);
    }
    const TrackSection& SectionAt(double s) const { return *m_Sections[Index(s)]; }
    double StartOf(double s) const { return m_Start[Index(s)]; }

private:
    std::vector<double> m_Start, m_Turned;
    std::vector<const TrackSection*> m_Sections;
    double m_Lap = 1, m_Total = 0;
};

double Clamp1(double v) {
    return std::max(-1.0, std::min(1.0, v));
}

// Gradient of the centre line's altitude record at a distance.
double Gradient(const CTrk& trk, const TurnProfile& turns, double s) {
    const TrackSection& sec = turns.SectionAt(s);
    const std::size_t k = static_cast<std::size_t>(sec.m_AltitudeIndex) + 4;
    if (k >= trk.m_Altitudes.size() || sec.m_Length <= 0)
        return 0;
    const AltitudeSection& a = trk.m_Altitudes[k];
    const double t = std::min(1.0, (s - turns.StartOf(s)) / Metres(sec.m_Length));
    return (3.0 * a.m_Delta1 * t * t + 2.0 * a.m_Delta2 * t + a.m_Delta3) / sec.m_Length;
}

// Speeds (m/s) that the grip allows, then limited by braking ahead and acceleration behind,
// twice round so that the lap joins up.
std::vector<double> SpeedProfile(const std::vector<double>& cornering, double step) {
    const std::size_t n = cornering.size();
    std::vector<double> v = cornering;
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 1; i <= n; ++i) {
            const double prev = v[(i - 1) % n];
            const double accel = 2.0 + 11.0 * (1 - prev / kTopSpeed);
            v[i % n] = std::min(v[i % n], std::sqrt(prev * prev + 2 * accel * step));
        }
        for (std::size_t i = n; i-- > 0;) {
            const double next = v[(i + 1) % n];
            v[i] = std::min(v[i], std::sqrt(next * next + 2 * kBraking * step));
        }
    }
    return v;
}

LpRecord Record(double speed, double curvature, double position, double gradient, int pedal) {
    LpRecord r;
    r.value1 = static_cast<float>(speed * 3.6 / 100);
    r.value2 = static_cast<float>(curvature * 10);
    r.value3 = static_cast<float>(position);
    r.value4 = static_cast<float>(gradient);
    r.value5 = pedal;
    return r;
}
} // namespace

void WriteLp(std::ostream& out, const std::vector<LpRecord>& records) {
    WriteUInt16(out, 2);
    WriteUInt16(out, 1);
    WriteInt32(out, static_cast<std::int32_t>(records.size()));
    for (const LpRecord& r : records) {
        WriteFloat(out, r.value1);
        WriteFloat(out, r.value2);
        WriteFloat(out, r.value3);
        WriteFloat(out, r.value4);
        WriteInt32(out, r.value5);
    }
}

std::vector<DemoLine> BuildDemoLines(const CTrk& trk, double pitLength) {
    const TurnProfile turns(trk);
    const double lap = turns.Lap();
    const std::size_t n =
        std::max<std::size_t>(16, static_cast<std::size_t>(std::lround(lap / kStep)));
    const double step = lap / static_cast<double>(n);

    // The racing line: out wide before a bend, at the inside in it, out wide after it.
    std::vector<double> position(n), curvature(n), gradient(n), grip(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) * step;
        const double here = Clamp1(turns.Curvature(s, 40) * 45);
        const double ahead = Clamp1(turns.Curvature(s + 70, 40) * 45);
        const double behind = Clamp1(turns.Curvature(s - 70, 40) * 45);
        const double free = 1 - std::fabs(here);
        position[i] = std::max(-4.5, std::min(4.5, 4.0 * here - 3.0 * free * (ahead + behind)));
        curvature[i] = turns.Curvature(s, 30) * 0.8;
        gradient[i] = Gradient(trk, turns, s);
        grip[i] =
            std::min(kTopSpeed, std::sqrt(kLateralGrip / std::max(std::fabs(curvature[i]), 1e-6)));
    }

    struct Variant {
        const char* name;
        double speed, positionScale, positionShift;
    };
    const Variant variants[] = {
        {"race.lp", 1.0, 1.0, 0},     {"minrace.lp", 0.93, 0.6, 0},  {"maxrace.lp", 1.03, 1.1, 0},
        {"pass1.lp", 0.97, 0.8, 2.5}, {"pass2.lp", 0.97, 0.8, -2.5},
    };
    std::vector<DemoLine> lines;
    for (const Variant& variant : variants) {
        std::vector<double> limit(n);
        for (std::size_t i = 0; i < n; ++i)
            limit[i] = std::min(kTopSpeed * variant.speed, grip[i] * variant.speed);
        const std::vector<double> v = SpeedProfile(limit, step);
        DemoLine line{variant.name, {}};
        for (std::size_t i = 0; i < n; ++i) {
            const double dv = v[(i + 1) % n] - v[i];
            const int pedal = dv > 0.05 ? 1 : dv < -0.05 ? -1 : 0;
            const double p = std::max(
                -4.5, std::min(4.5, position[i] * variant.positionScale + variant.positionShift));
            line.records.push_back(Record(v[i], curvature[i], p, gradient[i], pedal));
        }
        lines.push_back(std::move(line));
    }

    // The pit line leaves the track before the line, runs down the pit lane at the limit and
    // rejoins after it.
    std::vector<double> limit(n), pit(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) * step;
        const double before = lap - s; // distance still to go to the line
        double w = 0;
        if (s <= pitLength)
            w = 1;
        else if (s < pitLength + 80)
            w = 1 - (s - pitLength) / 80;
        else if (before < 80)
            w = 1 - before / 80;
        pit[i] = w * kPitLane + (1 - w) * position[i];
        limit[i] = w >= 1 ? kPitSpeed : std::min(kTopSpeed * 0.9, grip[i] * 0.9);
    }
    const std::vector<double> v = SpeedProfile(limit, step);
    DemoLine line{"pit.lp", {}};
    for (std::size_t i = 0; i < n; ++i) {
        const double dv = v[(i + 1) % n] - v[i];
        const int pedal = dv > 0.05 ? 1 : dv < -0.05 ? -1 : 0;
        line.records.push_back(Record(v[i], curvature[i], pit[i], gradient[i], pedal));
    }
    lines.push_back(std::move(line));
    // The track loads race, minrace, maxrace, pass1, pass2, pit.
    return lines;
}
