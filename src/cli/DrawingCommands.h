#pragma once

#include <cstring>

// The drawing commands live in a program of their own, stradel-draw, which stradel starts for
// them: the other commands then start without loading the graphics libraries.
struct DrawingCommand {
    const char* name;
    const char* description;
};

inline constexpr DrawingCommand kDrawingCommands[] = {
    {"render", "Draw a 3DO (or a track's main 3DO) as the 3D view shows it, to a PNG picture"},
    {"plan", "Draw a track's 2D view (3DO plan, sections, walls, cameras) to a PNG picture"},
    {"chart", "Draw an AI line chart (an .lp file, or a track's line set) to a PNG picture"},
};

inline const char* DrawingCommandDescription(const char* name) {
    for (const DrawingCommand& c : kDrawingCommands)
        if (std::strcmp(c.name, name) == 0)
            return c.description;
    return nullptr;
}
