/*
 * Draws a model in plan through a Painter2D. DrawPlan walks the node tree recursively, turning
 * polygon nodes into lines between points of the file's table and, on request, object nodes into
 * an icon with a name. One visit counter runs through the whole walk and bounds its work.
 * DrawPlanPoints needs no tree and goes straight over the table.
 */
#include "drawing/PlanDraw.h"

#include "draw/Painter2D.h"
#include "drawing/PlanView.h"
#include "foundations/TreeImage.h"
#include "model3do/C3do.h"
#include "model3do/Objects.h"
#include "model3do/Polygons.h"

namespace {
constexpr int kMaxPlanDepth = 2000;
constexpr int kObjectIcon = TreeImageIcon(TreeImage::Object3do);
constexpr int kSpriteIcon = TreeImageIcon(TreeImage::Srb);

// Shared sub-trees are drawn once per place they hang in; a paint stops after this many.
constexpr std::int64_t kMaxPlanVisits = std::int64_t{1} << 26;

void Walk(Node* node, C3do& file, Painter2D& painter, bool showObjects, int depth,
          std::int64_t& visits) {
    if (!node || node->m_OnPath || depth > kMaxPlanDepth || visits >= kMaxPlanVisits)
        return;
    ++visits;
    if (dynamic_cast<NodeFifteen*>(node) || dynamic_cast<NodeSrb*>(node))
        return;
    if (auto* p = dynamic_cast<NodePolygon*>(node)) {
        const auto count = static_cast<std::int64_t>(file.m_Points.size());
        if (count == 0 || !p->Vertices())
            return;
        // Joins neighbours in the index list, so 4 indices give 3 lines. A pair with an index
        // outside the table is skipped and the rest are still drawn.
        for (std::int64_t i = 0; i + 1 < p->m_VertexCount; ++i) {
            std::int32_t a = p->Vertices()[i], b = p->Vertices()[i + 1];
            if (a < 0 || b < 0 || a >= count || b >= count)
                continue;
            const Point3D& pa = *file.m_Points[static_cast<std::size_t>(a)];
            const Point3D& pb = *file.m_Points[static_cast<std::size_t>(b)];
            painter.Line(pa.m_X, pa.m_Y, pb.m_X, pb.m_Y);
        }
        return;
    }
    if (auto* o = dynamic_cast<Node3doObject*>(node)) {
        // The position comes from the parent, so an object not hanging directly in a transform
        // draws nothing.
        if (showObjects)
            if (auto* at = dynamic_cast<NodeTransform*>(o->GetParent())) {
                painter.Icon(kObjectIcon, at->m_X, at->m_Y);
                painter.Text(at->m_X, at->m_Y, file.GetStringAt(o->m_StringOffset));
            }
        return;
    }
    // Set only while the children are walked: a cycle meets the flag and stops, while a sub-tree
    // shared by two parents is drawn under both.
    node->m_OnPath = true;
    for (Node* child : node->m_Children)
        Walk(child, file, painter, showObjects, depth + 1, visits);
    node->m_OnPath = false;
}
} // namespace

void DrawPlan(Node* node, C3do& file, Painter2D& painter, bool showObjects) {
    std::int64_t visits = 0;
    Walk(node, file, painter, showObjects, 0, visits);
}

void DrawPlanPoints(C3do& file, Painter2D& painter) {
    for (const auto& p : file.m_Points) {
        plan::Draw2D(*p, painter);
        if (p->m_Mark2 > 0)
            painter.Icon(kSpriteIcon, p->m_X, p->m_Y);
    }
}
