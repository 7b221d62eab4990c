/*
 * Builds the demo track into a temporary folder, opens the archive it leaves there and checks the
 * models inside. DemoArchive does the building and opening, and its Model() finds and loads a
 * member; Walk then feeds the node checks. Other tests write a loaded model back and compare
 * bytes, or build a track and its model in memory and compare the two directly. The tests that
 * load models make their own RecordingHost first, and one of them searches its log and messages at
 * the end.
 */
#include "demo/Demo3do.h"
#include "archive/Dat.h"
#include "demo/Circuit.h"
#include "demo/DemoTrack.h"
#include "demo/DemoTrk.h"
#include "demo/ModelBuilder.h"
#include "documents/FileKinds.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/Objects.h"
#include "model3do/Polygons.h"
#include "model3do/Selectors.h"
#include "support/Fixtures.h"
#include "track/TrackUnits.h"
#include "track/Trk.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace {
// Every distinct node below the root, each once.
void Walk(Node* root, const std::function<void(Node*)>& visit) {
    // A node can hang under several parents, so pointers already seen are skipped; that also ends
    // the recursion if a path leads back. The root is visited first, and a parent before its
    // children.
    std::set<Node*> seen;
    std::function<void(Node*)> go = [&](Node* n) {
        if (!n || !seen.insert(n).second)
            return;
        visit(n);
        for (Node* c : n->m_Children)
            go(c);
    };
    go(root);
}

// A failed write is recorded without stopping the test, and whatever had been written by then is
// returned.
std::vector<std::uint8_t> Bytes(C3do& model) {
    std::ostringstream out;
    EXPECT_TRUE(WriteModel(model, out));
    const std::string s = out.str();
    return {s.begin(), s.end()};
}

// dir is declared before dat, so it exists before the archive is opened and is destroyed after it.
struct DemoArchive {
    TempDir dir;
    CDat dat{CreateFileForName};
    DemoArchive() {
        // This host lasts only for the constructor. A test makes its own after the archive, so the
        // log it reads holds nothing from the building of the track.
        RecordingHost quiet;
        EXPECT_TRUE(MakeDemoTrack(dir / "t", DemoOptions{1, 8}, nullptr));
        EXPECT_EQ(dat.Open(dir / "t/demo.dat"), 1);
    }
    // Gives null, with a failure noted, when the member is missing or isn't a C3do; callers follow
    // with ASSERT_NE before they touch it.
    C3do* Model(const std::string& name) {
        auto* m = dynamic_cast<C3do*>(dat.FindMember(name));
        EXPECT_NE(m, nullptr) << name;
        if (m)
            m->Load(0);
        return m;
    }
};
} // namespace

TEST(Demo3do, ReadsBackWithEveryPartTheTrackNeeds) {
    DemoArchive a;
    RecordingHost host;
    C3do* model = a.Model("demo.3do");
    ASSERT_NE(model, nullptr);
    ASSERT_NE(model->m_Root, nullptr);
    EXPECT_EQ(model->m_Variant, 0);
    EXPECT_EQ(model->m_Root->m_Flavor, 0x19) << "a bounding cuboid round everything";

    std::map<std::int32_t, int> flavors;
    std::set<std::string> textures, objects, sprites;
    std::set<std::int32_t> classes;
    int shared = 0;
    Walk(model->m_Root, [&](Node* n) {
        ++flavors[n->m_Flavor];
        // Walk calls once per node, so this counts shared nodes and not the references to them.
        if (n->m_RefCount > 1)
            ++shared;
        if (auto* p = dynamic_cast<NodePolygon*>(n)) {
            EXPECT_GE(p->m_VertexCount, 3);
            // Vertices are indices into the model's points: with 100 points, 99 is the highest
            // that passes.
            for (int k = 0; k < p->m_VertexCount; ++k)
                EXPECT_LT(p->Vertices()[k], model->m_PointCount);
            if (dynamic_cast<NodePolygonTexture81f*>(n))
                textures.insert(model->GetStringAt(n->FindSelectionValue()));
        }
        // Both selection node types feed one set, so the check for classes 0 to 3 doesn't depend
        // on which type carries them.
        if (auto* s = dynamic_cast<NodeSelection5*>(n))
            classes.insert(s->m_DisplayClass);
        if (auto* s = dynamic_cast<NodeSelection4*>(n))
            classes.insert(s->m_DisplayClass);
        if (dynamic_cast<Node3doObject*>(n))
            objects.insert(model->GetStringAt(n->m_StringOffset));
        if (auto* s = dynamic_cast<NodeSrb*>(n)) {
            sprites.insert(model->GetStringAt(n->m_StringOffset));
            EXPECT_NE(s->m_Sprite, nullptr) << "found in the archive";
        }
        if (auto* sw = dynamic_cast<NodeEleven*>(n)) {
            // A fatal failure leaves this visitor only and the walk goes on; it still keeps the
            // two distances from being read when there aren't two children.
            ASSERT_EQ(sw->ChildCount(), 2);
            EXPECT_GT(sw->m_Distances[0], sw->m_Distances[1]) << "far level, then near";
        }
    });
    // operator[] adds a zero count for a flavor the walk never met, so a missing one fails here
    // and is named in hex.
    for (std::int32_t flavor : {0x19, 4, 5, 6, 0x11, 0x13, 0xE, 3, 0x81F, 0x81B})
        EXPECT_GT(flavors[flavor], 0) << std::hex << flavor;
    EXPECT_EQ(textures, (std::set<std::string>{"asphalt", "grass", "kerb", "gravel", "sky"}));
    for (const std::string& t : textures)
        EXPECT_NE(a.dat.FindMip(t), nullptr) << t;
    EXPECT_EQ(objects, (std::set<std::string>{"stand", "hut"}));
    for (const std::string& o : objects)
        EXPECT_NE(a.dat.Find3do(o), nullptr) << o;
    EXPECT_EQ(sprites, (std::set<std::string>{"tree"}));
    EXPECT_TRUE(classes.count(0) && classes.count(1) && classes.count(2) && classes.count(3));
    EXPECT_GE(shared, 2) << "the grandstand and the hut objects sit under several positions";

    // Handles and their roots run in parallel: m_HandleRoots[0] belongs to the handle named track,
    // [1] to scenery. The sizes are asserted because the lines below index both.
    ASSERT_EQ(model->m_HandleCount, 2);
    EXPECT_EQ(model->GetStringAt(model->m_Handles[0]->StringOffset()), "track");
    EXPECT_EQ(model->GetStringAt(model->m_Handles[1]->StringOffset()), "scenery");
    ASSERT_EQ(model->m_HandleRoots.size(), 2u);
    EXPECT_NE(model->m_HandleRoots[0], nullptr);
    EXPECT_NE(model->m_HandleRoots[1], nullptr);
    EXPECT_NE(model->m_HandleRoots[0], model->m_HandleRoots[1]);
    EXPECT_EQ(model->m_HandleRoots[0]->m_RefCount, 2) << "its parent and its handle";

    EXPECT_GT(model->m_PlaneCount, 0);
    EXPECT_EQ(model->m_Points[0]->m_X, 0);
    EXPECT_EQ(model->m_Points[0]->m_Y, 0);

    for (const char* name : {"stand.3do", "hut.3do"}) {
        C3do* object = a.Model(name);
        ASSERT_NE(object, nullptr);
        EXPECT_NE(object->m_Root, nullptr) << name;
    }
    // Complaints are looked for by fragments of their wording, and a hit prints the whole log.
    for (const char* bad : {"Cannot", "Failed", "Unknown", "Already", "Unk)"})
        EXPECT_EQ(host.log.str().find(bad), std::string::npos) << host.log.str();
    EXPECT_TRUE(host.messages.empty());
}

TEST(Demo3do, WritingWhatWasReadGivesTheSameBytes) {
    DemoArchive a;
    RecordingHost host;
    for (const char* name : {"demo.3do", "stand.3do", "hut.3do"}) {
        C3do* model = a.Model(name);
        ASSERT_NE(model, nullptr);
        // The expected bytes come from the archive itself and not from a second write, so the
        // writer has to match what the reader was given.
        const auto stored = a.dat.MemberData(*model).ReadBytes(1 << 24);
        EXPECT_EQ(Bytes(*model), stored) << name;
    }
}

TEST(Demo3do, TheRoadLiesOnTheTrackDefinition) {
    // Both edges of the road at every section's start are points of the model.
    auto trk = BuildDemoTrk(DesignCircuit(5), 2, 5);
    auto model = BuildDemoTrack3do(*trk, 500, 2, 5);
    std::set<std::tuple<long, long, long>> points;
    // Points are compared in whole hundredths, which makes them usable as set keys: 12.346 becomes
    // 1235.
    auto key = [](double x, double y, double z) {
        return std::tuple<long, long, long>(std::lround(x * 100), std::lround(y * 100),
                                            std::lround(z * 100));
    };
    for (const auto& p : model->m_Points)
        points.insert(key(p->m_X, p->m_Y, p->m_Z));
    int checked = 0;
    trk->ComputeCentreLine(0, 0, [&](const SectionGeometry& g) {
        const auto& alt =
            trk->m_Altitudes[static_cast<std::size_t>(g.section->m_AltitudeIndex) + 4];
        // One height serves both edges, so the road is level across at a section's start.
        const double z = Metres(alt.m_StartHeight);
        double nx, ny;
        LeftNormal(g.a0, nx, ny);
        // A positive side goes along the left normal and a negative one against it. The casts to
        // float come before the rounding because a coordinate close to the border between two
        // hundredths can fall on one side as a double and on the other as a float.
        for (double side : {kRoadHalfWidth, -kRoadHalfWidth}) {
            EXPECT_TRUE(
                points.count(key(static_cast<float>(g.x0 + side * nx),
                                 static_cast<float>(g.y0 + side * ny), static_cast<float>(z))))
                << "section " << g.index;
            ++checked;
        }
    });
    // Without the count the test would pass even if the callback never ran; 40 sections must give
    // 80 points checked.
    EXPECT_EQ(checked, 2 * trk->m_SectionCount);
}

TEST(Demo3do, ScaleMultipliesTheNodes) {
    // Only the scale differs between the two calls, so the ratio shows its effect alone. The count
    // is returned as a double to avoid an integer division.
    auto count = [](int scale) {
        auto trk = BuildDemoTrk(DesignCircuit(1), scale, 1);
        auto model = BuildDemoTrack3do(*trk, 500, scale, 1);
        return static_cast<double>(CountNodes(model->m_Root));
    };
    const double one = count(1), five = count(5);
    EXPECT_GT(one, 500);
    // Five times the scale may give 4.5 to 5.5 times the nodes: 600 at scale 1 allow 2700 to 3300.
    EXPECT_NEAR(five / one, 5.0, 0.5);
}
