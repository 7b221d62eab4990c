#include "view3d/PolygonPick.h"

#include "draw/Matrix.h"
#include "draw/MatrixDevice3D.h"
#include "draw/PointTools.h"
#include "draw/ViewCamera.h"
#include "foundations/Log.h"
#include "model3do/C3do.h"
#include "model3do/Node.h"
#include "view3d/SceneDraw.h"
#include "view3d/ViewSettings3d.h"

#include <cmath>
#include <ostream>
#include <vector>

namespace {
// Projects every polygon the walk draws and keeps the nearest one under the click.
class PickDevice final : public MatrixDevice3D {
public:
    PickDevice(C3do& file, const ViewCamera& camera, SceneCaches& caches, int x, int y)
        : MatrixDevice3D(points3d::FileFrame(camera, file.m_Centre)), m_File(file),
          m_Caches(caches), m_Projection(camera.Projection()), m_Viewport(camera.GetViewport()),
          m_CentreY(camera.m_Height / 2), m_X(x), m_Y(y) {}

    void Begin(Primitive primitive) override {
        m_Primitive = primitive;
        m_Corners.clear();
        m_Behind = false;
    }
    void End() override {
        Node* node = m_Caches.m_Drawing;
        if (m_Primitive != Primitive::Polygon || m_Behind || m_Corners.size() < 3 || !node ||
            node->GetFile() != &m_File)
            return;
        if (!Inside())
            return;
        double depth = 0;
        for (const Corner& c : m_Corners)
            depth += c.z;
        depth /= static_cast<double>(m_Corners.size());
        if (!m_Best || depth < m_BestDepth) {
            m_Best = node;
            m_BestDepth = depth;
        }
    }
    void Vertex(double x, double y, double z) override {
        if (m_Primitive != Primitive::Polygon)
            return;
        // A corner at or behind the eye has no place on the screen.
        if (TransformPoint(m_Matrix, x, y, z)[2] >= 0) {
            m_Behind = true;
            return;
        }
        auto w = ProjectPoint(x, y, z, m_Matrix, m_Projection, m_Viewport);
        if (!w || !std::isfinite(w->x) || !std::isfinite(w->y)) {
            m_Behind = true;
            return;
        }
        // In the view's pixels from the top, as a point pick places them.
        m_Corners.push_back({std::trunc(w->x), static_cast<double>(points3d::MirrorY(m_CentreY, w->y)),
                             w->z});
    }
    std::array<int, 2> WindowSize() const override { return {m_Viewport.width, m_Viewport.height}; }

    Node* Best() const { return m_Best; }

private:
    struct Corner {
        double x, y, z;
    };
    // Even-odd rule through the middle of the clicked pixel.
    bool Inside() const {
        const double px = m_X + 0.5, py = m_Y + 0.5;
        bool inside = false;
        for (std::size_t i = 0, j = m_Corners.size() - 1; i < m_Corners.size(); j = i++) {
            const Corner& a = m_Corners[i];
            const Corner& b = m_Corners[j];
            if ((a.y > py) != (b.y > py) && px < (b.x - a.x) * (py - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
        return inside;
    }

    C3do& m_File;
    SceneCaches& m_Caches;
    Mat4 m_Projection;
    Viewport m_Viewport;
    int m_CentreY;
    int m_X, m_Y;
    Primitive m_Primitive = Primitive::Points;
    std::vector<Corner> m_Corners;
    bool m_Behind = false;
    Node* m_Best = nullptr;
    double m_BestDepth = 0;
};
} // namespace

Node* PickPolygon(C3do& file, const ViewSettings3d& view, const ViewCamera& camera,
                  SceneCaches& caches, int x, int y) {
    if (!file.m_TopNode || !view.m_Show3doParts)
        return nullptr;
    // A wire or outlined view is picked by the polygons' areas too.
    ViewSettings3d settings = view;
    settings.showTextures = 0;
    settings.showRandomColors = 0;
    settings.CurrentViewType = 1;
    PickDevice device(file, camera, caches, x, y);
    SceneContext ctx{device, settings, camera, caches};
    // The view's own drawing reports what the walk finds missing (a sprite, a sub-object):
    // not again at every selection or click.
    std::ostream quiet(nullptr);
    ScopedLogs silence(quiet);
    caches.m_Visits = 0;
    DrawNode(ctx, file.m_TopNode, &file, -1);
    return device.Best();
}
