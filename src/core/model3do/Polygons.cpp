/*
 * Holds the shared behaviour of polygon nodes, driven by a small layout table per class, plus the
 * line and eight-point box nodes. A class's PolygonLayout says which per-vertex arrays exist, and
 * Allocate, ReadStandard and WriteStandard all consult it, so memory and file agree on them.
 * Descriptions include the plane through the first three vertices, which ComputePlane works out
 * from the file's points. While a PlaneMemoScope is open on a file, AppendPlaneText reuses a plane
 * it has already computed.
 */
#include "model3do/Polygons.h"

#include "foundations/Format.h"
#include "model3do/C3do.h"

#include <cmath>
#include <cstring>

namespace {

// The arguments fill PolygonLayout in field order: code, textured, valuesA, valuesB, values20,
// kind, colored. Each class gets one static table, built on first use and shared by all its
// polygons.
#define LAYOUT(Class, ...)                                                                         \
    const PolygonLayout& Class::Layout() const {                                                   \
        static const PolygonLayout layout{__VA_ARGS__};                                            \
        return layout;                                                                             \
    }

} // namespace

LAYOUT(NodePolygonFlat81b, 0x81B, false, false, false, false, "Flat", false)
LAYOUT(NodePolygonFlat81c, 0x81C, false, true, false, false, "Flat", true)
LAYOUT(NodePolygonFlat81d, 0x81D, false, false, true, false, "Flat", true)
LAYOUT(NodePolygonFlat81e, 0x81E, false, true, true, false, "Flat", true)
LAYOUT(NodePolygonFlat1c, 0x1C, false, true, false, false, "Flat", true)
LAYOUT(NodePolygonTexture81f, 0x81F, true, false, false, false, "Textured", false)
LAYOUT(NodePolygonTexture820, 0x820, true, true, false, false, "Textured", true)
LAYOUT(NodePolygonTexture821, 0x821, true, false, true, false, "Textured", true)
LAYOUT(NodePolygonTexture1f, 0x1F, true, false, false, false, "Textured", true)
LAYOUT(NodePolygonTexture20, 0x20, true, false, false, true, "Textured", true)
LAYOUT(NodePolygonTexture21, 0x21, true, false, true, false, "Textured", true)
#undef LAYOUT

NodePolygon::NodePolygon(std::int32_t base, Node* parent, std::int32_t flavor, TreeImage icon)
    : Node(base, parent, flavor) {
    m_Icon = icon;
}

// Puts every array in one block, each n words long. A 0x821 polygon with 4 vertices needs 1 + 2 +
// 1 = 4 arrays, 64 bytes: indices at word 0, valuesB at 4, u at 8 and v at 12. The accessors work
// these places out from m_Arrays and m_VertexCount, so neither may change alone while the block is
// in use, except to drop u and v, which lie last.
void NodePolygon::Allocate(std::int32_t n, bool zero, bool texCoords) {
    const PolygonLayout& l = Layout();
    const bool uv = l.textured || texCoords;
    std::size_t per = 1 + (uv ? 2 : 0) + l.valuesA + l.valuesB + l.values20;
    m_VertexCount = n;
    m_Block.reset();
    // Cleared before the early return, so that with n of 0 or less the accessors give null.
    m_Arrays = 0;
    if (n <= 0)
        return;
    m_Arrays = static_cast<std::uint8_t>((l.valuesA ? kValuesA : 0) | (l.valuesB ? kValuesB : 0) |
                                         (l.values20 ? kValues20 : 0) | (uv ? kTexCoords : 0));
    std::size_t bytes = per * static_cast<std::size_t>(n) * sizeof(std::int32_t);
    m_Block.reset(static_cast<std::int32_t*>(AllocateNodeMemory(bytes, Arena())));
    // A caller that passes zero as false must fill every array itself, as ReadStandard does.
    if (zero)
        std::memset(m_Block.get(), 0, bytes);
}

// Order in the file: texture word if textured, colour, count, (u, v) pairs, indices, then the
// extra arrays the layout names. The pairs come before the indices here, although the block in
// memory starts with the indices.
void NodePolygon::ReadStandard(NodeStream& in) {
    const PolygonLayout& l = Layout();
    if (l.textured)
        m_TextureWord = in.I32();
    m_Colour = in.I32();
    std::int32_t n = in.I32();
    // Bytes per vertex, for checking the count before memory is taken: a 0x820 record needs 4 * (1
    // + 2 + 1) = 16. If the check fails, the header words are kept and no array is made.
    std::size_t width = 4 * (1 + (l.textured ? 2 : 0) + l.valuesA + l.valuesB + l.values20);
    if (!CheckCount(in, n, width))
        return;
    Allocate(n, false);
    if (l.textured) {
        float* u = U();
        float* v = V();
        for (std::int32_t i = 0; i < n; ++i) {
            // The file interleaves u and v, while memory keeps them in two separate arrays.
            u[i] = in.F32();
            v[i] = in.F32();
        }
    }
    auto readAll = [&](std::int32_t* to) {
        for (std::int32_t i = 0; i < n; ++i)
            to[i] = in.I32();
    };
    readAll(Vertices());
    if (l.valuesA)
        readAll(VertexValuesA());
    if (l.valuesB)
        readAll(VertexValuesB());
    if (l.values20)
        readAll(VertexValues20());
}

// Mirrors ReadStandard and must keep its order. The children go out first, so the returned
// position is that of this record's type word. That word comes from the layout, not from m_Flavor,
// and the two can differ.
std::int32_t NodePolygon::WriteStandard(ByteWriter& out, std::int32_t base) {
    const PolygonLayout& l = Layout();
    WriteChildren(out, base);
    auto at = static_cast<std::int32_t>(out.Tell());
    out.Code(l.code);
    if (l.textured)
        out.I32(m_TextureWord);
    out.I32(m_Colour);
    std::int32_t n = Vertices() ? m_VertexCount : 0;
    out.I32(n);
    auto bytes = static_cast<std::size_t>(n) * 4;
    if (l.textured && n > 0) {
        // Reserves all the pairs at once and fills them in place: 4 vertices take 32 bytes, with
        // pair 2 at byte 16. The pointer is used up before anything else is written.
        std::uint8_t* uv = out.Place(2 * bytes);
        const float* u = U();
        const float* v = V();
        for (std::int32_t i = 0; i < n; ++i) {
            std::memcpy(uv + 8 * i, &u[i], 4);
            std::memcpy(uv + 8 * i + 4, &v[i], 4);
        }
    }
    out.Bytes(Vertices(), bytes);
    if (l.valuesA)
        out.Bytes(VertexValuesA(), bytes);
    if (l.valuesB)
        out.Bytes(VertexValuesB(), bytes);
    if (l.values20)
        out.Bytes(VertexValues20(), bytes);
    return at;
}

std::string NodePolygon::ColourText() const {
    // Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xFF8040 gives (255,128,64).
    return StrFormat("(%d,%d,%d)", (m_Colour >> 16) & 0xFF, (m_Colour >> 8) & 0xFF,
                     m_Colour & 0xFF);
}

std::string NodePolygon::PlaneText(const char* kind, bool colored) {
    TextBuilder out;
    AppendPlaneText(out, kind, colored);
    return out.Take();
}

void NodePolygon::AppendPlaneText(TextBuilder& out, const char* kind, bool colored) {
    // "%s Polygon (%x) Color=(%d,%d,%d) %s=%d (ABCD=%f,%f,%f,%f)", built directly: the
    // commonest line of a large listing. A listing describes each polygon twice (the node
    // repository, then the tree): under a plane memo the second reuses the first's plane.
    const C3do* file = GetFile();
    // Reuse needs both an open scope on the file and a plane computed under it. Outside a scope
    // the flag is set back to false, so an edited point shows up in the next description.
    if (!file || file->m_PlaneMemo == 0 || !m_PlaneKnown) {
        ComputePlane();
        m_PlaneKnown = file && file->m_PlaneMemo != 0;
    }
    out << kind << " Polygon (";
    out.Hex(static_cast<std::uint32_t>(m_Flavor));
    out << ") Color=(";
    out.Decimal((m_Colour >> 16) & 0xFF);
    out << ',';
    out.Decimal((m_Colour >> 8) & 0xFF);
    out << ',';
    out.Decimal(m_Colour & 0xFF);
    out << (colored ? ") Colored Verticies=" : ") Verticies=");
    out.Decimal(m_VertexCount);
    out << " (ABCD=";
    AppendFixedList(out, {static_cast<double>(m_Plane[0]), static_cast<double>(m_Plane[1]),
                          static_cast<double>(m_Plane[2]), static_cast<double>(m_Plane[3])});
    out << ')';
}

std::string NodePolygon::Describe() {
    TextBuilder out;
    AppendDescription(out);
    return out.Take();
}

void NodePolygon::AppendDescription(TextBuilder& out) {
    const PolygonLayout& l = Layout();
    AppendWrapHead(out);
    AppendPlaneText(out, l.kind, l.colored);
}

int NodePolygon::InitNew() {
    // The new-node command gives every new polygon texture coordinates, flat ones included
    // (they keep them without writing them).
    Allocate(4, true, true);
    for (int i = 0; i < 4; ++i)
        Vertices()[i] = i;
    return 1;
}

PlaneMemoScope::PlaneMemoScope(std::vector<C3do*> files) : m_Files(std::move(files)) {
    // Planes known from an earlier scope may have changed since; one pass over the nodes
    // costs far less than the listing it serves.
    for (C3do* file : m_Files) {
        for (Node* n : file->m_Repository.InReadOrder())
            if (n)
                n->m_PlaneKnown = false;
        for (Node* n : file->m_Repository.Kept())
            n->m_PlaneKnown = false;
        // A count and not a flag, so that scopes can overlap: reuse ends when the last one closes.
        // The destructor goes through the same list, so the files must outlive the scope.
        ++file->m_PlaneMemo;
    }
}

PlaneMemoScope::~PlaneMemoScope() {
    for (C3do* file : m_Files)
        --file->m_PlaneMemo;
}

// Uses only the first three vertices. For points (0,0,5), (1,0,5) and (0,1,5) the sums give a = 0,
// b = 0, c = 1, d = 5, and the plane is (0,0,1,-5). The sums are done in float, and changing that
// could change the printed digits.
void NodePolygon::ComputePlane() {
    // Set first, so that a polygon without a file, points, three vertices or valid indices is
    // described with zeros and not with an old plane.
    m_Plane = {0, 0, 0, 0};
    C3do* file = GetFile();
    if (!file || file->m_PointCount == 0 || m_VertexCount <= 2 || !Vertices())
        return;
    for (int i = 0; i < 3; ++i)
        if (Vertices()[i] < 0 || Vertices()[i] >= file->m_PointCount)
            return;
    const Point3D& p0 = *file->m_Points[static_cast<std::size_t>(Vertices()[0])];
    const Point3D& p1 = *file->m_Points[static_cast<std::size_t>(Vertices()[1])];
    const Point3D& p2 = *file->m_Points[static_cast<std::size_t>(Vertices()[2])];
    float x0 = static_cast<float>(p0.m_X), y0 = static_cast<float>(p0.m_Y),
          z0 = static_cast<float>(p0.m_Z);
    float x1 = static_cast<float>(p1.m_X), y1 = static_cast<float>(p1.m_Y),
          z1 = static_cast<float>(p1.m_Z);
    float x2 = static_cast<float>(p2.m_X), y2 = static_cast<float>(p2.m_Y),
          z2 = static_cast<float>(p2.m_Z);
    float a = y0 * (z1 - z2) + y1 * (z2 - z0) + y2 * (z0 - z1);
    float b = z0 * (x1 - x2) + z1 * (x2 - x0) + z2 * (x0 - x1);
    float c = x0 * (y1 - y2) + x1 * (y2 - y0) + x2 * (y0 - y1);
    float d = x0 * (y1 * z2 - z1 * y2) + x1 * (z0 * y2 - y0 * z2) + x2 * (y0 * z1 - z0 * y1);
    // Scales (a, b, c) to length 1. The sign of d is turned so that a*x + b*y + c*z + d = 0 holds
    // for points on the plane.
    float k = 1.0f / std::sqrt(a * a + b * b + c * c);
    m_Plane = {k * a, k * b, k * c, -k * d};
}

void NodeLine815::ReadBody(NodeStream& in) {
    if (in.Variant() == 1) {
        // This word is dropped, and Write puts 0 in its place.
        in.I32();
        m_LineNumber = in.I32();
        m_LinePointCount = in.I32();
        if (!CheckCount(in, m_LinePointCount, 4)) {
            // Brings the count back in line with the still empty list.
            m_LinePointCount = 0;
            return;
        }
        m_LinePoints.resize(static_cast<std::size_t>(m_LinePointCount));
        for (auto& p : m_LinePoints)
            p = in.I32();
    } else {
        m_LineNumber = in.I32();
        m_LinePointCount = 2;
        // A braced list is evaluated from left to right, so the first word read is sure to be the
        // first point.
        m_LinePoints = {in.I32(), in.I32()};
    }
}

// The variant being written decides the form, whatever variant was read. Variant 1 gets the whole
// list; the others get exactly two points, so {7, 8, 9} is written as 7 and 8, and a missing point
// as 0.
std::int32_t NodeLine815::Write(ByteWriter& out, std::int32_t base) {
    WriteChildren(out, base);
    auto at = static_cast<std::int32_t>(out.Tell());
    if (out.Variant() == 1) {
        out.Code(0x15);
        out.I32(0);
        out.I32(m_LineNumber);
        out.I32(static_cast<std::int32_t>(m_LinePoints.size()));
        for (std::int32_t p : m_LinePoints)
            out.I32(p);
    } else {
        out.Code(0x815);
        out.I32(m_LineNumber);
        out.I32(m_LinePoints.size() > 0 ? m_LinePoints[0] : 0);
        out.I32(m_LinePoints.size() > 1 ? m_LinePoints[1] : 0);
    }
    return at;
}

std::string NodeLine815::Describe() {
    return Wrap(StrFormat("Line (%x) number=%d %d -> %d", m_Flavor, m_LineNumber,
                          m_LinePoints.size() > 0 ? m_LinePoints[0] : 0,
                          m_LinePoints.size() > 1 ? m_LinePoints[1] : 0));
}

void NodeNineteen::ReadBody(NodeStream& in) {
    for (auto& p : m_BoxPoints)
        p = in.I32();
    m_ChildRef = in.I32();
    AddSlot(in, m_ChildRef, false);
}

std::int32_t NodeNineteen::Write(ByteWriter& out, std::int32_t base) {
    WriteChildren(out, base);
    // The child's new offset exists only after WriteChildren, and it replaces the one that was
    // read.
    m_ChildRef = SlotOffset(0);
    auto at = static_cast<std::int32_t>(out.Tell());
    out.Code(0x19);
    for (std::int32_t p : m_BoxPoints)
        out.I32(p);
    out.I32(m_ChildRef);
    return at;
}

std::string NodeNineteen::Describe() {
    const auto& v = m_BoxPoints;
    // The flavor is printed in decimal here, so 0x19 appears as 25.
    return StrFormat("Flavor=%d Children=%d Verticies= v0=%d v1=%d v2=%d v3=%d v4=%d v5=%d v6=%d "
                     "v7=%d",
                     m_Flavor, ChildCount(), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
}
