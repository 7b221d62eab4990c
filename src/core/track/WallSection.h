#pragma once

#include "foundations/Observer.h"

#include <cstdint>

class CTrk;

// A strip beside the centre line between two lateral offsets, with its surface and wall height.
class WallSection : public Observer {
public:
    WallSection() : Observer(KIND_WALL_SECTION) {}
    void Explore() override;

    CTrk* m_Trk = nullptr;
    std::int32_t m_From = 0;
    std::int32_t m_To = 0;
    std::int32_t m_Surface = 0;
    std::int32_t m_Unk1 = 0;
    std::int32_t m_Height = 0;
    std::int32_t m_Unk2 = 0;
    std::int32_t m_Reserved1 = 0;
    std::int32_t m_Reserved2 = 0;
};
