/*
 * Checks how a selection in the tree becomes marks in the view, from the selected object to the
 * outline, the status text and the colours. TargetOf turns an object into a target, which is
 * either a node with point -1 or no node with a point's index. CollectOutline turns the target
 * into points, segments and bounds, and SelectionStatusText puts both into words. Collecting takes
 * the view settings and caches as drawing does, so what the settings hide is not outlined either.
 * The outline is plain data, so no device is needed.
 */
#include "view3d/SelectionOutline.h"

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
// A unit square's corners and a point above it; nodes made by the test.
struct Model {
    C3do file;
    ViewSettings3d settings;
    SceneCaches caches;
    int next = 0;

    Model() {
        const double xyz[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 2}};
        for (const auto& c : xyz)
            AddPointTo(file, c[0], c[1], c[2]);
    }
    template <class T, class... A> T* Make(Node* parent, A... args) {
        return AddNodeTo<T>(file, parent, next += 16, args...);
    }
    NodePolygon* Polygon(Node* parent, std::vector<int> corners) {
        auto* p = Make<NodePolygonFlat81b>(parent);
        p->Allocate(static_cast<std::int32_t>(corners.size()));
        for (std::size_t i = 0; i < corners.size(); ++i)
            p->Vertices()[i] = corners[i];
        return p;
    }
    // A test passes a small max to reach the limit with only a few polygons.
    SelectionOutline Collect(SelectionTarget target, std::int64_t max = kMaxOutlinedPolygons) {
        return CollectOutline(file, target, settings, caches, max);
    }
};

// A polygon's edges as the outline's segments hold them, corner to corner.
std::vector<SelectionOutline::Xyz> Edges(std::vector<SelectionOutline::Xyz> corners) {
    std::vector<SelectionOutline::Xyz> ends;
    // Every edge is a pair of ends, so n corners give 2n entries. The remainder brings the last
    // edge back to the first corner: a, b, c becomes a-b, b-c, c-a.
    for (std::size_t k = 0; k < corners.size(); ++k) {
        ends.push_back(corners[k]);
        ends.push_back(corners[(k + 1) % corners.size()]);
    }
    return ends;
}
} // namespace

TEST(SelectionOutline, TreeObjectsMapToTheirTargetInTheirOwnFileOnly) {
    // Both files have the same points, so a point of the other file can only be told apart by the
    // object itself, not by its coordinates.
    Model m, other;
    Node* root = m.Make<NodeFour>(nullptr);
    Node* polygon = m.Polygon(root, {0, 1, 2});
    Node* foreign = other.Make<NodeFour>(nullptr);
    Point3D* third = m.file.m_Points[3].get();
    third->m_Index = 0; // stale: the table's place counts
    struct Case {
        const char* what;
        Observer* object;
        SelectionTarget target;
    };
    // An empty target stands for nothing selected. Objects that are neither a node nor a point of
    // this file have to give it, even if they belong to the file, like the repository.
    const Case cases[] = {
        {"a group", root, {root, -1}},
        {"a polygon", polygon, {polygon, -1}},
        {"a point row", m.file.m_Points[1].get(), {nullptr, 1}},
        {"a point whose index is stale", third, {nullptr, 3}},
        {"another file's node", foreign, {}},
        {"another file's point", other.file.m_Points[1].get(), {}},
        {"the repository", &m.file.m_Repository, {}},
        {"the file", &m.file, {}},
        {"no object", nullptr, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TargetOf(c.object, m.file), c.target) << c.what;
}

// The move above the selected node has to be applied although the ancestor itself is not selected.
// The moves are small whole numbers, so the sums are exact and can be compared without a
// tolerance.
TEST(SelectionOutline, NodeOutlinesFollowTheTransformsAboveAndBelowIt) {
    Model m;
    auto* moved = m.Make<NodeD>(nullptr);
    moved->m_X = 10;
    Node* group = m.Make<NodeFour>(moved);
    Node* square = m.Polygon(group, {0, 1, 2, 3});
    auto* lifted = m.Make<NodeD>(group);
    lifted->m_Z = 5;
    m.Polygon(lifted, {0, 1, 4});

    // The polygon alone: its ancestor's move still applies.
    SelectionOutline one = m.Collect({square, -1});
    EXPECT_EQ(one.polygons, 1);
    EXPECT_EQ(one.segments, Edges({{10, 0, 0}, {11, 0, 0}, {11, 1, 0}, {10, 1, 0}}));

    // The group: both polygons, the second under its own move too.
    SelectionOutline both = m.Collect({group, -1});
    EXPECT_EQ(both.polygons, 2);
    // Four edges of the square and three of the triangle, two ends each: 8 + 6. The square was
    // added first, so the triangle's ends start at 8.
    ASSERT_EQ(both.segments.size(), 14u);
    const std::vector<SelectionOutline::Xyz> raised(both.segments.begin() + 8,
                                                   both.segments.end());
    // Both moves add up: 10 along x from above the group and 5 along z from inside it. Point 4, at
    // z = 2, therefore ends at 7.
    EXPECT_EQ(raised, Edges({{10, 0, 5}, {11, 0, 5}, {10, 0, 7}}));
    EXPECT_DOUBLE_EQ(both.bounds.min[0], 10);
    EXPECT_DOUBLE_EQ(both.bounds.max[2], 7);
    EXPECT_FALSE(both.boxOnly);
}

// Drawing in view type 3 sends a polygon twice, once filled and once as a loop. The outline still
// has to count it once and hold its edges once.
TEST(SelectionOutline, EachPolygonIsOneOutlineInEveryViewTypeAndHiddenClassesStayOut) {
    for (int viewType : {0, 1, 2, 3}) {
        Model m;
        m.settings.CurrentViewType = viewType;
        m.settings.showTextures = 1;
        m.settings.showWalls = 0;
        Node* root = m.Make<NodeFour>(nullptr);
        m.Polygon(root, {0, 1, 2});
        auto* walls = m.Make<NodeSelection4>(root, -1);
        walls->m_DisplayClass = 2;
        m.Polygon(walls, {0, 2, 3});
        SelectionOutline o = m.Collect({root, -1});
        EXPECT_EQ(o.polygons, 1) << viewType;
        EXPECT_EQ(o.segments, Edges({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}})) << viewType;
    }
}

TEST(SelectionOutline, TooManyPolygonsAreShownByTheirBox) {
    Model m;
    Node* root = m.Make<NodeFour>(nullptr);
    m.Polygon(root, {0, 1, 2});
    m.Polygon(root, {0, 2, 3});
    m.Polygon(root, {0, 1, 4});
    // The limit is 2 and there are three polygons. All three are counted, although none is
    // outlined.
    SelectionOutline o = m.Collect({root, -1}, 2);
    EXPECT_TRUE(o.boxOnly);
    EXPECT_EQ(o.polygons, 3);
    ASSERT_EQ(o.segments.size(), 24u); // the box's twelve edges, no polygon's
    for (const auto& end : o.segments)
        for (int i = 0; i < 3; ++i) {
            // Each coordinate of an end has to be on one side of the box or the other, so no
            // polygon's edge has slipped in between.
            const double v = end[static_cast<std::size_t>(i)];
            EXPECT_TRUE(v == o.bounds.min[i] || v == o.bounds.max[i]);
        }
    EXPECT_DOUBLE_EQ(o.bounds.max[1], 1);
    // Only the third polygon, the one over the limit, reaches z = 2. The bounds must therefore go
    // on growing after the limit is passed, or the box would be too small.
    EXPECT_DOUBLE_EQ(o.bounds.max[2], 2);
    // At the limit every polygon is outlined.
    EXPECT_FALSE(m.Collect({root, -1}, 3).boxOnly);
}

TEST(SelectionOutline, APointIsItselfAndAPointPastTheTableIsNothing) {
    Model m;
    SelectionOutline o = m.Collect({nullptr, 4});
    ASSERT_EQ(o.points.size(), 1u);
    EXPECT_EQ(o.points[0], (SelectionOutline::Xyz{0, 0, 2}));
    EXPECT_TRUE(o.segments.empty());
    // The table has five points, so 5 is the first index past its end.
    EXPECT_TRUE(m.Collect({nullptr, 5}).Empty());
    EXPECT_TRUE(m.Collect({}).Empty());
}

TEST(SelectionOutline, StatusTextSaysWhatIsSelectedAndWhere) {
    Model m;
    auto* moved = m.Make<NodeD>(nullptr);
    moved->m_X = 10;
    Node* group = m.Make<NodeFour>(moved);
    Node* square = m.Polygon(group, {0, 1, 2, 3});
    Node* big = m.Polygon(group, {0, 1, 2, 3, 4, 0, 1, 2});
    Node* empty = m.Make<NodeFour>(group);
    struct Case {
        SelectionTarget target;
        std::int64_t max;
        const char* text;
    };
    // The place given is the middle of the bounds, after the moves: x runs from 10 to 11, which
    // gives 10.50, and with point 4 z runs from 0 to 2, which gives 1.00. A polygon lists at most
    // six corners, so eight leave "2 more". A group without polygons says so, while a target that
    // stands for nothing gives no text.
    const Case cases[] = {
        {{nullptr, 4}, kMaxOutlinedPolygons, "Pt[4] = 0.00,0.00,2.00"},
        {{square, -1}, kMaxOutlinedPolygons, "Polygon Pt[0], Pt[1], Pt[2], Pt[3] about 10.50,0.50,0.00"},
        {{big, -1}, kMaxOutlinedPolygons,
         "Polygon Pt[0], Pt[1], Pt[2], Pt[3], Pt[4], Pt[0] and 2 more about 10.50,0.50,1.00"},
        {{group, -1}, kMaxOutlinedPolygons, "2 polygons about 10.50,0.50,1.00"},
        {{group, -1}, 1, "2 polygons about 10.50,0.50,1.00 (their box shown)"},
        {{moved, -1}, kMaxOutlinedPolygons, "2 polygons about 10.50,0.50,1.00"},
        {{empty, -1}, kMaxOutlinedPolygons, "Nothing drawn"},
        {{nullptr, 9}, kMaxOutlinedPolygons, ""},
        {{}, kMaxOutlinedPolygons, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SelectionStatusText(m.file, c.target, m.Collect(c.target, c.max)), c.text);
}

// The halo has to stand out from any of these backgrounds and the line from the halo, both
// measured by brightness so that colours and greys compare alike.
TEST(SelectionOutline, HaloShowsOnTheBackgroundAndTheLineOnTheHalo) {
    auto luminance = [](const std::array<float, 3>& c) {
        return 0.3f * c[0] + 0.59f * c[1] + 0.11f * c[2];
    };
    // The middle greys are the hardest: at a brightness of about 0.5, black and white are each
    // only about 0.5 away. A gap above 0.45 therefore needs a halo that is almost black or almost
    // white.
    for (int background : {0xFFFFFF, 0x000000, 0x808080, 0x7F7F7F, 0x00FFFF, 0xFF0000, 0x202020}) {
        ViewSettings3d s;
        s.backgroundColor = background;
        float r, g, b;
        s.BackgroundRgb(r, g, b);
        const SelectionLook look = SelectionLookFor(s);
        EXPECT_GT(std::abs(luminance(look.halo) - luminance({r, g, b})), 0.45f) << background;
        EXPECT_GT(std::abs(luminance(look.line) - luminance(look.halo)), 0.4f) << background;
    }
}
