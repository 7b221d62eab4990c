#include "view3d/PolygonPick.h"

#include "draw/PointTools.h"
#include "draw/ViewCamera.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/Objects.h"
#include "model3do/Polygons.h"
#include "model3do/Selectors.h"
#include "view3d/SceneDraw.h"
#include "view3d/ViewSettings3d.h"
#include "support/ModelPoints.h"

#include <gtest/gtest.h>

namespace {
// Looking down on the file from above (+z nearer), its nodes made by the test.
struct Picking {
    C3do file;
    ViewSettings3d settings;
    ViewCamera camera;
    SceneCaches caches;
    int next = 0;

    Picking() {
        camera.Resize(400, 400);
        camera.m_RotX = camera.m_RotY = camera.m_RotZ = 0;
        camera.m_Distance = 60;
        file.m_TopNode = Make<NodeFour>(nullptr);
    }
    template <class T, class... A> T* Make(Node* parent, A... args) {
        return AddNodeTo<T>(file, parent, next += 16, args...);
    }
    // A square of side `size` with its low corner at (x, y), at height z.
    Node* Square(Node* parent, double x, double y, double z, double size) {
        const int first = static_cast<int>(file.m_Points.size());
        for (const auto& c : {std::array{0, 0}, {1, 0}, {1, 1}, {0, 1}})
            AddPointTo(file, x + c[0] * size, y + c[1] * size, z);
        auto* p = Make<NodePolygonFlat81b>(parent);
        p->Allocate(4);
        for (int k = 0; k < 4; ++k)
            p->Vertices()[k] = first + k;
        return p;
    }
    Node* At(double x, double y) {
        const Mat4 mv = points3d::FileFrame(camera, file.m_Centre);
        auto w = ProjectPoint(x, y, 0, mv, camera.Projection(), camera.GetViewport());
        return PickPolygon(file, settings, camera, caches, static_cast<int>(std::trunc(w->x)),
                           points3d::MirrorY(camera.m_Height / 2, w->y));
    }
};
} // namespace

TEST(PolygonPick, TheNearestPolygonDrawnUnderTheClick) {
    Picking p;
    Node* low = p.Square(p.file.m_TopNode, 0, 0, 0, 4);
    Node* high = p.Square(p.file.m_TopNode, 2, 2, 2, 4);
    auto* moved = p.Make<NodeD>(p.file.m_TopNode);
    moved->m_X = 20;
    Node* placed = p.Square(moved, 0, 0, 0, 2);
    auto* walls = p.Make<NodeSelection4>(p.file.m_TopNode, -1);
    walls->m_DisplayClass = 2;
    Node* hidden = p.Square(walls, -10, -10, 5, 40);
    // Above the eye: nowhere on the screen, though its corners project somewhere.
    p.Square(p.file.m_TopNode, -100, -100, 50, 200);
    p.settings.showWalls = 0;
    struct Case {
        double x, y;
        Node* picked;
    };
    const Case cases[] = {
        {1, 1, low},         // the low square alone
        {3, 3, high},        // both: the high one is nearer
        {5, 5, high},        // the high square alone
        {21, 1, placed},     // under its node's move
        {1, 1 + 20, nullptr}, // on nothing
        {-5, -5, nullptr},    // only the hidden class's square is there
    };
    for (const Case& c : cases)
        EXPECT_EQ(p.At(c.x, c.y), c.picked) << c.x << "," << c.y;
    // Shown, the walls' square is the nearest everywhere it lies.
    p.settings.showWalls = 1;
    EXPECT_EQ(p.At(3, 3), hidden);
    // Wireframe views pick by the polygons' areas too.
    p.settings.showWalls = 0;
    p.settings.CurrentViewType = 0;
    EXPECT_EQ(p.At(1, 1), low);
    // No parts drawn, nothing picked.
    p.settings.m_Show3doParts = 0;
    EXPECT_EQ(p.At(1, 1), nullptr);
}
