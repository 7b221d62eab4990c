#include "demo/DemoCameras.h"

#include "cameras/Cam.h"
#include "demo/DemoTrk.h"
#include "demo/Random.h"
#include "track/TrackUnits.h"
#include "track/Trk.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
constexpr int kTv1PerScale = 8;
constexpr int kTv2PerScale = 5;

// Where each section starts along the track and how far the track has turned before it, so
// that the turn around a distance is two searches, however many sections there are.
struct TurnProfile {
    std::vector<double> start;  // metres, one more than the sections: the lap's end
    std::vector<double> turned; // degrees before each section, and the lap's total

    explicit TurnProfile(const CTrk& trk) {
        double s = 0, t = 0;
        for (const TrackSection& sec : trk.m_Sections) {
            start.push_back(s);
            turned.push_back(t);
            s += Metres(sec.m_Length);
            if (sec.IsCurved())
                t += CurvatureDegrees(sec.m_Curvature);
        }
        start.push_back(s);
        turned.push_back(t);
    }
    // The section that holds the distance (the last one past the end).
    std::size_t Index(double x) const {
        auto it = std::upper_bound(start.begin(), start.end() - 1, x);
        return static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, it - start.begin() - 1));
    }
    // The turn of the sections that reach into [d - reach, d + reach].
    double Around(double d, double reach) const {
        const std::size_t lo = Index(d - reach);
        const std::size_t hi = std::min(Index(d + reach) + 1, turned.size() - 1);
        return turned[hi] - turned[lo];
    }
};

// A lateral offset beyond the barrier on the outside of the nearest bend.
float OutsideOffset(const CTrk& trk, const TurnProfile& turns, double d, double beyond,
                    bool fallbackLeft) {
    const TrackSection& s = trk.m_Sections[turns.Index(d)];
    const std::size_t first = static_cast<std::size_t>(s.m_WallIndexStart);
    const double left = Metres(trk.m_Walls[first].m_To);
    const double right = Metres(trk.m_Walls[first + 5].m_To);
    const double turn = turns.Around(d, 150);
    const bool onLeft = turn < -1 ? true : turn > 1 ? false : fallbackLeft;
    return static_cast<float>(onLeft ? left + beyond : right - beyond);
}

CameraRecord MakeCamera(float distance, float lateral, float height, float changeOver,
                        std::int32_t fixed, float zoom, float type, std::int32_t number) {
    CameraRecord r;
    r.Float(1) = distance;
    r.Float(2) = lateral;
    r.Float(3) = height;
    r.Float(4) = changeOver;
    r.Int(5) = fixed;
    r.Float(6) = zoom;        // initial zoom
    r.Float(7) = zoom * 1.6f; // zoom in for the first half
    r.Float(8) = zoom * 0.8f; // and the second
    r.Float(9) = 0;           // focus orientation
    r.Float(10) = -4.0f;      // tilt down towards the road
    r.Float(11) = 0;
    r.Float(12) = type;
    r.Int(13) = number;
    r.Int(14) = 0;
    return r;
}
} // namespace

std::unique_ptr<CCam> BuildDemoCameras(CTrk& trk, int scale, std::uint64_t seed) {
    auto cam = std::make_unique<CCam>();
    cam->m_Name = "demo.cam";
    std::memcpy(cam->m_Header.data(), "MACT", 4); // then a zero byte and seven more
    cam->m_Header[8] = 1;
    cam->m_Variant = CCam::Variant::Television;
    trk.ComputeCentreLine(0, 0);

    const TurnProfile turns(trk);
    DemoRandom random = DemoRandom(seed).Fork(11);
    const double lap = Metres(trk.m_TrackLength);
    const int tv1 = kTv1PerScale * std::max(1, scale);
    const int tv2 = kTv2PerScale * std::max(1, scale);
    for (int i = 0; i < tv1; ++i) {
        const double d = (i + 0.15) * lap / tv1;
        const double next = std::min(lap, (i + 1.15) * lap / tv1);
        const float height = static_cast<float>(random.Range(4.0, 7.0));
        cam->m_First.push_back(MakeCamera(static_cast<float>(d),
                                          OutsideOffset(trk, turns, d, 6, i % 2 == 0), height,
                                          static_cast<float>((d + next) / 2), 1, 0.6f, 1.0f, i));
        cam->m_First.back().m_Name = "TV1(" + std::to_string(i) + ")";
    }
    for (int i = 0; i < tv2; ++i) {
        const double d = (i + 0.6) * lap / tv2;
        const float height = static_cast<float>(random.Range(10.0, 16.0));
        cam->m_Second.push_back(MakeCamera(static_cast<float>(d),
                                           OutsideOffset(trk, turns, d, 14, i % 2 != 0), height,
                                           static_cast<float>(d), 0, 0.4f, 2.0f, i));
        cam->m_Second.back().m_Name = "TV2(" + std::to_string(i) + ")";
    }
    cam->m_FirstCount = tv1;
    cam->m_SecondCount = tv2;
    // Behind the pit lane on the left of the start and finish straight, looking across it.
    const std::size_t firstWall = static_cast<std::size_t>(trk.m_Sections[0].m_WallIndexStart);
    cam->m_Pit = MakeCamera(80.0f, static_cast<float>(Metres(trk.m_Walls[firstWall].m_To) + 4),
                            4.5f, 0.0f, 1, 0.8f, 3.0f, 0);
    cam->m_Pit.Int(14) = 0;
    cam->m_Pit.m_Name = "Pit(" + std::to_string(tv2) + ")";
    cam->m_Loaded = 1;
    return cam;
}
