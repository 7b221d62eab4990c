/*
 * Serialises track and camera layouts into the byte order the loaders are tested with. Counts are
 * taken from the tables unless a track layout overrides them, while other fields are written as
 * given, so inconsistent files can be built too. The camera writers share one value array and
 * differ in how many values they write and which of them are integers.
 */
#include "support/TrackBuilders.h"

#include "support/Bytes.h"

std::vector<std::uint8_t> MakeTrk(const TrkLayout& layout) {
    const bool compact = layout.version == 1;
    // A compact wall is three 32-bit values, a full one eight.
    const std::size_t wallBytes = compact ? 12 : 32;
    Bytes b;
    auto n = static_cast<std::int32_t>(layout.sections.size());
    // The block size includes the tail bytes after the last wall. The sample's two full walls
    // without a tail give 64.
    auto wallBlock =
        static_cast<std::int32_t>(layout.walls.size() * wallBytes + layout.wallTail.size());
    b.i32(layout.header0).i32(layout.version).i32(layout.trackLength).i32(layout.lateralCount);
    // With rawCounts the header can claim sizes that differ from the tables, which are still
    // written whole.
    b.i32(layout.rawCounts ? layout.sectionCount : n);
    b.i32(layout.rawCounts ? layout.wallBlockSize : wallBlock).i32(layout.header6);
    // The lateral table has a fixed size: missing entries become 0 and surplus ones are dropped.
    for (std::size_t i = 0; i < (compact ? 10u : 16u); ++i)
        b.i32(i < layout.laterals.size() ? layout.laterals[i] : 0);
    // One offset is written per section, whatever the length of the offsets list.
    for (std::size_t i = 0; i < layout.sections.size(); ++i)
        b.i32(i < layout.offsets.size() ? layout.offsets[i] : 0);
    for (const auto& a : layout.altitudes)
        for (std::int32_t v : a)
            b.i32(v);
    for (const TrkWallLayout& w : layout.walls) {
        b.i32(w.from).i32(w.to).i32(w.surface);
        if (!compact)
            b.i32(w.unk1).i32(w.height).i32(w.unk2).i32(w.reserved1).i32(w.reserved2);
    }
    b.raw(layout.wallTail);
    for (const TrkSectionLayout& s : layout.sections) {
        // The two layouts order their fields differently. Compact puts wallIndexStart before
        // wallCount and unk3 after curvature; the full layout has both the other way round.
        if (compact) {
            b.i32(s.type).i32(s.start).i32(s.length).u32(s.orientation).i32(s.unk1).i32(s.unk2);
            b.i32(s.curvature).i32(s.unk3).i32(s.unk5).i32(s.altitudeIndex).u32(s.unk6);
            b.i32(s.wallIndexStart).i32(s.wallCount);
            // Side records follow their section directly, and their number is not written
            // anywhere.
            for (const auto& side : s.sideRecords)
                for (std::int32_t v : side)
                    b.i32(v);
        } else {
            b.i32(s.type).i32(s.start).i32(s.length).u32(s.orientation).i32(s.unk3).i32(s.unk1);
            b.i32(s.unk2).i32(s.curvature).i32(s.unk5).u32(s.unk6).i32(s.altitudeIndex);
            b.i32(s.wallCount).i32(s.wallIndexStart);
        }
    }
    return b.data();
}

namespace {
// Positions count from 0 here, so these are the 5th, 13th and 14th values.
bool IsInteger(std::size_t k) {
    return k == 4 || k == 12 || k == 13;
}

// The pit camera is one value shorter: it ends with the integer at position 12, and v[13] is
// ignored.
void TvRecord(Bytes& b, const CamLayout::Values& v, bool pit) {
    for (std::size_t k = 0; k < (pit ? 13u : 14u); ++k) {
        if (IsInteger(k))
            b.i32(static_cast<std::int32_t>(v[k]));
        else
            b.f32(static_cast<float>(v[k]));
    }
}

// The header is 12 bytes: four for the tag, a zero, then 1 to 7.
void Header(Bytes& b, const char* tag) {
    b.str(tag).u8(0);
    for (std::uint8_t i = 1; i <= 7; ++i)
        b.u8(i);
}
} // namespace

std::vector<std::uint8_t> MakeTvCam(const CamLayout& layout) {
    Bytes b;
    Header(b, "MACT");
    b.i32(static_cast<std::int32_t>(layout.tv1.size()));
    for (const auto& v : layout.tv1)
        TvRecord(b, v, false);
    b.i32(static_cast<std::int32_t>(layout.tv2.size()));
    for (const auto& v : layout.tv2)
        TvRecord(b, v, false);
    TvRecord(b, layout.pit, true);
    return b.data();
}

std::vector<std::uint8_t> MakeCarCam(const std::vector<CamLayout::Values>& cameras) {
    Bytes b;
    Header(b, "MACC");
    for (const auto& v : cameras)
        for (std::size_t k = 0; k < 9; ++k) {
            // Only nine values are written, so position 4 is the only integer in a car camera.
            if (IsInteger(k))
                b.i32(static_cast<std::int32_t>(v[k]));
            else
                b.f32(static_cast<float>(v[k]));
        }
    return b.data();
}

std::vector<std::uint8_t> MakeUntaggedCam(const CamLayout& layout, std::int32_t between) {
    Bytes b;
    auto record = [&b](const CamLayout::Values& v) {
        // The cast drops fractions, so 2.7 is written as 2. Values past the ninth are left out.
        for (std::size_t k = 0; k < 9; ++k)
            b.i32(static_cast<std::int32_t>(v[k]));
    };
    b.i32(static_cast<std::int32_t>(layout.tv1.size()));
    for (const auto& v : layout.tv1)
        record(v);
    b.i32(static_cast<std::int32_t>(layout.tv2.size()));
    for (const auto& v : layout.tv2)
        record(v);
    b.i32(between);
    record(layout.pit);
    return b.data();
}

// A full-layout track of a straight and a curve, with laterals, altitudes and walls, and
// values in the fields the system only carries.
TrkLayout SampleTrkLayout() {
    TrkLayout layout;
    layout.header0 = 0x11223344;
    layout.header6 = -7;
    layout.trackLength = 3000000;
    layout.lateralCount = 2;
    layout.laterals = {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    layout.offsets = {100, 200};
    // With lateralCount 2 each of the two sections has two rows, so the curve's altitudeIndex of 2
    // selects the third row.
    layout.altitudes = {{1, 2, 3, 400, 3, 4, 9, 10},
                        {5, 6, 7, 800, 15, 12, 11, 12},
                        {0, 0, 0, 0, 0, 0, 0, 0},
                        {-1, -2, -3, -4, -5, -6, -7, -8}};
    layout.walls = {{19685 * 5, 19685 * 5, 0x801, 1, 0, 2, 0x5555, 0x6666},
                    {-19685, -19685, 0x808, 3, 1000, 4, 7, 8}};
    TrkSectionLayout straight;
    straight.length = 19685;
    straight.unk6 = 0x3fc00000; // 1.5f
    straight.wallCount = 2;
    TrkSectionLayout curve;
    curve.type = 2;
    // The curve starts where the straight ends.
    curve.start = 19685;
    curve.length = 19685 * 157;
    curve.curvature = -536870912;
    curve.orientation = 3221225472u;
    curve.altitudeIndex = 2;
    layout.sections = {straight, curve};
    return layout;
}
