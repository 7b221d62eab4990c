// Scaling of the track geometry pass, TRK reading and mip decoding: doubling the input must
// not much more than double the time. Ratios only, measured in the same run.
#include "images/Mip.h"
#include "support/ImageBuilders.h"
#include "support/TrackBuilders.h"
#include "track/Trk.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {
// Keeps the shortest of the runs, since other load on the machine can only add time to a run. The
// huge starting value gives way to the first run; with runs at 0 it would be returned as it is.
double BestOf(int runs, const std::function<void()>& work) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        work();
        auto t1 = std::chrono::steady_clock::now();
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    return best;
}

// The altitude, wall and section tables all grow in step with the section count, so twice the
// sections means twice the input. Walls lie four to a section: section 2 owns records 8 to 11
// through its wallIndexStart.
std::vector<std::uint8_t> Track(int sections) {
    TrkLayout layout;
    layout.lateralCount = 5;
    layout.altitudes.assign(static_cast<std::size_t>(sections) * 5, {1, 2, 3, 4, 5, 6, 7, 8});
    layout.walls.assign(static_cast<std::size_t>(sections) * 4, {19685, 19685 * 2, 1});
    for (int i = 0; i < sections; ++i) {
        TrkSectionLayout s;
        s.type = i % 3 == 0 ? 2 : 1;
        s.curvature = 1000000;
        s.length = 19685 * 10;
        s.wallIndexStart = 4 * i;
        s.wallCount = 4;
        layout.sections.push_back(s);
    }
    return MakeTrk(layout);
}

std::vector<std::uint8_t> Mip(std::uint32_t side) {
    MipLayout layout;
    layout.format = 5;
    layout.width = layout.height = side;
    // Two bytes a pixel, with 2ull making the product 64-bit: side 512 gives 524,288 bytes.
    layout.data.assign(2ull * side * side, 0x5a);
    return MakeMip(layout);
}

bool Report(const char* what, double small, double large, double limit) {
    const double ratio = large / small;
    std::printf("%-34s x2 input: %.2f x time (limit %.1f)\n", what, ratio, limit);
    return ratio <= limit;
}
} // namespace

int main() {
    bool ok = true;
    // Tracks have a few thousand sections; far larger tables leave the caches and stop
    // measuring the code.
    const int n = 5000;
    auto small = Track(n), large = Track(2 * n);
    auto read = [](const std::vector<std::uint8_t>& bytes) {
        return [&bytes] {
            CTrk trk;
            BinaryReader in = BinaryReader::FromBytes(bytes);
            trk.ReadFromStream(in);
        };
    };
    // Linear work gives a ratio near 2 and quadratic work one near 4, so 2.6 tells them apart. The
    // &= does not short-circuit: later measurements still run and print after a failure.
    ok &= Report("TRK read", BestOf(5, read(small)), BestOf(5, read(large)), 2.6);

    // Both tracks are read once, outside the timing, so that the pass below measures only the
    // geometry work.
    CTrk a, b;
    BinaryReader ia = BinaryReader::FromBytes(small), ib = BinaryReader::FromBytes(large);
    a.ReadFromStream(ia);
    b.ReadFromStream(ib);
    auto pass = [](CTrk& trk) {
        return [&trk] {
            double sum = 0;
            trk.ComputeCentreLine(0, 0, [&](const SectionGeometry& g) {
                trk.ForEachWall(g, [&](const WallEdge& e) { sum += e.w1x; });
                sum += trk.HeightsAt(g.section->m_AltitudeIndex + 4).end;
            });
            // Using the sum in a test with a visible effect keeps the compiler from dropping the
            // walk as dead code.
            if (sum == 1.2345)
                std::printf("!");
        };
    };
    ok &= Report("geometry pass (centre line, walls)", BestOf(5, pass(a)), BestOf(5, pass(b)), 2.6);

    auto mipSmall = Mip(512), mipLarge = Mip(724); // about twice the pixels
    auto decode = [](const std::vector<std::uint8_t>& bytes) {
        return [&bytes] {
            // Each run decodes into a new CMip, so no pixels from an earlier run can be reused.
            CMip mip;
            BinaryReader in = BinaryReader::FromBytes(bytes);
            mip.ReadFromStream(in);
            mip.TexturePixels();
        };
    };
    ok &= Report("mip decode + texture", BestOf(5, decode(mipSmall)), BestOf(5, decode(mipLarge)),
                 2.6);
    return ok ? 0 : 1;
}
