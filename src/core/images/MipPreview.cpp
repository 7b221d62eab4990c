#include "images/MipPreview.h"

#include <cmath>
#include <limits>

namespace {
// Zooming in without end must not overflow the window's coordinates.
int TruncPixels(double v) {
    constexpr double kMax = std::numeric_limits<int>::max();
    if (!(v < kMax))
        return std::numeric_limits<int>::max();
    return static_cast<int>(std::trunc(v));
}
} // namespace

CMipPreview::Size CMipPreview::Shown() const {
    return {TruncPixels(m_Width * m_Zoom), TruncPixels(m_Height * m_Zoom)};
}
