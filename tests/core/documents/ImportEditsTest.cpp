/*
 * Runs the edit that adds a new object to a 3DO model through do, undo and redo, and compares the
 * model's written bytes at each stage. The object is built detached from the model, with its
 * points, nodes, name and handle, and the edit then takes it in. The same steps run for three
 * starting models, since the edit has to provide a group as root whatever it finds.
 */
#include "demo/ModelBuilder.h"
#include "documents/Edit.h"
#include "documents/ImportEdits.h"
#include "documents/NodeEdits.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/Objects.h"
#include "model3do/Polygons.h"
#include "model3do/Tables.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {
std::string Bytes(C3do& model) {
    std::ostringstream out;
    EXPECT_TRUE(WriteModel(model, out));
    return out.str();
}

// A triangle over three new points, named "tri" by a handle, made for `file`.
NewObject Triangle(C3do& file) {
    NewObject o;
    // The new points will follow those already in the file, so the vertex indices start at the
    // current count: with 3 points present they are 3, 4 and 5. Points added between this call and
    // the edit would shift them.
    const auto first = static_cast<std::int32_t>(file.m_Points.size());
    for (int i = 0; i < 3; ++i) {
        auto p = std::make_unique<Point3D>(&file, 0);
        p->m_X = i == 1;
        p->m_Y = i == 2;
        p->m_Z = 5;
        o.points.push_back(std::move(p));
    }
    auto* group = new NodeFour(0, nullptr);
    AdoptNode(file, group);
    auto* poly = new NodePolygonFlat81b(0, group);
    AdoptNode(file, poly);
    poly->Allocate(3);
    for (int i = 0; i < 3; ++i)
        poly->Vertices()[i] = first + i;
    group->AddChild(poly);
    o.root = group;
    // The handle refers to its string by the shared number 1000.
    o.strings.push_back({"tri", 1000});
    o.handles.push_back({1000, group});
    return o;
}

struct Document : CEditableDocument {};
} // namespace

TEST(ImportEdits, AnObjectComesInAsOneStepAndGoesOutToTheSameBytes) {
    // Kind 0 has a group as root, kind 1 a node with a single child, and kind 2 no root at all.
    for (int rootKind = 0; rootKind < 3; ++rootKind) {
        SCOPED_TRACE(rootKind);
        RecordingHost host;
        ModelBuilder b("m.3do");
        Node* root = nullptr;
        if (rootKind == 0)
            root = b.Make<NodeFour>(nullptr);
        else if (rootKind == 1)
            root = b.Make<NodeD>(nullptr); // a root of one child: wrapped in a new group
        if (root) {
            const auto p0 = b.Point(0, 0, 0), p1 = b.Point(1, 0, 0), p2 = b.Point(0, 1, 0);
            b.Flat(rootKind == 0 ? root : b.Make<NodeFour>(root), {p0, p1, p2}, 3);
        }
        b.Finish(root);
        C3do& file = b.Model();
        const std::string before = root ? Bytes(file) : std::string();
        const std::size_t points = file.m_Points.size();

        Document doc;
        doc.Do(std::make_unique<CAddObjectEdit>("Import Model", file, Triangle(file)));
        ASSERT_TRUE(dynamic_cast<NodeFour*>(file.m_Root));
        EXPECT_EQ(file.m_Points.size(), points + 3);
        ASSERT_EQ(file.m_Handles.size(), 1u);
        EXPECT_EQ(file.GetStringAt(file.m_Handles[0]->StringOffset()), "tri");
        // The plane is the new points' (z = 5, facing up).
        Node* object = file.m_HandleRoots[0];
        ASSERT_TRUE(object);
        auto* poly = dynamic_cast<NodePolygon*>(object->m_Children[0]);
        ASSERT_TRUE(poly);
        EXPECT_FLOAT_EQ(poly->m_Plane[2], 1);
        EXPECT_FLOAT_EQ(poly->m_Plane[3], -5);
        const std::string after = Bytes(file);

        ASSERT_TRUE(doc.Undo());
        EXPECT_EQ(file.m_Points.size(), points);
        EXPECT_TRUE(file.m_Handles.empty());
        EXPECT_EQ(file.StringCount(), 0);
        // The very same root node must be back, not an equal copy, so a wrapping group has to be
        // taken off again.
        EXPECT_EQ(file.m_Root, root);
        if (root) {
            EXPECT_EQ(Bytes(file), before);
        }
        ASSERT_TRUE(doc.Redo());
        EXPECT_EQ(Bytes(file), after);
    }
}
