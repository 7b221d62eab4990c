/*
 * Reads, writes and describes the older records: those whose type word has its top bit set, such
 * as 0x80000001, and one polygon written with code 2. ReadBody takes the words after the type word
 * in file order and passes child offsets to AddSlot. A Write that stores child offsets puts the
 * children out first, because their places are known only then, and returns the position of its
 * own type word. The two hollo polygons hold point indices in memory but point offsets in the
 * file, so reading and writing translate between them.
 */
#include "model3do/OldNodes.h"

#include "foundations/Format.h"
#include "foundations/Host.h"
#include "model3do/C3do.h"

namespace {

constexpr double kFixedPoint = 19685.0;
// Headerless writing puts point i at this offset from the start of the node area.
std::int32_t PointRecordOffset(std::int32_t index) {
    // Point 0 is at 4 and point 3 at 4 + 60 = 64. WriteVertices stores these numbers, so the code
    // that writes the points must keep the same spacing.
    return 4 + 20 * index;
}

} // namespace

const PolygonLayout& NodePolygonOneHollo::Layout() const {
    static const PolygonLayout layout{
        static_cast<std::int32_t>(0x80000001), false, false, false, false, "Flat", true};
    return layout;
}

// The file holds the number of the last vertex, not the count: a stored 3 means four vertices,
// hence the loop up to and including k. Each following word is a point's offset, which
// ReadOldPoint turns into the index kept in Vertices(); without a file the index is 0.
void NodePolygonOneHollo::ReadVertices(NodeStream& in, bool keepFifthByte) {
    m_Colour = in.I32();
    std::int32_t k = in.I32();
    // 0x7FFFFFFF is refused here because the k + 1 passed to Allocate would overflow 32 bits; the
    // count check itself adds in 64. A refused count sets m_BadCount and allocates nothing.
    if (k < 0 || k == 0x7FFFFFFF || !CheckCount(in, static_cast<std::int64_t>(k) + 1, 4))
        return (void)(m_BadCount = true);
    Allocate(k + 1);
    C3do* file = in.File();
    for (std::int32_t i = 0; i <= k; ++i) {
        std::int32_t offset = in.I32();
        Vertices()[i] = file ? file->ReadOldPoint(in, offset, keepFifthByte) : 0;
    }
}

// The inverse of ReadVertices: four vertices store 3, and index 2 is stored as offset 44.
void NodePolygonOneHollo::WriteVertices(ByteWriter& out) {
    std::int32_t n = Vertices() ? m_VertexCount : 0;
    out.I32(m_Colour);
    out.I32(n - 1);
    for (std::int32_t i = 0; i < n; ++i)
        out.I32(PointRecordOffset(Vertices()[i]));
}

void NodePolygonOneHollo::ReadBody(NodeStream& in) {
    ReadVertices(in, false);
}

std::int32_t NodePolygonOneHollo::Write(ByteWriter& out, std::int32_t base) {
    WriteChildren(out, base);
    // Taken after the children are out, so that it marks this record and not its first child.
    auto at = static_cast<std::int32_t>(out.Tell());
    out.Code(static_cast<std::int32_t>(0x80000001));
    WriteVertices(out);
    return at;
}

std::string NodePolygonOneHollo::Describe() {
    std::string text = PlaneText("Flat", true);
    for (std::int32_t i = 0; Vertices() && i < m_VertexCount; ++i)
        text += StrFormat("[%d]", Vertices()[i]);
    return Wrap(text);
}

void NodePolygonTwoHollo::ReadBody(NodeStream& in) {
    // The texture word comes before the colour, so it has to be taken before ReadVertices starts
    // on the colour and count.
    m_TextureWord = in.I32();
    ReadVertices(in, true);
}

std::int32_t NodePolygonTwoHollo::Write(ByteWriter& out, std::int32_t base) {
    WriteChildren(out, base);
    auto at = static_cast<std::int32_t>(out.Tell());
    out.Code(static_cast<std::int32_t>(0x80000002));
    out.I32(m_TextureWord);
    WriteVertices(out);
    return at;
}

std::string NodePolygonTwoHollo::Describe() {
    std::string text = PlaneText("Textured", true);
    for (std::int32_t i = 0; Vertices() && i < m_VertexCount; ++i)
        text += StrFormat("[%d]", Vertices()[i]);
    return Wrap(text);
}

// m_ValueCount and m_Slots must be set before this runs, since the record does not store them:
// that many plain words, then that many child offsets. The offsets are all collected before the
// first AddSlot, so nothing it does to the stream can come between them.
void NodeHollo::ReadBody(NodeStream& in) {
    m_HolloValues.resize(static_cast<std::size_t>(m_ValueCount));
    for (auto& v : m_HolloValues)
        v = in.I32();
    std::vector<std::int32_t> refs(static_cast<std::size_t>(m_Slots));
    for (auto& r : refs)
        r = in.I32();
    for (std::int32_t r : refs)
        AddSlot(in, r, true);
}

std::int32_t NodeHollo::Write(ByteWriter& out, std::int32_t base) {
    WriteChildren(out, base);
    auto at = static_cast<std::int32_t>(out.Tell());
    // Only the low byte of the flavor goes into the code: 0x0A gives 0x8000000A.
    out.Code(static_cast<std::int32_t>(0x80000000u | static_cast<std::uint32_t>(m_Flavor & 0xFF)));
    for (std::int32_t v : m_HolloValues)
        out.I32(v);
    // Counts m_Slots, not the children present, so that the record has the length ReadBody
    // expects.
    for (int i = 0; i < m_Slots; ++i)
        out.I32(SlotOffset(i));
    return at;
}

std::string NodeHollo::Describe() {
    return Wrap(StrFormat("Flavor=%x Children=%d", m_Flavor, ChildCount()));
}

void NodeFourHollo::ReadBody(NodeStream& in) {
    m_StringOffset = in.I32();
    m_HolloNumber = in.I32();
    AddSlot(in, in.I32(), true);
}

std::int32_t NodeFourHollo::Write(ByteWriter& out, std::int32_t base) {
    WriteChildren(out, base);
    auto at = static_cast<std::int32_t>(out.Tell());
    out.Code(static_cast<std::int32_t>(0x80000004));
    out.I32(m_StringOffset);
    out.I32(m_HolloNumber);
    out.I32(SlotOffset(0));
    return at;
}

std::string NodeFourHollo::Describe() {
    return Wrap(StrFormat("Flavor=%x Children=%d String_offset=%d Number=%d", m_Flavor,
                          ChildCount(), m_StringOffset, m_HolloNumber));
}

void NodeBHollo::ReadBody(NodeStream& in) {
    std::int32_t n = in.I32();
    if (!CheckCount(in, n, 4))
        return;
    for (std::int32_t i = 0; i < n; ++i) {
        std::int32_t offset = in.I32();
        // An offset of 0 or -1, or one that leads to a zero word, means no child. It still takes a
        // slot, as -1, so that later children keep their positions. The offset tests come first,
        // so no peek is made for 0 or -1.
        bool empty = offset == 0 || offset == -1 ||
                     in.PeekI32(static_cast<std::int64_t>(in.m_NodeBase) + offset) == 0;
        // The next offset is read after this call, so the loop relies on AddSlot leaving the
        // stream position as it was.
        AddSlot(in, empty ? -1 : offset, false);
    }
}

std::int32_t NodeBHollo::Write(ByteWriter& out, std::int32_t base) {
    WriteChildren(out, base);
    auto at = static_cast<std::int32_t>(out.Tell());
    out.Code(static_cast<std::int32_t>(0x8000000B));
    out.I32(ChildCount());
    for (Node* c : m_Children)
        out.I32(ChildOffset(c));
    return at;
}

void NodeCHollo::ReadBody(NodeStream&) {
    ShowMessage("Node C Read");
}

std::int32_t NodeCHollo::Write(ByteWriter&, std::int32_t) {
    ShowMessage("Cannot Write NodeCHollo");
    return -1;
}

// Values and child offsets alternate in the file, so all four pairs are read before the slots are
// added from the saved offsets.
void NodeDHollo::ReadBody(NodeStream& in) {
    m_Number1 = in.I32();
    for (int i = 0; i < 4; ++i) {
        m_PairValues[i] = in.I32();
        m_PairRefs[i] = in.I32();
    }
    for (int i = 0; i < 4; ++i)
        AddSlot(in, m_PairRefs[i], true);
    // The fourth offset can lead back to this very node, which would make the tree a loop. The
    // self-reference is taken off the reference count and an EmptyNode put in its place, so the
    // node still has four children. The file's repository keeps the new node when there is a file.
    if (m_Children.size() == 4 && m_Children[3] == this) {
        --m_RefCount;
        m_Children[3] = nullptr;
        auto* empty = new (Arena()) EmptyNode(in.m_NodeBase, this);
        if (C3do* file = in.File())
            file->m_Repository.Keep(empty);
        m_Children[3] = empty;
    }
}

std::int32_t NodeDHollo::Write(ByteWriter& out, std::int32_t base) {
    WriteChildren(out, base);
    auto at = static_cast<std::int32_t>(out.Tell());
    out.Code(static_cast<std::int32_t>(0x8000000D));
    out.I32(m_Number1);
    for (int i = 0; i < 4; ++i) {
        // The offsets from reading are replaced by the new ones, so a later Describe shows the
        // places just written.
        m_PairRefs[i] = SlotOffset(i);
        out.I32(m_PairValues[i]);
        out.I32(m_PairRefs[i]);
    }
    return at;
}

std::string NodeDHollo::Describe() {
    return Wrap(StrFormat("Flavor=%x Children=%d number1=%d (%d %d)(%d %d)(%d %d)(%d %d)", m_Flavor,
                          ChildCount(), m_Number1, m_PairValues[0], m_PairRefs[0], m_PairValues[1],
                          m_PairRefs[1], m_PairValues[2], m_PairRefs[2], m_PairValues[3],
                          m_PairRefs[3]));
}

// Needs at least seven plain values, since index 6 is used below. The raw words stay in
// m_HolloValues, and Describe prints those, not the scaled place.
void NodeFifteenHollo::ReadBody(NodeStream& in) {
    NodeHollo::ReadBody(in);
    // The string number is stored negated: -5 becomes 5. Subtracting as unsigned avoids signed
    // overflow for the lowest 32-bit value.
    m_StringOffset = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(m_HolloValues[6]));
    // A stored 39370 becomes 2.0.
    m_PlaceX = m_HolloValues[0] / kFixedPoint;
    m_PlaceY = m_HolloValues[1] / kFixedPoint;
    m_PlaceZ = m_HolloValues[2] / kFixedPoint;
}

std::string NodeFifteenHollo::Describe() {
    C3do* file = GetFile();
    std::string name = "Unknown";
    // A number outside the string table keeps the name "Unknown" instead of indexing past its end.
    if (file && m_StringOffset >= 0 && m_StringOffset < file->StringCount())
        name = file->StringEntryName(m_StringOffset);
    return Wrap(StrFormat("Flavor=%x SubObject=%d String Name=%s (%d,%d,%d)", m_Flavor,
                          m_StringOffset, name.c_str(), m_HolloValues[0], m_HolloValues[1],
                          m_HolloValues[2]));
}

void NodeTenHollo::ReadBody(NodeStream& in) {
    ReadFirstThenList(in);
}

std::int32_t NodeTenHollo::Write(ByteWriter& out, std::int32_t base) {
    // Only the type code is given here; the order of the body must stay the one ReadFirstThenList
    // takes.
    return WriteFirstThenList(out, base, static_cast<std::int32_t>(0x80000010));
}

// The mode decides what follows the indices: modes 1 to 3 add a (u, v) pair per vertex, and mode 3
// adds one more 16-bit number each after all the pairs.
void NodePolygonTamber2_FL2::ReadBody(NodeStream& in) {
    m_Mode = in.I32();
    m_Colour = in.I32();
    std::int32_t n = in.I32();
    bool uv = m_Mode >= 1 && m_Mode <= 3;
    // Bytes per vertex for the count check: 4 in mode 0, 8 in modes 1 and 2, 10 in mode 3.
    std::size_t width = 4 + (uv ? 4 : 0) + (m_Mode == 3 ? 2 : 0);
    if (!CheckCount(in, n, width))
        return;
    Allocate(n);
    for (std::int32_t i = 0; i < n; ++i)
        Vertices()[i] = in.I32();
    if (uv) {
        for (std::int32_t i = 0; i < n; ++i) {
            U()[i] = in.U16();
            V()[i] = in.U16();
        }
    }
    if (m_Mode == 3) {
        m_VertexValues3.resize(static_cast<std::size_t>(n));
        for (auto& v : m_VertexValues3)
            v = in.U16();
    }
}

std::int32_t NodePolygonTamber2_FL2::Write(ByteWriter& out, std::int32_t base) {
    WriteChildren(out, base);
    auto at = static_cast<std::int32_t>(out.Tell());
    out.Code(2);
    out.I32(m_Mode);
    out.I32(m_Colour);
    std::int32_t n = Vertices() ? m_VertexCount : 0;
    out.I32(n);
    for (std::int32_t i = 0; i < n; ++i)
        out.I32(Vertices()[i]);
    if (m_Mode >= 1 && m_Mode <= 3) {
        for (std::int32_t i = 0; i < n; ++i) {
            // Coordinates are 16-bit whole numbers in the file but floats in memory. Values that
            // were read come back exactly; an edited 12.7 loses its fraction.
            out.U16(static_cast<std::uint16_t>(TruncToInt32(U()[i])));
            out.U16(static_cast<std::uint16_t>(TruncToInt32(V()[i])));
        }
    }
    // The extra numbers have their own vector, which can be shorter than the vertex list; zeros
    // fill the rest, so the record has the length its mode demands.
    if (m_Mode == 3)
        for (std::int32_t i = 0; i < n; ++i)
            out.U16(i < static_cast<std::int32_t>(m_VertexValues3.size()) ? m_VertexValues3[i] : 0);
    return at;
}

std::string NodePolygonTamber2_FL2::Describe() {
    ComputePlane();
    return Wrap(StrFormat("Tamber2 Textured Polygon (%x) Color=%s Verticies=%d Mode=%d "
                          "(ABCD=%f,%f,%f,%f)",
                          m_Flavor, ColourText().c_str(), m_VertexCount, m_Mode, m_Plane[0],
                          m_Plane[1], m_Plane[2], m_Plane[3]));
}
