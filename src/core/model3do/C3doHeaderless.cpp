// The headerless format of the older sibling simulations.
//
// Writing scheme (the reader fixes only how offsets are resolved): header, names, the value
// at D, then every point of the table as a 20-byte record, point i at offset 4 + 20 * i from
// D; the headerless polygons store those offsets for their vertices, so that a written file
// reads back to the same tree, the same point order and the same coordinates. Nodes follow
// the points, children before parents.

#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "images/ImageFile.h"
#include "model3do/ByteStreams.h"
#include "model3do/C3do.h"
#include "model3do/Node.h"
#include "model3do/Section.h"

namespace {

constexpr double kFixedPoint = 19685.0;

} // namespace

Section* C3do::AddDisplaySection(const char* tag, std::int32_t length, std::int32_t dataOffset) {
    auto* s = new Section(this);
    s->Init(tag, length);
    s->m_DataOffset = dataOffset;
    s->m_ReadLength = length;
    m_Sections.Add(s);
    return s;
}

int C3do::ReadHeaderless(BinaryReader& in) {
    m_ReadBytes = std::make_unique<std::vector<std::uint8_t>>(
        in.ReadBytes(static_cast<std::size_t>(in.Remaining())));
    NodeStream stream(m_ReadBytes->data(), m_ReadBytes->size(), this, 2);
    stream.m_Statistics = &m_NodeStatistics;
    m_OldValue0 = stream.I32();
    m_RootOffset = stream.I32();
    for (auto& c : m_OldNameCounts)
        c = stream.I32();
    std::int64_t names = 0;
    for (std::int32_t c : m_OldNameCounts)
        names += c;
    if (m_OldNameCounts[0] < 0 || m_OldNameCounts[1] < 0 || m_OldNameCounts[2] < 0 ||
        !stream.Fits(names, 8)) {
        LogErr() << "Name counts larger than the file: the tree is not read" << std::endl;
        return 1;
    }
    for (std::int64_t i = 0; i < names; ++i) {
        char name[9] = {};
        for (int k = 0; k < 8; ++k)
            name[k] = static_cast<char>(stream.U8());
        AddString(name, 0);
    }
    auto d = static_cast<std::int32_t>(20 + 8 * names);
    AddDisplaySection("NRTS", static_cast<std::int32_t>(8 * names), 20);
    m_OldValue5 = stream.I32();
    m_OldPointBase = d + 4;
    AddDisplaySection("SZYX", 20 * m_PointCount, m_OldPointBase);
    Section* prim = AddDisplaySection("MIRP", 0, d);
    prim->m_RootOffset = m_RootOffset;
    m_PrimDataOffset = d;
    if (!AskForTree())
        return 1;
    m_TreeRead = true;
    m_Repository.SetRange(d, static_cast<std::int32_t>(stream.Size()));
    m_CurrentStream = &stream;
    m_Root = ReadTreeAt(*prim, d, m_RootOffset);
    m_CurrentStream = nullptr;
    if (m_Root)
        m_TopNode = m_Root->GetTop();
    if (Host().lastTreeRead)
        Host().lastTreeRead->Record(m_NodeStatistics, false);
    return 1;
}

int C3do::ReadOldPoint(NodeStream& in, std::int32_t offset, bool keepFifthByte) {
    std::size_t back = in.Tell();
    std::int64_t pos = static_cast<std::int64_t>(m_OldPointBase) + offset - 4;
    in.Seek(pos);
    auto* p = new Point3D(this, 0);
    p->m_W = in.I32();
    p->m_X = in.I32() / kFixedPoint;
    p->m_Y = in.I32() / kFixedPoint;
    p->m_Z = in.I32() / kFixedPoint;
    std::int32_t fifth = in.I32();
    if (keepFifthByte)
        p->m_ExtraA = fifth & 0xFF;
    AddPoint(p);
    in.Seek(static_cast<std::int64_t>(back));
    return p->m_Index;
}

int C3do::WriteHeaderless(std::ostream& stream) {
    // Without a tree there is nothing to rebuild the node area from: the bytes stay as read.
    if (!m_TreeRead || !m_Root) {
        if (m_ReadBytes)
            stream.write(reinterpret_cast<const char*>(m_ReadBytes->data()),
                         static_cast<std::streamsize>(m_ReadBytes->size()));
        stream.flush();
        return stream ? 1 : 0;
    }
    ByteWriter out(2, stream);
    out.I32(m_OldValue0);
    out.I32(m_RootOffset);
    for (std::int32_t c : m_OldNameCounts)
        out.I32(c);
    std::int64_t names =
        static_cast<std::int64_t>(m_OldNameCounts[0]) + m_OldNameCounts[1] + m_OldNameCounts[2];
    for (std::int64_t i = 0; i < names; ++i) {
        char name[8] = {};
        std::string text = StringEntryName(static_cast<int>(i));
        for (std::size_t k = 0; k < 8 && k < text.size(); ++k)
            name[k] = text[k];
        out.Bytes(name, 8);
    }
    auto d = static_cast<std::int32_t>(out.Tell());
    out.I32(m_OldValue5);
    for (const auto& p : m_Points) {
        out.I32(RoundToInt32(p->m_W));
        out.I32(RoundToInt32(p->m_X * kFixedPoint));
        out.I32(RoundToInt32(p->m_Y * kFixedPoint));
        out.I32(RoundToInt32(p->m_Z * kFixedPoint));
        out.I32(p->m_ExtraA >= 0 ? p->m_ExtraA : 0);
    }
    ClearWrittenMarks();
    std::int32_t r = WriteNodeOnce(m_Root, out, d);
    std::int32_t rootOffset = r - d;
    if (rootOffset != m_RootOffset)
        LogErr() << "Root Offset Changed" << std::endl;
    std::size_t end = out.Tell();
    out.Seek(4);
    out.I32(rootOffset);
    out.Seek(end);
    out.Finish();
    stream.flush();
    return stream ? 1 : 0;
}
