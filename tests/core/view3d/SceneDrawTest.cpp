/*
 * Draws small models built in memory through DrawNode, OpenGLDraw and DrawPlan into devices that
 * record instead of painting, then checks the recorded primitives, calls, textures and log text. A
 * typical test fills a Scene with nodes and settings, draws, and reads back what reached the
 * Scene's device or a recorder of its own. The settings decide what is drawn and how, so they must
 * be set before the drawing they are meant for. The caches and the file belong to the Scene and
 * carry over from one drawing to the next, which is why the case tables make a new Scene on each
 * pass.
 */
#include "view3d/SceneDraw.h"
#include "draw/RecordingCanvas2D.h"
#include "draw/RecordingDevice3D.h"
#include "draw/SceneRecording.h"
#include "foundations/Log.h"
#include "images/Mip.h"
#include "images/Srb.h"
#include "images/Texture.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/Objects.h"
#include "model3do/Polygons.h"
#include "model3do/Selectors.h"
#include "drawing/PlanDraw.h"
#include "draw/ViewCamera.h"
#include "view3d/ViewSettings3d.h"
#include "support/ModelPoints.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace {
// A file built in memory: four points of a unit square, nodes made by the test.
struct Scene {
    C3do file;
    ViewSettings3d settings;
    ViewCamera camera;
    SceneCaches caches;
    RecordingDevice3D device;
    int next = 0;

    Scene() {
        // Points 0 to 3 are the square's corners in order around it; point 4 stands 2 above the
        // first. With five points, an index of 5 or more lies past the table, and the tests use 7
        // and 9 for that.
        const double xyz[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 2}};
        for (const auto& c : xyz)
            AddPointTo(file, c[0], c[1], c[2]);
        // The second argument is the place of the name in the string table, counting a closing
        // zero: "tex" takes 0 to 3, so "other" starts at 4 and ends at 9. A test that adds more
        // names has to go on from 10.
        file.AddString("tex", 0);
        file.AddString("other", 4);
    }
    // Numbers the nodes from 0 up, so no two nodes of a Scene share a number. A null parent leaves
    // the node outside any tree, to be drawn directly or hung in by hand.
    template <class T, class... A> T* Make(Node* parent, A... args) {
        return AddNodeTo<T>(file, parent, next++, args...);
    }
    // Allocate has to come before the indices are written, since it sizes the list they go into.
    // The indices are not checked here, so a test can name a missing point on purpose.
    template <class T> T* Polygon(Node* parent, std::int32_t colour, std::vector<int> vertices) {
        T* p = Make<T>(parent);
        p->Allocate(static_cast<std::int32_t>(vertices.size()));
        for (std::size_t i = 0; i < vertices.size(); ++i)
            p->Vertices()[i] = vertices[i];
        p->m_Colour = colour;
        return p;
    }
    // Draws one node without the framing that OpenGLDraw adds around a whole file. The texture is
    // the string offset of the name in force at the start: 0 stands for "tex", -1 for none.
    void Draw(Node* node, std::int32_t texture = -1) {
        SceneContext ctx{device, settings, camera, caches};
        DrawNode(ctx, node, &file, texture);
    }
};
} // namespace

// One polygon per case, drawn by itself. The view type settles which primitives come out, and the
// node type settles how the colour number is read.
TEST(SceneDraw, PolygonModesAndColourRules) {
    struct Case {
        int viewType;
        bool flat;
        std::int32_t colour;
        std::vector<Primitive> primitives;
        float red;
    };
    // View type 0 gives the outline, 1 the filled polygon and 3 both, the fill first. A flat
    // polygon's colour is split into bytes, so 0x800000 has red 0x80 = 128, sent as 128 / 256. The
    // textured type takes a small number as a palette entry instead, which is why 1 gives a red of
    // 51 and not 0.
    const Case cases[] = {
        {1, true, 0x800000, {Primitive::Polygon}, 128 / 256.0f},
        {0, true, 0x800000, {Primitive::LineLoop}, 128 / 256.0f},
        {3, true, 0x800000, {Primitive::Polygon, Primitive::LineLoop}, 128 / 256.0f},
        {1, false, 1, {Primitive::Polygon}, 51 / 256.0f},          // palette entry 1
        {1, false, 0x00400000, {Primitive::Polygon}, 64 / 256.0f}, // beyond the palette: split
    };
    for (const Case& c : cases) {
        Scene s;
        s.settings.CurrentViewType = c.viewType;
        Node* p =
            c.flat
                ? static_cast<Node*>(s.Polygon<NodePolygonFlat81b>(nullptr, c.colour, {0, 1, 2, 7}))
                : static_cast<Node*>(
                      s.Polygon<NodePolygonTexture81f>(nullptr, c.colour, {0, 1, 2}));
        s.Draw(p);
        ASSERT_EQ(s.device.m_Primitives.size(), c.primitives.size()) << c.viewType;
        for (std::size_t i = 0; i < c.primitives.size(); ++i)
            EXPECT_EQ(s.device.m_Primitives[i].primitive, c.primitives[i]);
        const auto& first = s.device.m_Primitives[0];
        EXPECT_EQ(first.vertices.size(), 3u); // index 7 is past the table
        EXPECT_FLOAT_EQ(first.vertices[0].r, c.red);
        // The outline over a filled polygon has a colour of its own: its green is 1, while
        // 0x800000 has no green at all.
        if (c.viewType == 3) {
            EXPECT_EQ(s.device.m_Primitives[1].vertices[0].g, 1);
        }
    }
}

// All the polygons have colour 0, so a difference between them can only come from the random
// colours. Neighbours differ, and polygon 12 has the colour of polygon 0 again, so the colours
// repeat in a fixed cycle that goes evenly into 12.
TEST(SceneDraw, RandomColoursRunOnAcrossPolygons) {
    Scene s;
    s.settings.showRandomColors = 1;
    Node* root = s.Make<NodeFour>(nullptr);
    for (int i = 0; i < 13; ++i)
        s.Polygon<NodePolygonFlat81b>(root, 0, {0, 1, 2});
    s.Draw(root);
    ASSERT_EQ(s.device.m_Primitives.size(), 13u);
    const auto& a = s.device.m_Primitives[0].vertices[0];
    const auto& b = s.device.m_Primitives[1].vertices[0];
    const auto& m = s.device.m_Primitives[12].vertices[0];
    EXPECT_FALSE(a.r == b.r && a.g == b.g && a.b == b.b);
    EXPECT_TRUE(a.r == m.r && a.g == m.g && a.b == m.b);
}

TEST(SceneDraw, TextureCoordinatesWithoutArraysRepeatTheLastCorner) {
    Scene s;
    s.settings.showTextures = 1;
    // Five corners on purpose, one more than the square has texture corners, to reach the case
    // where the last one is repeated.
    auto* p = s.Polygon<NodePolygonTexture81f>(nullptr, 0, {0, 1, 2, 3, 0});
    p->DropTexCoords();
    std::ostringstream log;
    {
        ScopedLogs logs(log);
        s.Draw(p, 0);
        s.Draw(p, 0); // a missing image is looked for once
    }
    EXPECT_EQ(log.str(), "Failed to Find Image File (either in track or locally)tex.mip\n");
    const auto& v = s.device.m_Primitives[0].vertices;
    ASSERT_EQ(v.size(), 5u);
    // Vertex 2 has the corner (1, 1), sent as (1, 0). Vertex 4 has no corner left and takes the
    // last one, (0, 1), sent as (0, 0).
    EXPECT_EQ(v[2].u, 1);
    EXPECT_EQ(v[2].v, 0); // (1, 1) sent as (u, 1 - v)
    EXPECT_EQ(v[4].u, 0);
    EXPECT_EQ(v[4].v, 0);
    // Texturing is switched off at the end, so that what is drawn next does not inherit it.
    EXPECT_EQ(s.device.m_Calls.back(), "disableTexture");
}

TEST(SceneDraw, AMipWithoutAPictureTexturesWithThePlaceholder) {
    Scene s;
    s.settings.showTextures = 1;
    auto* p = s.Polygon<NodePolygonTexture81f>(nullptr, 0, {0, 1, 2});
    // The file is given the address of this local, so it only borrows the mip and must not free
    // it.
    CMip mip;
    mip.m_Loaded = 1; // read, but without an image
    s.file.m_TextureImages[0] = &mip;
    s.Draw(p, 0);
    ASSERT_EQ(s.device.m_Uploads.size(), 1u);
    // The pixels are compared, not just the call, because an upload of some other picture would
    // also count as one.
    EXPECT_EQ(*s.device.m_Uploads[0], PlaceholderTexturePixels());
    EXPECT_NE(std::find(s.device.m_Calls.begin(), s.device.m_Calls.end(), "enableTexture"),
              s.device.m_Calls.end());
}

// A child is drawn when its distance is not below the draw distance: at 50, the children at 100
// and 60 stay and the one at 0 goes. The negative settings are special: -1 draws only the last
// child, -2 draws every child and -3 none.
TEST(SceneDraw, DistanceSwitchChoosesChildren) {
    struct Case {
        int drawDistance;
        std::vector<int> drawn;
    };
    const Case cases[] = {{0, {0, 1, 3}}, {50, {1, 3}}, {-1, {3}}, {-2, {0, 1, 2, 3}}, {-3, {}}};
    for (const Case& c : cases) {
        Scene s;
        s.settings.m_DrawDistance = c.drawDistance;
        auto* sw = s.Make<NodeEleven>(nullptr);
        // These go by place in the child list, where the null child takes place 2. Polygons 0 and
        // 1 therefore have 0 and 100, polygon 2 has -5 and polygon 3 has 60.
        sw->m_Distances = {0, 100, 0, -5, 60};
        for (int i = 0; i < 4; ++i) {
            if (i == 2)
                sw->m_Children.push_back(nullptr); // a missing child
            // Made without a parent and then added by hand, so that the null child keeps its place
            // among the others. The colour i is the polygon's mark, as it ends up in the lowest
            // byte, blue.
            sw->m_Children.push_back(s.Polygon<NodePolygonFlat81b>(nullptr, i, {0, 1, 2}));
        }
        std::vector<int> drawn;
        s.Draw(sw);
        // Blue was sent as i / 256, so multiplying by 256 gives i back; the half added rounds
        // instead of cutting off.
        for (const auto& prim : s.device.m_Primitives)
            drawn.push_back(static_cast<int>(prim.vertices[0].b * 256 + 0.5f));
        EXPECT_EQ(drawn, c.drawn) << c.drawDistance;
    }
}

TEST(SceneDraw, DisplayClassesAndTextureNames) {
    Scene s;
    s.settings.showRoads = 0;
    s.settings.showTextures = 1;
    auto* root = s.Make<NodeFour>(nullptr);
    // Display class 0 goes with showRoads, so switching that off drops this selector together with
    // the polygon below it. Class 13 is not touched by it.
    auto* hidden = s.Make<NodeSelection4>(root, -1);
    hidden->m_DisplayClass = 0;
    s.Polygon<NodePolygonFlat81b>(hidden, 0, {0, 1, 2});
    auto* shown = s.Make<NodeSelection5>(root, -1);
    shown->m_DisplayClass = 13;
    shown->m_StringOffset = 4;
    s.Polygon<NodePolygonTexture81f>(shown, 0, {0, 1, 2});
    std::ostringstream log;
    {
        ScopedLogs logs(log);
        // No texture is passed in, so the name in the log can only have come from the selector
        // above the polygon.
        s.Draw(root);
    }
    EXPECT_EQ(s.device.m_Primitives.size(), 1u);
    EXPECT_NE(log.str().find("other.mip"), std::string::npos); // the selector's name in force
}

// The two node types combine the same kind of move and turn in opposite orders. In the recordings
// x, y and z are the coordinates as sent, and wx, wy and wz are those after the matrices.
TEST(SceneDraw, TransformsPlaceTheirChildren) {
    Scene s;
    auto* d = s.Make<NodeD>(nullptr);
    d->m_X = 10;
    d->m_A = 90; // about Z
    s.Polygon<NodePolygonFlat81b>(d, 0, {1, 2, 3});
    s.Draw(d);
    auto points = s.device.Of(Primitive::Points);
    ASSERT_EQ(points.size(), 1u); // sub-object location, magenta
    // The marker is sent at x = 10 in the parent's frame, not at 0 inside the node's own.
    EXPECT_EQ(points[0].vertices[0].x, 10);
    EXPECT_EQ(points[0].vertices[0].r, 1);
    EXPECT_EQ(points[0].vertices[0].b, 1);
    EXPECT_EQ(points[0].pointSize, 5);
    // The turn comes first here: (1, 0, 0) turned by 90 degrees is (0, 1, 0), and the move then
    // makes it (10, 1, 0). The other order would give (0, 11, 0).
    const auto v = s.device.Of(Primitive::Polygon).at(0).vertices[0]; // point (1, 0, 0)
    EXPECT_NEAR(v.wx, 10, 1e-6);
    EXPECT_NEAR(v.wy, 1, 1e-6);
    // Each matrix pushed for a node has to be popped after its children, or the nodes drawn later
    // would be moved as well.
    EXPECT_EQ(s.device.m_Stack.size(), 0u);

    Scene t;
    t.settings.showSubObjectLocations = 0;
    auto* pos = t.Make<NodeSixteen>(nullptr);
    pos->m_X = 5;
    pos->m_A = 90; // rotation first, then the translation in the turned frame
    t.Polygon<NodePolygonFlat81b>(pos, 0, {0, 1, 2});
    t.Draw(pos);
    EXPECT_TRUE(t.device.Of(Primitive::Points).empty());
    // Vertex 0 is the origin, so it shows the move alone. Five along the turned x axis is five
    // along the file's y axis, hence (0, 5, 0).
    const auto w = t.device.Of(Primitive::Polygon).at(0).vertices[0];
    EXPECT_NEAR(w.wx, 0, 1e-6);
    EXPECT_NEAR(w.wy, 5, 1e-6);
}

TEST(SceneDraw, DepthGuardAndCycles) {
    Scene s;
    Node* parent = s.Make<NodeFour>(nullptr);
    Node* top = parent;
    // The top node is at depth 1, so 49 more bring the last group to depth 50.
    for (int i = 0; i < 49; ++i)
        parent = s.Make<NodeFour>(parent);
    s.Polygon<NodePolygonFlat81b>(parent, 0, {0, 1, 2}); // depth 51: below the guard
    s.Draw(top);
    EXPECT_TRUE(s.device.m_Primitives.empty());

    Scene c;
    Node* a = c.Make<NodeFour>(nullptr);
    Node* b = c.Make<NodeFour>(a);
    b->m_Children.push_back(a); // a loop back to the top
    c.Polygon<NodePolygonFlat81b>(b, 0, {0, 1, 2});
    c.Draw(a);
    // Exactly one polygon shows that a node already on the current path is not entered again. The
    // depth guard alone would let the loop draw it many times before stopping.
    EXPECT_EQ(c.device.m_Primitives.size(), 1u);
}

// Both objects lack a file to load, but only the second leaves a message. The marker of an
// object's origin does not depend on finding its file, though it does go away when showObjects is
// off.
TEST(SceneDraw, SubObjectsNamedSkyAreNeverLookedUp) {
    Scene s;
    s.settings.showObjects = 1;
    s.file.AddString("SKY", 10);
    s.file.AddString("nowhere", 14);
    auto* sky = s.Make<Node3doObject>(nullptr);
    sky->m_StringOffset = 10;
    auto* missing = s.Make<Node3doObject>(nullptr);
    missing->m_StringOffset = 14;
    std::ostringstream log;
    {
        ScopedLogs logs(log);
        s.Draw(sky);
        s.Draw(missing);
    }
    EXPECT_EQ(log.str(), "Failed to load subObject nowhere\n");
    EXPECT_EQ(s.device.Of(Primitive::Points).size(), 2u); // both mark their origin

    s.settings.showObjects = 0;
    s.device.m_Primitives.clear();
    s.Draw(missing);
    EXPECT_TRUE(s.device.m_Primitives.empty());
}

TEST(SceneDraw, FileDrawingBoundsBoxPointsAndSelection) {
    Scene s;
    s.file.m_TopNode = s.Polygon<NodePolygonFlat81b>(nullptr, 0, {0, 1, 2});
    s.settings.showPoints = 1;
    s.file.m_SelectedPoint = s.file.m_Points[2].get();
    SceneContext ctx{s.device, s.settings, s.camera, s.caches};
    // Drawing a whole file also works out its bounds, so the centre is set by this call: z runs
    // from 0 to 2 and its middle is 1.
    OpenGLDraw(ctx, s.file, -1);
    EXPECT_DOUBLE_EQ(s.file.m_Centre[2], 1);
    auto points = s.device.Of(Primitive::Points);
    ASSERT_EQ(points.size(), 2u);
    // All the points go out as one primitive of five vertices; the selected one is then drawn
    // again by itself, larger.
    EXPECT_EQ(points[0].vertices.size(), 5u);
    EXPECT_EQ(points[1].pointSize, 8);
    // Scaled by 3 about the centre (0.5, 0.5, 1).
    EXPECT_NEAR(points[0].vertices[0].wx, -1.5, 1e-9);
    EXPECT_NEAR(points[0].vertices[0].wz, -3, 1e-9);

    RecordingDevice3D drag;
    // From here on the camera counts as being dragged, for both drawings below, as the button is
    // not released. Each has a fresh device so that its primitives can be counted alone.
    s.camera.LeftButtonDown(0, 0, false);
    SceneContext dctx{drag, s.settings, s.camera, s.caches};
    OpenGLDraw(dctx, s.file, -1);
    ASSERT_EQ(drag.m_Primitives.size(), 1u);
    // A box has twelve edges of two ends each, which makes 24 vertices. Even the points, still
    // switched on, are left out.
    EXPECT_EQ(drag.m_Primitives[0].vertices.size(), 24u); // the box only

    RecordingDevice3D full;
    s.settings.fullSceneWhileRotating = 1;
    SceneContext fctx{full, s.settings, s.camera, s.caches};
    OpenGLDraw(fctx, s.file, -1);
    EXPECT_EQ(full.Of(Primitive::Polygon).size(), 1u);
}

// The two distances are the lower bound and a measured one. The model is 2 high at first and gets
// 50; with point 4 at -100 it is 100 high and gets six times that. The centre of 42 is not the
// model's, so it would change if measuring wrote its result there.
TEST(SceneDraw, FitViewDistanceKeepsTheCentre) {
    Scene s;
    s.file.m_Centre[0] = 42;
    EXPECT_DOUBLE_EQ(FitViewDistance(s.file), 50);
    EXPECT_EQ(s.file.m_Centre[0], 42);
    s.file.m_Points[4]->m_Z = -100;
    EXPECT_DOUBLE_EQ(FitViewDistance(s.file), 600);
}

TEST(PlanDraw, PolygonEdgesWithoutTheClosingOneAndObjectNames) {
    Scene s;
    auto* root = s.Make<NodeFour>(nullptr);
    s.Polygon<NodePolygonFlat81b>(root, 0, {0, 1, 2});
    s.Polygon<NodePolygonFlat81b>(root, 0, {0, 9, 2});
    auto* pos = s.Make<Node3doObjectPosition>(root);
    pos->m_X = 4;
    pos->m_Y = 8;
    auto* obj = s.Make<Node3doObject>(pos);
    obj->m_StringOffset = 4;
    RecordingCanvas2D canvas;
    Painter2D painter(&canvas);
    painter.m_Scale = 1;
    DrawPlan(root, s.file, painter, true);
    auto lines = canvas.Of(RecordingCanvas2D::Op::Line);
    // The triangle gives 0-1 and 1-2 but not 2-0. Both edges of the second polygon touch point 9,
    // so neither is drawn.
    ASSERT_EQ(lines.size(), 2u); // a triangle draws two edges; edges to point 9 none
    // The plan's y axis points up and the canvas's down, so at scale 1 the point (1, 1) lands on
    // (1, -1).
    EXPECT_EQ(lines[1].points[1], (ScreenPoint{1, -1}));
    auto texts = canvas.Of(RecordingCanvas2D::Op::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "other");
    EXPECT_EQ(canvas.Of(RecordingCanvas2D::Op::Icon).at(0).resource, 131);
    // The name stands at the place of the position node above the object, (4, 8) with y turned
    // over.
    EXPECT_EQ(texts[0].points[0], (ScreenPoint{4, -8}));
}

// Each case names a builder for the node and a change to the default settings. The recorded pairs
// are compared as a whole, so an extra primitive or a different order fails too.
TEST(SceneDraw, SpritesPlanesRoomsLinesAndMarkedPoints) {
    struct Case {
        const char* what;
        std::function<Node*(Scene&)> build;
        std::function<void(ViewSettings3d&)> set;
        std::vector<std::pair<Primitive, std::size_t>> expected; // primitive, vertex count
    };
    auto sprite = [](Scene& s) {
        auto* n = s.Make<NodeSrb>(nullptr);
        n->m_StringOffset = -1; // no name: nothing is looked up
        n->m_PointIndex = 4;
        return static_cast<Node*>(n);
    };
    // The polygon below the plane node is drawn whether or not planes are shown. When they are,
    // the plane's own line and square come before it.
    auto plane = [](Scene& s) {
        auto* p = new CPlanes();
        for (int i = 0; i < 4; ++i)
            p->m_Values[i].m_Value = i == 2 ? 1 : 0;
        s.file.AddPlane(p);
        auto* n = s.Make<NodeSix>(nullptr);
        n->m_PlaneIndex = 0;
        s.Polygon<NodePolygonFlat81b>(n, 0, {0, 1, 2});
        return static_cast<Node*>(n);
    };
    auto room = [](Scene& s) {
        auto* n = s.Make<NodeNineteen>(nullptr);
        // Eight corners are needed for the box; repeating the square gives a flat one, which still
        // has twelve edges and so 24 vertices.
        n->m_BoxPoints = {0, 1, 2, 3, 0, 1, 2, 3};
        return static_cast<Node*>(n);
    };
    auto line = [](Scene& s) {
        auto* n = s.Make<NodeLine815>(nullptr);
        // Read in pairs, 0-1 and 2-9.
        n->m_LinePoints = {0, 1, 2, 9};
        return static_cast<Node*>(n);
    };
    auto marked = [](Scene& s) {
        auto* n = s.Make<NodeA03>(nullptr);
        n->m_PointIndex = 3;
        return static_cast<Node*>(n);
    };
    auto none = [](ViewSettings3d&) {};
    const Case cases[] = {
        {"sprites hidden", sprite, none, {}},
        {"sprite", sprite, [](ViewSettings3d& s) { s.showSrbs = 1; }, {{Primitive::Polygon, 4}}},
        {"sprite wireframe",
         sprite,
         [](ViewSettings3d& s) {
             s.showSrbs = 1;
             s.CurrentViewType = 0;
         },
         {{Primitive::LineLoop, 4}}},
        {"planes hidden", plane, none, {{Primitive::Polygon, 3}}},
        {"plane",
         plane,
         [](ViewSettings3d& s) { s.showPlanes = 1; },
         {{Primitive::Lines, 2}, {Primitive::Polygon, 4}, {Primitive::Polygon, 3}}},
        {"room", room, none, {{Primitive::Lines, 24}}},
        {"rooms hidden", room, [](ViewSettings3d& s) { s.showRooms = 0; }, {}},
        {"line", line, none, {{Primitive::Lines, 2}}}, // the pair with point 9 is skipped
        {"marked point", marked, none, {{Primitive::Points, 1}}},
    };
    for (const Case& c : cases) {
        Scene s;
        c.set(s.settings);
        Node* n = c.build(s);
        s.Draw(n);
        std::vector<std::pair<Primitive, std::size_t>> got;
        for (const auto& p : s.device.m_Primitives)
            got.emplace_back(p.primitive, p.vertices.size());
        EXPECT_EQ(got, c.expected) << c.what;
    }
    // The sprite stands in the X-Z plane on its point, 0.5 wide and high without a sprite file.
    Scene s;
    s.settings.showSrbs = 1;
    s.Draw(sprite(s));
    const auto v = s.device.m_Primitives.at(0).vertices;
    // Point 4 is at x = 0 and z = 2, so half the width to the left is -0.25 and the full height
    // above the point is 2.5.
    EXPECT_DOUBLE_EQ(v[0].x, -0.25);
    EXPECT_DOUBLE_EQ(v[2].z, 2.5);
    EXPECT_EQ(v[0].r, 0); // black without textures
}

TEST(SceneDraw, ARecordedSpriteLeavesItsBackgroundSeeThrough) {
    // A 2 x 1 sprite: its left pixel the background (nibble 0), its right one the figure.
    // A textured polygon shows the same picture whole.
    CSrb sprite;
    sprite.m_Loaded = 1;
    sprite.m_Mip = std::make_unique<CMip>();
    sprite.m_Mip->m_Loaded = 1;
    const std::uint8_t indices[] = {kSpriteTransparentIndex, 2};
    sprite.m_Mip->m_Image.Create(2, 1, indices, 0);
    struct Case {
        const char* what;
        int viewType;
        bool cutOut;
    };
    // A sprite is cut out where it is filled. As the polygon shows the same mip whole, the two
    // cannot share one texture, and the filled cases record two. Wireframe records one, without
    // see-through texels.
    const Case cases[] = {{"filled", 1, true}, {"outlined", 3, true}, {"wireframe", 0, false}};
    for (const Case& c : cases) {
        Scene s;
        s.settings.showTextures = 1;
        s.settings.showSrbs = 1;
        s.settings.CurrentViewType = c.viewType;
        // The sprite comes before the polygon in the group, so its texture is the first one
        // recorded.
        auto* group = s.Make<NodeFour>(nullptr);
        auto* n = s.Make<NodeSrb>(group);
        n->m_StringOffset = 0;
        n->m_PointIndex = 4;
        n->m_Sprite = &sprite;
        s.Polygon<NodePolygonTexture81f>(group, 0, {0, 1, 2});
        s.file.m_TextureImages[0] = sprite.m_Mip.get();
        SceneRecording rec;
        {
            SceneRecorder recorder(rec);
            SceneContext ctx{recorder, s.settings, s.camera, s.caches};
            DrawNode(ctx, group, &s.file, 0);
        }
        ASSERT_EQ(rec.m_Textures.size(), c.cutOut ? 2u : 1u) << c.what;
        const TextureRgb& first = *rec.m_Textures[0];
        ASSERT_EQ(HasAlpha(first), c.cutOut) << c.what;
        if (c.cutOut) {
            // Texels of the left half come from the background, of the right from the figure.
            const std::size_t row = 4 * 128u * 70u;
            // A row holds 128 texels of four bytes, the last of them alpha, and the sample is
            // taken from row 70. Columns 10 and 100 lie well inside the left and right halves,
            // which meet at 64.
            EXPECT_EQ(first[row + 4 * 10 + 3], 0) << c.what;
            EXPECT_EQ(first[row + 4 * 100 + 3], 255) << c.what;
            EXPECT_FALSE(HasAlpha(*rec.m_Textures[1])) << c.what;
        }
    }
}

TEST(SceneDraw, SharedSubTreesStopAtTheFrameLimit) {
    // Each level holds the next one twice: 2^40 paths to the polygon at the bottom.
    Scene s;
    // The polygon ends up at depth 42, which the depth guard still allows, so only the limit on
    // visits can end this drawing in reasonable time.
    Node* top = s.Make<NodeFour>(nullptr);
    Node* level = top;
    for (int i = 0; i < 40; ++i) {
        Node* next = s.Make<NodeFour>(level);
        // Make has already hung the node below its parent once; this is the second time.
        level->m_Children.push_back(next);
        level = next;
    }
    s.Polygon<NodePolygonFlat81b>(level, 0, {0, 1, 2});
    s.file.m_TopNode = top;
    s.caches.m_VisitLimit = 10000;
    std::ostringstream log;
    {
        ScopedLogs logs(log);
        SceneContext ctx{s.device, s.settings, s.camera, s.caches};
        OpenGLDraw(ctx, s.file, -1);
        OpenGLDraw(ctx, s.file, -1);
    }
    EXPECT_GT(s.device.Of(Primitive::Polygon).size(), 0u);
    // The count stops on the limit itself, also after the second drawing.
    EXPECT_EQ(s.caches.m_Visits, 10000);
    EXPECT_EQ(log.str().find("Drawing stopped"), 0u);
    EXPECT_EQ(log.str().find("Drawing stopped", 1), std::string::npos); // said once
}
