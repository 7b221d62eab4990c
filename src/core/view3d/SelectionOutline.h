#pragma once

#include "draw/PointTools.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class C3do;
class Node;
class Observer;
struct SceneCaches;
struct ViewSettings3d;

// What a tree item stands for in the 3D view of one file: a node of the file's tree (its
// polygons and lines) or a point of its table. Nodes live as long as their file and a point
// is held by its index, so a target never points at something an edit has freed.
struct SelectionTarget {
    Node* node = nullptr;
    int point = -1;
    bool Empty() const { return !node && point < 0; }
    bool operator==(const SelectionTarget&) const = default;
};

// The item's object as the view of `file` shows it; empty for anything else (another file's
// node or point, a table, a section, a file).
SelectionTarget TargetOf(Observer* object, C3do& file);

// The outlines drawn over the scene for a target, in the file's frame (what the scene's
// `Scale` and centring apply to), under the transforms above and below the node. Collected
// once per selection: a root of a million polygons is outlined by their box.
struct SelectionOutline {
    using Xyz = std::array<float, 3>;
    // Line segments, two ends each: every polygon's edges and the nodes' lines, or the box of
    // too many polygons (drawn in one call, however many polygons there are).
    std::vector<Xyz> segments;
    std::vector<Xyz> points;
    // Every polygon drawn below the node, outlined or not.
    std::int64_t polygons = 0;
    bool boxOnly = false;
    points3d::Bounds bounds;
    bool Empty() const { return segments.empty() && points.empty(); }
};

constexpr std::int64_t kMaxOutlinedPolygons = 20000;

// Walks the target's node as the view draws it (with the view's classes, switches and draw
// distance, without textures) under the transforms of the nodes above it.
SelectionOutline CollectOutline(C3do& file, const SelectionTarget& target,
                                const ViewSettings3d& settings, SceneCaches& caches,
                                std::int64_t maxOutlined = kMaxOutlinedPolygons);

// The status bar's text for a selection: "Pt[i] = x,y,z", a polygon's points and where it
// is, a node's polygon count and where they are. Empty for an empty target.
std::string SelectionStatusText(C3do& file, const SelectionTarget& target,
                                const SelectionOutline& outline);
// "Pt[index] = x,y,z", as a pick shows it.
std::string PointStatusText(int index, double x, double y, double z);

// The two colours of the outline: a wide halo that shows on the background and a narrow line
// that shows on the halo, so the outline reads over any polygon and any background.
struct SelectionLook {
    std::array<float, 3> halo;
    std::array<float, 3> line;
};
SelectionLook SelectionLookFor(const ViewSettings3d& settings);
