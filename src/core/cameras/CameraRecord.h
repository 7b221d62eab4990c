#pragma once

#include <array>
#include <cstdint>
#include <string>

// One camera: fourteen numbered values and a name. Values 5, 13 and 14 are integers, the
// others floats.
struct CameraRecord {
    static bool IsInteger(int value) { return value == 5 || value == 13 || value == 14; }

    // Value k (1..14).
    float& Float(int k) { return m_Floats[static_cast<std::size_t>(k)]; }
    float Float(int k) const { return m_Floats[static_cast<std::size_t>(k)]; }
    std::int32_t& Int(int k) { return m_Ints[static_cast<std::size_t>(k)]; }
    std::int32_t Int(int k) const { return m_Ints[static_cast<std::size_t>(k)]; }

    std::array<float, 15> m_Floats{};
    // The integer values; for a file of the untagged variant, also the integers stored for the
    // float values, so that they are written back exactly.
    std::array<std::int32_t, 15> m_Ints{};
    std::string m_Name;
};
