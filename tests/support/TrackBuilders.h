#pragma once

#include <array>
#include <cstdint>
#include <vector>

// Byte builders for track definitions and camera files.

struct TrkSectionLayout {
    std::int32_t type = 1, start = 0, length = 0;
    std::uint32_t orientation = 0;
    std::int32_t unk3 = 0, unk1 = 0, unk2 = 0, curvature = 0, unk5 = 0;
    std::uint32_t unk6 = 0;
    std::int32_t altitudeIndex = 0, wallCount = 0, wallIndexStart = 0;
    std::vector<std::array<std::int32_t, 5>> sideRecords; // compact layout
};

struct TrkWallLayout {
    std::int32_t from = 0, to = 0, surface = 1, unk1 = 0, height = 0, unk2 = 0, reserved1 = 0,
                 reserved2 = 0;
};

struct TrkLayout {
    std::int32_t header0 = 0x4b52545f, version = 3000, trackLength = 0, lateralCount = 0;
    std::int32_t header6 = 0;
    // Overrides of the header's counts (otherwise taken from the tables).
    bool rawCounts = false;
    std::int32_t sectionCount = 0, wallBlockSize = 0;
    std::vector<std::int32_t> laterals;                 // padded to 16 (10 compact) with 0
    std::vector<std::int32_t> offsets;                  // padded to the section count with 0
    std::vector<std::array<std::int32_t, 8>> altitudes; // Delta1..UnknownY
    std::vector<TrkWallLayout> walls;
    std::vector<std::uint8_t> wallTail;
    std::vector<TrkSectionLayout> sections;
};

std::vector<std::uint8_t> MakeTrk(const TrkLayout& layout);

struct CamLayout {
    // 14 values per camera: floats except 5, 13, 14 (held here as doubles).
    using Values = std::array<double, 14>;
    std::vector<Values> tv1, tv2;
    Values pit{};
};
// "MACT" television file with the header's 7 further bytes 1..7.
std::vector<std::uint8_t> MakeTvCam(const CamLayout& layout);
// "MACC" car file with six cameras (values 1..9).
std::vector<std::uint8_t> MakeCarCam(const std::vector<CamLayout::Values>& cameras);
// The untagged variant: every value an integer.
std::vector<std::uint8_t> MakeUntaggedCam(const CamLayout& layout, std::int32_t between);

// A full-layout track of a straight and a curve, with laterals, altitudes and walls.
TrkLayout SampleTrkLayout();
