/*
 * Turns a wall's surface number into a display name and a fill colour through one shared lookup
 * over two small constant tables. A number found in neither gets a placeholder name and no colour.
 */
#include "track/Surface.h"

#include "foundations/Format.h"

namespace {
struct SurfaceRow {
    std::int32_t value;
    const char* name;
    SurfaceColour colour;
};

constexpr SurfaceRow kWholeValues[] = {
    {0x808, "Barrier/Fence", {128, 128, 128}},
    {0x80b, "Slip Road (WG)", {128, 128, 128}},
};

constexpr SurfaceRow kCodes[] = {
    {1, "Road", {192, 192, 192}}, {4, "Grass", {0, 160, 0}},   {5, "Kerb", {0, 0, 255}},
    {6, "Gravel", {192, 192, 0}}, {10, "Forest", {0, 128, 0}},
};

const SurfaceRow* Find(std::int32_t surface) {
    for (const SurfaceRow& row : kWholeValues)
        if (row.value == surface)
            return &row;
    // Higher bits are dropped here, so 0x804 gives 4 and reads as Grass, whereas 0x808 would give
    // 8, which kCodes does not list.
    std::int32_t code = surface & 0x7ff;
    for (const SurfaceRow& row : kCodes)
        if (row.value == code)
            return &row;
    return nullptr;
}
} // namespace

std::string SurfaceName(std::int32_t surface) {
    if (const SurfaceRow* row = Find(surface))
        return row->name;
    return StrFormat("Unknown Surface Value %d val", surface & 0x7ff);
}

std::optional<SurfaceColour> SurfaceFill(std::int32_t surface) {
    if (const SurfaceRow* row = Find(surface))
        return row->colour;
    return std::nullopt;
}
