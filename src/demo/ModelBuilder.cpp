/*
 * Builds a 3DO model in memory and writes it out through the model's own writer. Points, planes
 * and strings are added first, because the indices and offsets they return go into the polygon and
 * selector nodes made under a parent. Finish then hangs the finished tree on the model and lists
 * its sections, after which WriteModel can write it. All of it lives in one C3do, so the builder
 * can add nothing more once Release has moved that model away.
 */
#include "demo/ModelBuilder.h"

#include "foundations/Host.h"
#include "foundations/Log.h"
#include "model3do/Groups.h"
#include "model3do/Polygons.h"
#include "model3do/Section.h"
#include "model3do/Selectors.h"
#include "model3do/Tables.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <sstream>

namespace {
// Also the step between levels in FanRange: 100 leaves need no extra group, 10,000 need one level
// of groups and a million need two. It must be above 1, or the span there would not grow.
constexpr std::int64_t kFanOut = 100;

// Allocates before filling, since the loop writes straight into the vertex array in the order
// given. It returns the polygon as its own type so that callers can go on to set that type's
// fields.
template <class Polygon> Polygon* Fill(Polygon* p, std::initializer_list<std::int32_t> points) {
    p->Allocate(static_cast<std::int32_t>(points.size()));
    std::int32_t i = 0;
    for (std::int32_t v : points)
        p->Vertices()[i++] = v;
    return p;
}

// Takes the place of the message windows during a write: texts are kept for WriteModel to sort
// through, and a question is answered no at once instead of waiting for a user.
class Notes : public IMessages {
public:
    void MessageBox(const std::string& text) override { texts.push_back(text); }
    bool AskYesNo(const std::string&, Question) override { return false; }
    std::vector<std::string> texts;
};
} // namespace

ModelBuilder::ModelBuilder(const std::string& name) : m_Model(std::make_unique<C3do>()) {
    m_Model->m_Name = name;
    // Exactly four bytes, without the terminating zero. The tag is spelt backwards, like the
    // section tags in Finish.
    std::memcpy(m_Model->m_Header.data(), "4OD3", 4);
}

// Coordinates are narrowed to float here, so PlaneThrough works from the rounded values. The index
// is read after AddPoint has taken the point in.
std::int32_t ModelBuilder::Point(double x, double y, double z) {
    auto* p = new Point3D(m_Model.get(), 0);
    p->m_X = static_cast<float>(x);
    p->m_Y = static_cast<float>(y);
    p->m_Z = static_cast<float>(z);
    m_Model->AddPoint(p);
    return p->m_Index;
}

// Adds a plane and a normal with the same a, b and c, which keeps the two tables in step: the
// index returned is the plane's, and it fits the normal as long as both are added only here.
std::int32_t ModelBuilder::Plane(double a, double b, double c, double d) {
    auto* plane = new CPlanes();
    plane->SetNames("Plan A", "Plan B", "Plan C", "Plan D");
    const double values[4] = {a, b, c, d};
    for (int i = 0; i < 4; ++i)
        plane->m_Values[i].m_Value = static_cast<float>(values[i]);
    m_Model->AddPlane(plane);
    auto* normal = new CNormals();
    normal->SetNames("Normal X", "Normal Y", "Normal Z", "Normal Unk");
    for (int i = 0; i < 3; ++i)
        normal->m_Values[i].m_Value = static_cast<float>(values[i]);
    m_Model->AddNormal(normal);
    return m_Model->m_PlaneCount - 1;
}

// Takes the cross product of the two edges leaving the first point and scales it to length 1. The
// arguments must be indices that Point returned. For (0,0,2), (0,1,2), (1,0,2) the product is
// (0,0,-1), which is turned over to (0,0,1), and d becomes -2.
std::int32_t ModelBuilder::PlaneThrough(std::int32_t i0, std::int32_t i1, std::int32_t i2) {
    const Point3D& p0 = *m_Model->m_Points[static_cast<std::size_t>(i0)];
    const Point3D& p1 = *m_Model->m_Points[static_cast<std::size_t>(i1)];
    const Point3D& p2 = *m_Model->m_Points[static_cast<std::size_t>(i2)];
    const double ux = p1.m_X - p0.m_X, uy = p1.m_Y - p0.m_Y, uz = p1.m_Z - p0.m_Z;
    const double vx = p2.m_X - p0.m_X, vy = p2.m_Y - p0.m_Y, vz = p2.m_Z - p0.m_Z;
    double a = uy * vz - uz * vy, b = uz * vx - ux * vz, c = ux * vy - uy * vx;
    double length = std::sqrt(a * a + b * b + c * c);
    // Points on one line, or repeated points, span no plane; a level one at the first point's
    // height avoids dividing by zero.
    if (length == 0)
        return Plane(0, 0, 1, -p0.m_Z);
    // A negative length turns the normal over in the divisions below. A vertical plane has c = 0
    // and keeps the side given by the order of its points.
    if (c < 0)
        length = -length;
    a /= length;
    b /= length;
    c /= length;
    return Plane(a, b, c, -(a * p0.m_X + b * p0.m_Y + c * p0.m_Z));
}

std::int32_t ModelBuilder::String(const std::string& text) {
    auto it = m_StringOffsets.find(text);
    if (it != m_StringOffsets.end())
        return it->second;
    const std::int32_t offset = m_NextStringOffset;
    m_Model->AddString(text, offset);
    m_StringOffsets[text] = offset;
    // Each text takes its length plus one byte, so after "road" at offset 0 the next new text
    // starts at 5.
    m_NextStringOffset += static_cast<std::int32_t>(text.size()) + 1;
    return offset;
}

// The lists u and v must match the points in number and order, one texture coordinate pair for
// each vertex.
Node* ModelBuilder::Textured(Node* parent, std::initializer_list<std::int32_t> points,
                             std::initializer_list<float> u, std::initializer_list<float> v,
                             std::int32_t colour) {
    auto* p = Fill(Make<NodePolygonTexture81f>(parent), points);
    p->m_Colour = colour;
    std::int32_t i = 0;
    for (float value : u)
        p->U()[i++] = value;
    i = 0;
    for (float value : v)
        p->V()[i++] = value;
    return p;
}

Node* ModelBuilder::Flat(Node* parent, std::initializer_list<std::int32_t> points,
                         std::int32_t colour) {
    auto* p = Fill(Make<NodePolygonFlat81b>(parent), points);
    p->m_Colour = colour;
    return p;
}

// Returns the inner group, not the selector, so that whatever the caller adds to it falls under
// both the texture and the display class.
NodeFour* ModelBuilder::TextureGroup(Node* parent, const std::string& texture,
                                     std::int32_t displayClass) {
    auto* selector = Make<NodeSelection5>(parent, -1);
    selector->m_StringOffset = String(texture);
    selector->m_DisplayClass = displayClass;
    return Make<NodeFour>(selector);
}

NodeFour* ModelBuilder::ClassGroup(Node* parent, std::int32_t displayClass) {
    auto* selector = Make<NodeSelection4>(parent, -1);
    selector->m_DisplayClass = displayClass;
    return Make<NodeFour>(selector);
}

void ModelBuilder::Fan(Node* parent, std::int64_t n,
                       const std::function<void(Node*, std::int64_t)>& make) {
    FanRange(parent, 0, n, make);
}

void ModelBuilder::FanRange(Node* parent, std::int64_t from, std::int64_t to,
                            const std::function<void(Node*, std::int64_t)>& make) {
    const std::int64_t n = to - from;
    if (n <= kFanOut) {
        for (std::int64_t i = from; i < to; ++i)
            make(parent, i);
        return;
    }
    // The span is the smallest power of 100 that leaves at most 100 groups here. For 10,001 items
    // it grows to 10,000, giving one group of 10,000, split again by the recursion, and one with
    // the single item left over.
    std::int64_t span = kFanOut;
    while (span * kFanOut < n)
        span *= kFanOut;
    for (std::int64_t start = from; start < to; start += span)
        FanRange(Make<NodeFour>(parent), start, std::min(to, start + span), make);
}

// The handle and its root are pushed together, so the same index finds both. Call it before
// Finish, which looks at the handle count and the strings to choose the sections.
void ModelBuilder::AddHandle(const std::string& name, Node* root) {
    auto* handle = new CHandles();
    handle->m_Values[0] = DataValue(String(name), "Unknown");
    handle->m_Values[1] = DataValue(0, "Unknown");
    m_Model->m_Handles.emplace_back(handle);
    m_Model->m_HandleRoots.push_back(root);
    ++m_Model->m_HandleCount;
}

// Call this last: sections for planes, normals, strings and handles are listed only if the model
// already has some. Points and the tree get theirs even when empty, as in a new 3DO.
void ModelBuilder::Finish(Node* root) {
    C3do& m = *m_Model;
    auto add = [&m](const char* tag) {
        auto* s = new Section(&m);
        s->Init(tag, 0);
        m.m_Sections.Add(s);
    };
    add("SZYX");
    if (m.m_PlaneCount) {
        add("NALP");
        add("MRON");
    }
    if (m.StringCount())
        add("NRTS");
    add("MIRP");
    if (m.m_HandleCount)
        add("DNAH");
    m.m_Root = root;
    m.m_TopNode = root;
    m.m_TreeRead = true;
}

bool WriteModel(C3do& model, std::ostream& out) {
    Notes notes;
    std::ostringstream log;
    int written = 0;
    {
        // The host and the logs are replaced only within this block. It must close before the
        // loops below, or their own error lines would land in the captured text instead of the
        // real log.
        ScopedHost quiet(HostServices{&notes, nullptr, nullptr, nullptr, nullptr});
        ScopedLogs logs(log);
        written = model.WriteToStream(out);
    }
    bool clean = written != 0;
    // Message texts are matched by their beginning, since the rest can vary, while log lines below
    // must match as a whole.
    for (const std::string& text : notes.texts)
        if (text.rfind("section length changed", 0) != 0) {
            LogErr() << model.m_Name << ": " << text << std::endl;
            clean = false;
        }
    std::istringstream lines(log.str());
    for (std::string line; std::getline(lines, line);)
        if (line != "Root Offset Changed") {
            LogErr() << model.m_Name << ": " << line << std::endl;
            clean = false;
        }
    return clean;
}

std::size_t CountNodes(Node* root) {
    // The written marks are the visited set: a model just built has none set, and a write
    // clears them before it starts. (A set of a million pointers cost a fifth of making the
    // demo.) They are cleared again on the way out.
    std::size_t count = 0;
    // An explicit stack instead of recursion, so the depth of the tree does not use up the call
    // stack.
    std::vector<Node*> stack;
    if (root)
        stack.push_back(root);
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        // A shared node can be pushed by two parents before it is first popped, so the mark is
        // tested again here to count it once.
        if (n->m_Written)
            continue;
        n->m_Written = true;
        ++count;
        for (Node* child : n->m_Children)
            if (child && !child->m_Written)
                stack.push_back(child);
    }
    if (root) {
        root->m_Written = false;
        root->ClearWritten();
    }
    return count;
}
