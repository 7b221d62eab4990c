#pragma once

#include "foundations/Observer.h"
#include "foundations/TreeImage.h"

#include <array>
#include <cstdint>
#include <vector>

class CTrk;

// One section of the road: straight or curved, with the geometry last computed from the chain.
class TrackSection : public Observer {
public:
    TrackSection() : Observer(KIND_TRACK_SECTION) {}
    void Explore() override;

    bool IsCurved() const { return m_Type == 2; }
    // 16 left-hand (or straight-ahead) curve, 18 right-hand curve, 17 anything else.
    ::TreeImage TreeImage() const;
    // The 32 bits of Unk6 read as a single-precision value.
    float Unk6AsFloat() const;

    CTrk* m_Trk = nullptr;
    // Metres and radians, written by each geometry pass.
    double m_StartX = 0, m_StartY = 0, m_EndX = 0, m_EndY = 0;
    double m_StartHeading = 0, m_ChordHeading = 0;

    std::int32_t m_Type = 0;
    std::int32_t m_Start = 0;
    std::int32_t m_Length = 0;
    std::int32_t m_Orientation = 0; // an unsigned angle, kept as its 32 bits
    std::int32_t m_Unk3 = 0;
    std::int32_t m_Unk1 = 0;
    std::int32_t m_Unk2 = 0;
    std::int32_t m_Curvature = 0;
    std::int32_t m_Unk5 = 0;
    std::int32_t m_Unk6 = 0;
    std::int32_t m_AltitudeIndex = 0;
    std::int32_t m_WallCount = 0;
    std::int32_t m_WallIndexStart = 0;
    // Compact layout only: Wall Count records of five values, kept as read.
    std::vector<std::array<std::int32_t, 5>> m_SideRecords;
};
