#pragma once

// The main frame's first layout, before any is remembered: what fits the screen and the
// texts the panels usually show.
namespace frame_layout {

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The frame on a screen's available area: most of it, centred, never larger than it (the
// window system's scale factor is already in the area's units), and no larger than the
// frame has use for on a very large screen.
Rect FirstFrame(const Rect& available);
// The tree panel's width: room for its usual texts ("[1a2b3c] NodeSix 17 children ..."), at
// most a third of the frame.
int TreePanelWidth(int averageCharWidth, int frameWidth);
// The output panel's height: several lines of text, at most a quarter of the frame.
int OutputPanelHeight(int lineHeight, int frameHeight);

} // namespace frame_layout
