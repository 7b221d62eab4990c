#include "documents/FrameLayout.h"

#include <algorithm>

namespace frame_layout {
namespace {
constexpr double kShare = 0.9;              // of the available area
constexpr int kLargestWidth = 2400, kLargestHeight = 1500;
constexpr int kTreeChars = 42;              // a node's description with its position
constexpr int kOutputLines = 6;
} // namespace

Rect FirstFrame(const Rect& a) {
    Rect r;
    r.width = std::min(static_cast<int>(a.width * kShare), kLargestWidth);
    r.height = std::min(static_cast<int>(a.height * kShare), kLargestHeight);
    r.width = std::max(0, std::min(r.width, a.width));
    r.height = std::max(0, std::min(r.height, a.height));
    r.x = a.x + (a.width - r.width) / 2;
    r.y = a.y + (a.height - r.height) / 2;
    return r;
}

int TreePanelWidth(int averageCharWidth, int frameWidth) {
    const int wanted = std::max(averageCharWidth, 1) * kTreeChars;
    return std::max(120, std::min(wanted, frameWidth / 3));
}

int OutputPanelHeight(int lineHeight, int frameHeight) {
    // The lines, plus the dock's title and the edit's frame.
    const int wanted = std::max(lineHeight, 1) * (kOutputLines + 2);
    return std::max(60, std::min(wanted, frameHeight / 4));
}

} // namespace frame_layout
