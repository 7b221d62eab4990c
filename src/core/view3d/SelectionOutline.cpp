#include "view3d/SelectionOutline.h"

#include "draw/Contrast.h"
#include "draw/Matrix.h"
#include "draw/MatrixDevice3D.h"
#include "draw/ViewCamera.h"
#include "foundations/Log.h"
#include "foundations/Format.h"
#include "model3do/C3do.h"
#include "model3do/Node.h"
#include "model3do/Polygons.h"
#include "model3do/Tables.h"
#include "view3d/SceneDraw.h"
#include "view3d/ViewSettings3d.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

namespace {
// How many ancestors' transforms are looked for: as deep as the walk draws, with room.
constexpr int kMaxAncestors = 64;
// A polygon's corners named in the status bar before the rest is elided.
constexpr std::int32_t kNamedCorners = 6;

// A device that keeps what the walk draws as outlines in the file's frame, dropping colours
// and textures. Past the limit it only counts polygons and grows the bounds.
class OutlineDevice final : public MatrixDevice3D {
public:
    OutlineDevice(SelectionOutline& out, std::int64_t maxOutlined)
        : m_Out(out), m_Max(maxOutlined) {}

    void Begin(Primitive primitive) override {
        m_Primitive = primitive;
        m_Corners.clear();
    }
    void End() override {
        if (m_Primitive == Primitive::Polygon && ++m_Out.polygons > m_Max)
            m_Full = true;
        if (m_Full || m_Corners.empty())
            return;
        switch (m_Primitive) {
        case Primitive::Polygon:
        case Primitive::LineLoop:
            for (std::size_t k = 0; k < m_Corners.size(); ++k) {
                m_Out.segments.push_back(m_Corners[k]);
                m_Out.segments.push_back(m_Corners[(k + 1) % m_Corners.size()]);
            }
            break;
        case Primitive::Lines:
            m_Out.segments.insert(m_Out.segments.end(), m_Corners.begin(),
                                  m_Corners.begin() + static_cast<std::ptrdiff_t>(
                                                          m_Corners.size() & ~std::size_t{1}));
            break;
        case Primitive::Points:
            m_Out.points.insert(m_Out.points.end(), m_Corners.begin(), m_Corners.end());
            break;
        }
    }
    void Vertex(double x, double y, double z) override {
        const auto w = TransformPoint(m_Matrix, x, y, z);
        for (int i = 0; i < 3; ++i) {
            m_Out.bounds.min[i] = std::min(m_Out.bounds.min[i], w[static_cast<std::size_t>(i)]);
            m_Out.bounds.max[i] = std::max(m_Out.bounds.max[i], w[static_cast<std::size_t>(i)]);
        }
        if (!m_Full)
            m_Corners.push_back({static_cast<float>(w[0]), static_cast<float>(w[1]),
                                 static_cast<float>(w[2])});
    }

    bool Full() const { return m_Full; }

private:
    SelectionOutline& m_Out;
    std::int64_t m_Max;
    bool m_Full = false;
    Primitive m_Primitive = Primitive::Points;
    std::vector<SelectionOutline::Xyz> m_Corners;
};

// The twelve edges of the box, as segments.
void BoxSegments(SelectionOutline& out) {
    const points3d::Bounds& b = out.bounds;
    auto corner = [&](int k) {
        return SelectionOutline::Xyz{static_cast<float>(k & 1 ? b.max[0] : b.min[0]),
                                     static_cast<float>(k & 2 ? b.max[1] : b.min[1]),
                                     static_cast<float>(k & 4 ? b.max[2] : b.min[2])};
    };
    for (int k = 0; k < 8; ++k)
        for (int axis = 1; axis < 8; axis <<= 1)
            if (!(k & axis)) {
                out.segments.push_back(corner(k));
                out.segments.push_back(corner(k | axis));
            }
}

bool HasBounds(const points3d::Bounds& b) {
    return b.min[0] <= b.max[0];
}

std::string Where(const points3d::Bounds& b) {
    return StrFormat("%2.2f,%2.2f,%2.2f", b.Centre(0), b.Centre(1), b.Centre(2));
}
} // namespace

SelectionTarget TargetOf(Observer* object, C3do& file) {
    if (auto* point = dynamic_cast<Point3D*>(object)) {
        if (point->m_Owner != &file)
            return {};
        // The point's own index is set when it is added; its place in the table is what counts.
        const auto& table = file.m_Points;
        const auto at = static_cast<std::size_t>(point->m_Index);
        if (point->m_Index >= 0 && at < table.size() && table[at].get() == point)
            return {nullptr, point->m_Index};
        for (std::size_t i = 0; i < table.size(); ++i)
            if (table[i].get() == point)
                return {nullptr, static_cast<int>(i)};
        return {};
    }
    if (auto* node = dynamic_cast<Node*>(object))
        if (node->GetFile() == &file)
            return {node, -1};
    return {};
}

SelectionOutline CollectOutline(C3do& file, const SelectionTarget& target,
                                const ViewSettings3d& view, SceneCaches& caches,
                                std::int64_t maxOutlined) {
    SelectionOutline out;
    if (target.point >= 0) {
        if (static_cast<std::size_t>(target.point) >= file.m_Points.size())
            return out;
        const Point3D& p = *file.m_Points[static_cast<std::size_t>(target.point)];
        // Points are drawn in the file's frame, whatever node uses them.
        out.points.push_back({static_cast<float>(p.m_X), static_cast<float>(p.m_Y),
                              static_cast<float>(p.m_Z)});
        out.bounds.min[0] = out.bounds.max[0] = p.m_X;
        out.bounds.min[1] = out.bounds.max[1] = p.m_Y;
        out.bounds.min[2] = out.bounds.max[2] = p.m_Z;
        return out;
    }
    if (!target.node)
        return out;
    // As the view draws it, in one colour and without looking for textures; a polygon once,
    // whether the view fills or outlines it.
    ViewSettings3d settings = view;
    settings.showTextures = 0;
    settings.showRandomColors = 0;
    settings.CurrentViewType = 1;
    OutlineDevice device(out, maxOutlined);
    std::vector<const Node*> above;
    for (const Node* n = target.node->GetParent(); n && above.size() < kMaxAncestors;
         n = n->GetParent())
        above.push_back(n);
    for (auto it = above.rbegin(); it != above.rend(); ++it)
        ApplyNodeTransform(device, **it);
    const ViewCamera camera; // the nodes' drawing does not look at it
    SceneContext walk{device, settings, camera, caches};
    // The view's own drawing reports what the walk finds missing (a sprite, a sub-object):
    // not again at every selection or click.
    std::ostream quiet(nullptr);
    ScopedLogs silence(quiet);
    caches.m_Visits = 0;
    DrawNode(walk, target.node, &file, -1);
    if (device.Full()) {
        out.segments.clear();
        out.points.clear();
        out.boxOnly = true;
        BoxSegments(out);
    }
    return out;
}

std::string PointStatusText(int index, double x, double y, double z) {
    return StrFormat("Pt[%d] = %2.2f,%2.2f,%2.2f", index, x, y, z);
}

std::string SelectionStatusText(C3do& file, const SelectionTarget& target,
                                const SelectionOutline& outline) {
    if (target.point >= 0) {
        if (static_cast<std::size_t>(target.point) >= file.m_Points.size())
            return {};
        const Point3D& p = *file.m_Points[static_cast<std::size_t>(target.point)];
        return PointStatusText(target.point, p.m_X, p.m_Y, p.m_Z);
    }
    if (!target.node)
        return {};
    if (auto* polygon = dynamic_cast<NodePolygon*>(target.node)) {
        std::string text = "Polygon";
        const std::int32_t count = polygon->Vertices() ? polygon->m_VertexCount : 0;
        for (std::int32_t k = 0; k < std::min(count, kNamedCorners); ++k)
            text += StrFormat("%s Pt[%d]", k ? "," : "", polygon->Vertices()[k]);
        if (count > kNamedCorners)
            text += StrFormat(" and %d more", count - kNamedCorners);
        if (HasBounds(outline.bounds))
            text += " about " + Where(outline.bounds);
        return text;
    }
    if (outline.polygons == 0)
        return HasBounds(outline.bounds) ? "No polygons drawn, about " + Where(outline.bounds)
                                         : "Nothing drawn";
    std::string text =
        StrFormat(outline.polygons == 1 ? "%lld polygon about " : "%lld polygons about ",
                  static_cast<long long>(outline.polygons)) +
        Where(outline.bounds);
    if (outline.boxOnly)
        text += " (their box shown)";
    return text;
}

SelectionLook SelectionLookFor(const ViewSettings3d& settings) {
    float r, g, b;
    settings.BackgroundRgb(r, g, b);
    if (Luminance(r, g, b) > 0.5f)
        return {{0, 0, 0}, {1.0f, 0.85f, 0.0f}}; // yellow on black, on light backgrounds
    return {{1, 1, 1}, {0.9f, 0.25f, 0.0f}};     // orange on white, on dark ones
}
