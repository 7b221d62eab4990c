/*
 * Rounds or truncates a double first and then clamps it, so that the final cast only meets values
 * an int32 can hold.
 */
#include "model3do/ByteStreams.h"

#include <cmath>

namespace {

std::int32_t Saturate(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return 2147483647;
    if (v <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<std::int32_t>(v);
}

} // namespace

std::int32_t RoundToInt32(double v) {
    return Saturate(std::nearbyint(v));
}

std::int32_t TruncToInt32(double v) {
    return Saturate(std::trunc(v));
}
