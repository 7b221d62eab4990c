/*
 * Checks that a 3D view patched after an edit matches a view recorded from nothing, and that edits
 * a patch cannot cover make it record again. Model builds a small scene in memory, a LiveScene
 * records it, an edit's Change goes in through NoteChange, and the next Update either patches the
 * recording or walks the file anew. That order matters: Update, change the model, NoteChange,
 * Update. FreshRecording supplies the reference and ExpectSame compares the two. The last test
 * needs no scene: it checks when a point move leaves the bounds valid and when it marks them for
 * computing again.
 */
#include "documents/SceneChanges.h"

#include "documents/Change.h"
#include "documents/PointEdits.h"
#include "draw/ViewCamera.h"
#include "images/Mip.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/Objects.h"
#include "model3do/Polygons.h"
#include "model3do/Selectors.h"
#include "support/ModelPoints.h"
#include "view3d/LiveScene.h"
#include "view3d/SceneDraw.h"
#include "view3d/ViewSettings3d.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace {
// Points of [-1, 2]^3 and a tree that uses them every way the walk can: polygons alone, one
// point shared by a flat, a textured and a placed polygon, a sprite, a line, a room and a
// marked point each on points of their own, and a last polygon whose colour the walk ends on.
struct Model {
    C3do sub; // a sub-object the file places
    C3do file;
    // The file keeps pointers to this image and to sub, so a Model has to stay where it was built:
    // the file of a copy would still point into the first one.
    CMip image;
    // One counter numbers the nodes of both files, so the sub-object's polygon takes a number that
    // no node of the file has.
    int next = 0;

    template <class T, class... A> T* Make(Node* parent, A... args) {
        return MakeIn<T>(file, parent, args...);
    }
    template <class T, class... A> T* MakeIn(C3do& in, Node* parent, A... args) {
        return AddNodeTo<T>(in, parent, next++, args...);
    }
    // Without a C3do the polygon goes into file. The vertices are indices into the point table of
    // the C3do it belongs to, and Allocate has to set their count before they are written.
    template <class T>
    T* Polygon(Node* parent, std::int32_t colour, std::vector<int> vertices, C3do* in = nullptr) {
        T* p = MakeIn<T>(in ? *in : file, parent);
        p->Allocate(static_cast<std::int32_t>(vertices.size()));
        for (std::size_t i = 0; i < vertices.size(); ++i)
            p->Vertices()[i] = vertices[i];
        p->m_Colour = colour;
        return p;
    }
    Model() {
        // Points 6 and 7 alone reach the bounds, which puts the centre at (0.5, 0.5, 0.5). The
        // other points can move within [-1, 2] without shifting it.
        const double xyz[][3] = {
            {0, 0, 0},       // 0
            {1, 0, 0},       // 1
            {1, 1, 0},       // 2
            {0, 1, 0},       // 3
            {0, 0, 1},       // 4
            {1, 0, 1},       // 5
            {2, 2, 2},       // 6: the upper corner
            {-1, -1, -1},    // 7: the lower corner
            {0.5, 0.5, 0.5}, // 8: the sprite's
            {0.2, 0.3, 0.4}, // 9: the line's
            {0.4, 0.1, 0.3}, // 10: the room's
            {0.1, 0.8, 0.2}, // 11: the marked point
            {0.6, 0.2, 0.1}, // 12: shared by three polygons
            {0.3, 0.3, 0.3}, // 13: used by nothing
            {0.7, 0.6, 0.9}, // 14: the line's other end
        };
        for (const auto& c : xyz)
            AddPointTo(file, c[0], c[1], c[2]);
        file.AddString("tex", 0);
        std::vector<std::uint8_t> pixels(16 * 16);
        // Gives 0, 37, 74 and so on, wrapping to 9 at k = 7, so neighbouring pixels differ.
        for (std::size_t k = 0; k < pixels.size(); ++k)
            pixels[k] = static_cast<std::uint8_t>((k * 37) % 250);
        image.m_Image.Create(16, 16, pixels.data(), 0);
        image.m_Loaded = 1;

        Node* root = Make<NodeFour>(nullptr);
        file.m_TopNode = root;
        Polygon<NodePolygonFlat81b>(root, 0x804020, {1, 2, 3, 12});
        auto* placed = Make<NodeD>(root);
        placed->m_X = 1;
        placed->m_A = 33;
        placed->m_B = 12;
        auto* textured = Make<NodeSelection1>(placed, -1);
        textured->m_StringOffset = 0;
        auto* t = Polygon<NodePolygonTexture81f>(textured, 3, {12, 4, 5});
        file.m_TextureImages[0] = &image;
        // The corners get (0, 0), (0.3, 0.7) and (0.6, 0), so corners that change places show up
        // in the u/v comparison.
        for (int k = 0; k < 3; ++k) {
            t->U()[k] = 0.3f * k;
            t->V()[k] = 0.7f * (k % 2);
        }
        Polygon<NodePolygonFlat81b>(placed, 0x2080c0, {12, 5, 6, 7});
        auto* sprite = Make<NodeSrb>(root);
        sprite->m_StringOffset = -1;
        sprite->m_PointIndex = 8;
        auto* line = Make<NodeLine815>(root);
        line->m_LinePoints = {9, 14};
        auto* room = Make<NodeNineteen>(root);
        room->m_BoxPoints = {10, 10, 10, 10, 10, 10, 10, 10};
        auto* marked = Make<NodeA03>(root);
        marked->m_PointIndex = 11;
        // The sub-object has its own point table: its polygon's indices 0 to 2 mean these points,
        // not the file's first three.
        for (const auto& c : {std::array{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {0.0, 1.0, 1.0}})
            AddPointTo(sub, c[0], c[1], c[2]);
        sub.m_Loaded = 1;
        sub.m_TopNode = Polygon<NodePolygonFlat81b>(nullptr, 0xc08040, {0, 1, 2}, &sub);
        Make<Node3doObject>(root)->m_SubObject = &sub;
        // Has to stay the root's last child, because the walk ends on its colour. It shares point
        // 4 with the textured polygon, so moving that point changes both polygons and, when lit,
        // the final colour.
        Polygon<NodePolygonFlat81b>(root, 0x40c040, {1, 4, 5});
    }
};

ViewSettings3d LitSettings() {
    ViewSettings3d s;
    s.shadePolygons = 1; // colours follow each polygon's plane
    s.showTextures = 1;
    s.showSrbs = 1;
    s.showAxis = 0; // so that the walk's last colour is its last polygon's
    s.showObjects = 1;
    return s;
}

// The recording a new view of the file as it now is makes (its bounds computed afresh).
SceneRecording FreshRecording(C3do& file, const ViewSettings3d& settings,
                              const ViewCamera& camera) {
    // Makes the reference compute its centre from the points, whatever bounds the file kept. This
    // changes the file, so call it after the Update being judged, not before.
    file.m_BoundsDirty = 1;
    LiveScene scene;
    SceneCaches caches;
    scene.Update(settings, camera, &file, caches);
    return scene.Recording();
}

// The first byte at which two arrays differ (their sizes first), or -1.
template <class T> long FirstDifference(const std::vector<T>& a, const std::vector<T>& b) {
    // Unequal sizes give 0, the same answer as a difference in the first byte, so a caller can
    // rely on no more than -1 or not.
    if (a.size() != b.size())
        return 0;
    // Bytes are stricter than values: for floating-point elements 0.0 and -0.0 differ, while two
    // NaNs with the same bits are equal.
    const auto* x = reinterpret_cast<const unsigned char*>(a.data());
    const auto* y = reinterpret_cast<const unsigned char*>(b.data());
    for (std::size_t i = 0; i < a.size() * sizeof(T); ++i)
        if (x[i] != y[i])
            return static_cast<long>(i);
    return -1;
}

void ExpectSame(const SceneRecording& a, const SceneRecording& b, const std::string& what) {
    EXPECT_EQ(FirstDifference(a.m_Positions, b.m_Positions), -1) << what << ": positions";
    EXPECT_EQ(FirstDifference(a.m_Colours, b.m_Colours), -1) << what << ": colours";
    EXPECT_EQ(FirstDifference(a.m_TexCoords, b.m_TexCoords), -1) << what << ": u/v";
    EXPECT_EQ(a.m_Textures, b.m_Textures) << what;
    // A failed ASSERT leaves this helper alone, which keeps the loop from indexing past the
    // shorter list; the calling test goes on.
    ASSERT_EQ(a.m_Commands.size(), b.m_Commands.size()) << what;
    for (std::size_t i = 0; i < a.m_Commands.size(); ++i) {
        const auto &x = a.m_Commands[i], &y = b.m_Commands[i];
        EXPECT_TRUE(x.kind == y.kind && x.mode == y.mode && x.first == y.first &&
                    x.count == y.count && x.texture == y.texture &&
                    std::memcmp(x.args, y.args, sizeof x.args) == 0)
            << what << ": command " << i;
    }
    EXPECT_EQ(std::memcmp(a.m_FinalColour, b.m_FinalColour, sizeof a.m_FinalColour), 0) << what;
    EXPECT_EQ(a.m_ColourSet, b.m_ColourSet) << what;
}

// The target is worked out from where the point is now, so build the edit while the point is at
// its starting place. Nothing moves until Apply.
std::unique_ptr<CEdit> Move(C3do& file, int index, double dx, double dy, double dz) {
    Point3D& p = *file.m_Points[static_cast<std::size_t>(index)];
    return std::make_unique<CPointMoveEdit>("Move Point", p, PositionOf(p),
                                            PointXyz{p.m_X + dx, p.m_Y + dy, p.m_Z + dz});
}
} // namespace

// Each row names an edit and whether the view may patch it. Either way the resulting recording has
// to equal a new view's, so a patch that is wrong fails as surely as a missing one.
TEST(SceneChanges, PatchedRecordingEqualsAFreshOneOrRecordsAgain) {
    struct Case {
        const char* what;
        std::function<void(ViewSettings3d&, C3do&)> set;
        std::function<std::unique_ptr<CEdit>(Model&)> edit;
        // True: Update patches, returns false and raises the patch count by one. False: Update
        // records again and returns true.
        bool patched;
    };
    auto none = [](ViewSettings3d&, C3do&) {};
    // The step is small enough to keep the points used with it inside [-1, 2]: point 3 goes from
    // (0, 1, 0) to (0.1, 1.2, 0.15). The centre stays put, so a new recording in these rows has
    // another cause. The index is captured by value because it is gone once movePoint returns.
    auto movePoint = [](int index) {
        return [index](Model& m) { return Move(m.file, index, 0.1, 0.2, 0.15); };
    };
    // Replace X's turns x = 1 into 1.25 at points 1, 2 and 5. In the corner rows, point 6 going
    // from x = 2 to 3 moves the centre's x from 0.5 to 1, and point 7 going from -1 to -0.5 moves
    // it to 0.75.
    const Case cases[] = {
        {"a point of one polygon", none, movePoint(3), true},
        {"a point shared by a flat, a textured and a placed polygon", none, movePoint(12), true},
        {"a point of the polygon whose colour the walk ends on", none, movePoint(4), true},
        {"Replace X's over three points", none,
         [](Model& m) { return std::make_unique<CReplaceCoordinatesEdit>(m.file, 0, 1.0f, 1.25f); },
         true},
        {"wireframe", [](ViewSettings3d& s, C3do&) { s.CurrentViewType = 0; }, movePoint(12), true},
        {"outlined", [](ViewSettings3d& s, C3do&) { s.CurrentViewType = 3; }, movePoint(4), true},
        {"unlit", [](ViewSettings3d& s, C3do&) { s.shadePolygons = 0; }, movePoint(12), true},
        {"a point nothing uses", none, movePoint(13), true},
        {"a point of a sub-object the file places", none,
         [](Model& m) { return Move(m.sub, 2, 0.25, -0.5, 0.5); }, true},
        {"a point of a sub-object not shown", [](ViewSettings3d& s, C3do&) { s.showObjects = 0; },
         [](Model& m) { return Move(m.sub, 2, 0.25, -0.5, 0.5); }, true},
        {"a sprite's point", none, movePoint(8), false},
        {"a line's point", none, movePoint(14), false},
        {"a room's point", none, movePoint(10), false},
        {"a marked point", none, movePoint(11), false},
        {"the selected point",
         [](ViewSettings3d&, C3do& f) { f.m_SelectedPoint = f.m_Points[3].get(); }, movePoint(3),
         false},
        {"point markers shown", [](ViewSettings3d& s, C3do&) { s.showPoints = 1; }, movePoint(3),
         false},
        {"a corner moved out: the centre moves", none,
         [](Model& m) { return Move(m.file, 6, 1, 0, 0); }, false},
        {"a corner moved in: the centre moves", none,
         [](Model& m) { return Move(m.file, 7, 0.5, 0, 0); }, false},
    };
    for (const Case& c : cases) {
        Model m;
        ViewSettings3d settings = LitSettings();
        // Settings and selection are put in place before the first Update, so the edit is the one
        // thing that differs at the next.
        c.set(settings, m.file);
        ViewCamera camera;
        LiveScene scene;
        SceneCaches caches;
        ASSERT_TRUE(scene.Update(settings, camera, &m.file, caches)) << c.what;
        // A copy, since the scene's own recording changes with the Updates below.
        const SceneRecording before = scene.Recording();
        std::unique_ptr<CEdit> edit = c.edit(m);
        // Done, undone, done again: each step's frame against a new view's.
        for (int step = 0; step < 3; ++step) {
            const std::string what = std::string(c.what) + (step == 1 ? " (undone)" : "");
            NoteChange(scene, step == 1 ? edit->Revert() : edit->Apply());
            // Read after NoteChange and before Update, so the rise expected below has to come from
            // Update itself.
            const int patches = scene.PatchCount();
            EXPECT_EQ(scene.Update(settings, camera, &m.file, caches), !c.patched) << what;
            EXPECT_EQ(scene.PatchCount(), patches + (c.patched ? 1 : 0)) << what;
            ExpectSame(scene.Recording(), FreshRecording(m.file, settings, camera), what);
        }
        // The steps end with the edit applied, so the positions must differ from the first
        // recording; otherwise a patch that did nothing could pass. The two rows left out move
        // points that are not drawn.
        if (c.patched && std::string(c.what) != "a point nothing uses" &&
            std::string(c.what) != "a point of a sub-object not shown") {
            EXPECT_NE(before.m_Positions, scene.Recording().m_Positions) << c.what;
        }
    }
}

// Feeds the scene hand-made Changes. A patch needs place numbers that lead to the point named: p
// is entry 3 of the table, so {3} is patched, while {4}, no places at all, or 99 in a table of 15
// points makes the view record again.
TEST(SceneChanges, OnlyPointMovesThatSayWhereThePointIsArePatched) {
    Model m;
    ViewSettings3d settings = LitSettings();
    ViewCamera camera;
    LiveScene scene;
    SceneCaches caches;
    scene.Update(settings, camera, &m.file, caches);
    Point3D* p = m.file.m_Points[3].get();
    struct Case {
        const char* what;
        Change change;
        bool patched;
    };
    const Case cases[] = {
        {"the point at its place",
         {ChangeTarget::Record, ChangeKind::Changed, &m.file, p, 3, {3}},
         true},
        {"a stale place", {ChangeTarget::Record, ChangeKind::Changed, &m.file, p, 4, {4}}, false},
        {"a record changed", {ChangeTarget::Record, ChangeKind::Changed, &m.file, p, 3}, false},
        {"the tree changed", {ChangeTarget::Tree, ChangeKind::Replaced, &m.file}, false},
        {"a place past the table",
         {ChangeTarget::Table, ChangeKind::Changed, &m.file, nullptr, -1, {99}},
         false},
    };
    for (const Case& c : cases) {
        // The point really moves in each row, so a patch has something to redraw. Five steps take
        // y from 1 to 1.625, still below the bound of 2, so the centre never forces a new
        // recording here.
        p->m_Y += 0.125;
        NoteChange(scene, c.change);
        EXPECT_EQ(scene.Update(settings, camera, &m.file, caches), !c.patched) << c.what;
        if (c.patched)
            ExpectSame(scene.Recording(), FreshRecording(m.file, settings, camera), c.what);
    }
}

// Bounds kept after a move have to be exactly those of the points. Leaving them is a problem, and
// so is moving the point that held one of them.
TEST(SceneChanges, PointMovesKeepTheBoundsOrMarkThem) {
    struct Case {
        const char* what;
        int index;
        PointXyz to;
        bool dirty;
    };
    // Point 12 may land on x = 2, since the bound stays 2. Point 6 going to x = 1.5 stays inside,
    // yet no other point has x = 2, so the old bound no longer holds. Comparisons with NaN are
    // false, so it needs its own row.
    const Case cases[] = {
        {"inside to inside", 12, {0.9, 1.5, -0.5}, false},
        {"inside onto the bounds", 12, {2, 0.2, 0.1}, false},
        {"inside to outside", 12, {0.6, 2.5, 0.1}, true},
        {"a corner off its bound", 6, {1.5, 2, 2}, true},
        {"not a number", 12, {0.6, std::nan(""), 0.1}, true},
    };
    for (const Case& c : cases) {
        Model m;
        ComputeBounds(m.file);
        // Starts from a clear flag, so a set flag afterwards comes from Apply.
        m.file.m_BoundsDirty = 0;
        Point3D& p = *m.file.m_Points[static_cast<std::size_t>(c.index)];
        CPointMoveEdit edit("Move Point", p, PositionOf(p), c.to);
        edit.Apply();
        EXPECT_EQ(m.file.m_BoundsDirty != 0, c.dirty) << c.what;
    }
}
