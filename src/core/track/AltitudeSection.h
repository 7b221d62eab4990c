#pragma once

#include "foundations/Observer.h"

#include <cstdint>

class CTrk;

// Ground height along one lateral of a section.
class AltitudeSection : public Observer {
public:
    AltitudeSection() : Observer(KIND_ALTITUDE_SECTION) {}
    void Explore() override;

    // Height at the section's end, length units.
    std::int64_t EndHeight() const {
        return static_cast<std::int64_t>(m_StartHeight) + m_Delta1 + m_Delta2 + m_Delta3;
    }

    CTrk* m_Trk = nullptr;
    std::int32_t m_Delta1 = 0;
    std::int32_t m_Delta2 = 0;
    std::int32_t m_Delta3 = 0;
    std::int32_t m_StartHeight = 0;
    std::int32_t m_Delta4 = 0;
    std::int32_t m_Delta5 = 0;
    std::int32_t m_UnknownX = 0;
    std::int32_t m_UnknownY = 0;
};
