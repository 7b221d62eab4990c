#pragma once

#include <cstdint>

// Units of the track definition. The rounded constants are the ones every drawing and the
// camera placement use, so that positions agree to the last bit between them.
constexpr double kLengthUnitsPerMetre = 19685.0;
constexpr double kTrackPi = 3.14159265;
constexpr double kQuarterTurn = 1.570796325;

inline double OrientationDegrees(std::int32_t raw) {
    return static_cast<std::uint32_t>(raw) / 4294967296.0 * 360.0;
}
inline double CurvatureDegrees(std::int32_t raw) {
    return raw / 4294967296.0 * 720.0;
}
inline double TrackRadians(double degrees) {
    return degrees * kTrackPi / 180.0;
}
inline double Metres(double lengthUnits) {
    return lengthUnits / kLengthUnitsPerMetre;
}
