#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "drawing/PolygonPalette.h"
#include "images/Mip.h"

class C3do;
class IDevice3D;
class Node;
class NodeEleven;
class NodePolygon;
class SceneSources;
class ViewCamera;
struct ViewSettings3d;

// What the scene walk of one view remembers between frames beside the nodes' own caches and
// the file's texture images: the texture names this view looked up without finding them in an
// archive (null where nothing was found) and the polygons whose texture was not found (each
// reported once), the images loaded from the file's folder, the sub-objects of node kinds that
// have no cache field of their own, and the view's colour cycle.
struct SceneCaches {
    ColourCycle m_ColourCycle;
    // By file and string offset.
    std::map<std::pair<const C3do*, std::int32_t>, CMip*> m_Textures;
    // The last entry used: the polygons under one texture selector come one after the other.
    const C3do* m_LastTextureFile = nullptr;
    std::int32_t m_LastTextureName = -1;
    CMip* m_LastTexture = nullptr;
    std::set<const Node*> m_TextureMissing;
    std::vector<std::unique_ptr<CMip>> m_LocalImages;
    std::map<const Node*, C3do*> m_SubObjects;
    // Nodes drawn in the current frame. Shared sub-trees are drawn once per place they hang
    // in, so a hostile tree could make that grow without end: the walk stops at the limit.
    std::int64_t m_Visits = 0;
    std::int64_t m_VisitLimit = std::int64_t{1} << 26;
    bool m_LimitReported = false;
    // The node whose drawing is under way, for a device that asks which node drew what.
    Node* m_Drawing = nullptr;
};

// One walk of a 3DO file: the device it draws on and the view it draws for.
struct SceneContext {
    IDevice3D& device;
    const ViewSettings3d& settings;
    const ViewCamera& camera;
    SceneCaches& caches;
    // When set, told which node and file draw each run of vertices (a recording's sources).
    SceneSources* sources = nullptr;
};

// The bounds of the file's points and their midpoint, the centre of the drawing.
void ComputeBounds(C3do& file);
// Recomputes the corners (not the centre); the view distance that fits them.
double FitViewDistance(C3do& file);
// The file in its scaled and centred frame: the node tree, points, selection, cameras and
// track (only the bounding box while a rotation drag is in progress).
void OpenGLDraw(SceneContext& ctx, C3do& file, std::int32_t textureName);
// The transform a node's drawing puts its children under, applied to the current matrix;
// false for a node that moves nothing.
bool ApplyNodeTransform(IDevice3D& device, const Node& node);
// A distance switch's child i: its distance in metres (the older variant stores units), and
// whether a view's draw distance shows it (-2 every child, -1 the last, else those at least
// that far).
double SwitchChildDistance(const NodeEleven& node, std::size_t child, const C3do& file);
bool SwitchChildDrawn(int drawDistance, const NodeEleven& node, std::size_t child,
                      const C3do& file);
// One node and what lies below it.
void DrawNode(SceneContext& ctx, Node* node, C3do* file, std::int32_t textureName);
// The whole view: the file, then the axes.
void DrawScene(SceneContext& ctx, C3do* file);
// The points of `file` a node draws from, appended to `out` (a polygon's corners, a sprite's
// or marked point, a room's box, a line's ends).
void PointsDrawnBy(const Node& node, std::vector<std::int64_t>& out);
// Draws a polygon node alone, as the walk draws it (its colour lit by its own points); false
// for any other node.
bool DrawPolygonAlone(SceneContext& ctx, Node* node, C3do* file, std::int32_t textureName);
// Whether the walk draws the point of the view's own file outside its nodes: the point
// markers, the selected point, the track placed on point 0.
bool PointDrawnOutsideNodes(const ViewSettings3d& settings, const C3do& file, std::int64_t index);
// After the frame: point numbers and car camera numbers.
void DrawSceneLabels(SceneContext& ctx, C3do* file);
