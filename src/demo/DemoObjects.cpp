/*
 * Builds two small scenery models, each through its own ModelBuilder: a root node, groups hung
 * under it, then points and polygons added to those groups. Finish is called on the root once the
 * faces are in, and Release then hands the model to the caller. Both models stand on z = 0 with
 * their front towards +y.
 */
#include "demo/DemoObjects.h"

#include "demo/ModelBuilder.h"
#include "model3do/Groups.h"

namespace {
constexpr std::int32_t kConcrete = 0x9A9A94;
constexpr std::int32_t kDarkConcrete = 0x6E6E6A;
constexpr std::int32_t kRoof = 0xC8CCD0;
constexpr std::int32_t kWhite = 0xE8E8E4;
constexpr std::int32_t kOrange = 0xE07020;
constexpr std::int32_t kDoor = 0x40362C;
constexpr std::int32_t kRedRoof = 0xA02818;
} // namespace

std::unique_ptr<C3do> BuildGrandstand() {
    ModelBuilder b("stand.3do");
    auto* root = b.Make<NodeFour>(nullptr);
    NodeFour* seats = b.TextureGroup(root, "stand", 3);
    NodeFour* shell = b.ClassGroup(root, 3);
    constexpr double half = 25, rowDepth = 2, rowRise = 1.0, first = 0.8;
    constexpr int rows = 6;
    // With six rows the back lies at y = -12 and the last row at 0.8 + 1.0 * 5 = 5.8 m, which puts
    // the top of the back wall at 9.3 m.
    const double back = -rowDepth * rows, top = first + rowRise * (rows - 1);
    for (int r = 0; r < rows; ++r) {
        const double y0 = -rowDepth * r, y1 = y0 - rowDepth, z = first + rowRise * r;
        // Each riser starts at the height of the row in front, the first one at the ground: row 0
        // spans 0 to 0.8 m, row 1 spans 0.8 to 1.8 m.
        const double below = r == 0 ? 0 : z - rowRise;
        b.Textured(seats,
                   {b.Point(-half, y0, z), b.Point(half, y0, z), b.Point(half, y1, z),
                    b.Point(-half, y1, z)},
                   {0, 6, 6, 0}, {0, 0, 1, 1}, kConcrete);
        b.Flat(shell,
               {b.Point(-half, y0, below), b.Point(half, y0, below), b.Point(half, y0, z),
                b.Point(-half, y0, z)},
               kDarkConcrete);
    }
    const double wallTop = top + 3.5;
    b.Flat(shell,
           {b.Point(-half, back, 0), b.Point(half, back, 0), b.Point(half, back, wallTop),
            b.Point(-half, back, wallTop)},
           kConcrete);
    // The top edge of each end wall runs straight from 0.8 m at the front to 9.3 m at the back,
    // steeper than the rows, so it stays at or above every row's front edge.
    for (double x : {-half, half})
        b.Flat(shell,
               {b.Point(x, 0, 0), b.Point(x, back, 0), b.Point(x, back, wallTop),
                b.Point(x, 0, first)},
               kConcrete);
    // The roof slopes down towards the track.
    b.Flat(shell,
           {b.Point(-half - 1, back - 1, wallTop + 0.5), b.Point(half + 1, back - 1, wallTop + 0.5),
            b.Point(half + 1, 1, wallTop - 1), b.Point(-half - 1, 1, wallTop - 1)},
           kRoof);
    b.Finish(root);
    return b.Release();
}

std::unique_ptr<C3do> BuildMarshalHut() {
    ModelBuilder b("hut.3do");
    auto* root = b.Make<NodeFour>(nullptr);
    NodeFour* walls = b.ClassGroup(root, 3);
    constexpr double hx = 1.5, hy = 1.25, h = 2.6;
    // Corners 0 to 3 go round the floor and c[i + 4] lies above c[i], so a wall takes two
    // neighbouring floor corners and the two above them. Neighbouring walls share these points.
    const std::int32_t c[8] = {b.Point(-hx, -hy, 0), b.Point(hx, -hy, 0),  b.Point(hx, hy, 0),
                               b.Point(-hx, hy, 0),  b.Point(-hx, -hy, h), b.Point(hx, -hy, h),
                               b.Point(hx, hy, h),   b.Point(-hx, hy, h)};
    b.Flat(walls, {c[0], c[1], c[5], c[4]}, kOrange);
    b.Flat(walls, {c[1], c[2], c[6], c[5]}, kWhite);
    b.Flat(walls, {c[2], c[3], c[7], c[6]}, kOrange);
    b.Flat(walls, {c[3], c[0], c[4], c[7]}, kWhite);
    // The door faces the track (+y), standing just proud of the wall.
    b.Flat(walls,
           {b.Point(-0.45, hy + 0.01, 0), b.Point(0.45, hy + 0.01, 0),
            b.Point(0.45, hy + 0.01, 2.0), b.Point(-0.45, hy + 0.01, 2.0)},
           kDoor);
    // One sloping face overhangs the walls by 0.3 m on every side and rises from 2.6 m at the back
    // to 2.9 m over the door.
    b.Flat(walls,
           {b.Point(-hx - 0.3, -hy - 0.3, h), b.Point(hx + 0.3, -hy - 0.3, h),
            b.Point(hx + 0.3, hy + 0.3, h + 0.3), b.Point(-hx - 0.3, hy + 0.3, h + 0.3)},
           kRedRoof);
    b.Finish(root);
    return b.Release();
}
