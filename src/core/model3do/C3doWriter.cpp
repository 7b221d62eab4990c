#include "foundations/AtomicFile.h"
#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "images/ImageFile.h"
#include "model3do/ByteStreams.h"
#include "model3do/C3do.h"
#include "model3do/Node.h"
#include "model3do/Section.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace {

constexpr double kFixedPoint = 19685.0;

void ChunkHeader(ByteWriter& out, const Section& s, std::int32_t length) {
    out.Bytes(s.m_Tag.data(), 4);
    out.I32(s.m_Reserved);
    out.I32(length);
}

} // namespace

void C3do::ClearWrittenMarks() {
    for (Node* n : m_Repository.InReadOrder())
        if (n)
            n->m_Written = false;
    if (m_Root) {
        m_Root->m_Written = false;
        m_Root->ClearWritten();
    }
    for (Node* h : m_HandleRoots)
        if (h) {
            h->m_Written = false;
            h->ClearWritten();
        }
    // Nodes made in the editor are reached through no read record.
    for (Node* n : m_Repository.Kept())
        n->m_Written = false;
}

std::map<std::int32_t, std::int32_t> C3do::WrittenStringOffsets() const {
    // The texts are written one after the other, so an entry's offset in the written table
    // is the length of the texts before it. The model keeps the offsets it was read with
    // (its nodes and any undo step hold them); only what is written moves.
    std::map<std::int32_t, std::int32_t> moved;
    std::int32_t offset = 0;
    for (int k = 0; k < StringCount(); ++k) {
        const CImageFile* e = StringEntry(k);
        moved.emplace(e->m_StringOffset, offset); // the first entry of an offset is its text
        offset += static_cast<std::int32_t>(e->m_Name.size()) + 1;
    }
    return moved;
}

std::int32_t C3do::StringTableLength() const {
    std::int32_t length = 1; // the closing 0xFF
    for (int k = 0; k < StringCount(); ++k)
        length += static_cast<std::int32_t>(StringEntry(k)->m_Name.size()) + 1;
    return length;
}

void C3do::WriteHandleRecords(ByteWriter& out) {
    for (const auto& h : m_Handles) {
        out.I32(out.StringOffset(RoundToInt32(h->m_Values[0].m_Value)));
        out.I32(RoundToInt32(h->m_Values[1].m_Value));
    }
}

void C3do::KeepChunk(ByteWriter& out, const Section& s) {
    std::size_t from = static_cast<std::size_t>(s.m_DataOffset) - 12;
    std::size_t length = 12 + static_cast<std::size_t>(s.m_ReadLength);
    if (s.m_DataOffset >= 12 && from + length <= m_FileImage.size()) {
        out.Bytes(m_FileImage.data() + from, length);
        return;
    }
    // Nothing to keep (a model built in memory): an empty tree.
    ChunkHeader(out, s, 4);
    out.I32(m_RootOffset);
}

void C3do::WritePrim(ByteWriter& out, Section& s) {
    ClearWrittenMarks();
    // A tree that was declined or could not be read keeps its bytes as they were.
    if (!m_TreeRead || !m_Root) {
        KeepChunk(out, s);
        return;
    }
    m_OverlayWrite = m_MayBeTrack3do && m_WriteOptions.track3do ? 1 : 0;
    if (m_OverlayWrite) {
        m_Root->OverlayWrite(out);
        KeepChunk(out, s);
        return;
    }
    auto h = static_cast<std::int32_t>(out.Tell());
    std::int32_t oldLength = s.m_Length;
    ChunkHeader(out, s, oldLength);
    m_RootOffsetFieldPos = static_cast<std::int32_t>(out.Tell());
    out.I32(static_cast<std::int32_t>(0xFEFEFEFE));
    std::int32_t d = h + 12;
    for (std::size_t i = 0; i < m_HandleRoots.size(); ++i) {
        Node* root = m_HandleRoots[i];
        if (!root) {
            // Its offset meant a place in the old layout of the records; in the new one it
            // would name whatever lands there. (0 never names a record.)
            if (m_Handles[i]->TreeOffset() != 0)
                m_Handles[i]->m_Values[1].m_Value = -1;
            continue;
        }
        // A root written already (by a handle whose sub-tree holds it, or shared by two
        // handles) is named where it went; keeping the old offset would name another record.
        std::int32_t pos = root->m_Written ? WrittenAt(*root, d) : WriteNodeOnce(root, out, d);
        m_Handles[i]->m_Values[1].m_Value = pos == -1 ? -1 : pos - d;
    }
    std::int32_t r = m_Root->m_Written ? WrittenAt(*m_Root, d) : WriteNodeOnce(m_Root, out, d);
    auto e = static_cast<std::int32_t>(out.Tell());
    std::int32_t newLength = e - m_RootOffsetFieldPos;
    if (newLength != oldLength)
        ShowMessage(StrFormat("section length changed %d to %d", newLength, oldLength));
    s.m_Length = newLength;
    out.Seek(static_cast<std::size_t>(h));
    ChunkHeader(out, s, newLength);
    std::int32_t rootOffset = r - h - 12;
    if (rootOffset != m_RootOffset)
        LogErr() << "Root Offset Changed" << std::endl;
    out.Seek(static_cast<std::size_t>(m_RootOffsetFieldPos));
    out.I32(rootOffset);
    out.Seek(static_cast<std::size_t>(e));
}

std::vector<Section*> C3do::SectionsToWrite(std::vector<std::unique_ptr<Section>>& added) {
    std::vector<Section*> order;
    auto has = [&](const char* tag) {
        for (int i = 0; i < m_Sections.GetCount(); ++i)
            if (m_Sections.GetAtAs<Section>(i)->Is(tag))
                return true;
        return false;
    };
    // A table that gained records in a file without its chunk gets one, or the save would
    // drop them: tables before the tree, handles after it (only there do they find nodes).
    auto make = [&](const char* tag) {
        added.push_back(std::make_unique<Section>(this));
        added.back()->Init(tag, 0);
        return added.back().get();
    };
    std::vector<Section*> tables;
    if (m_PointCount > 0 && !has("SZYX") && !has("PERP"))
        tables.push_back(make("SZYX"));
    if (m_PlaneCount > 0 && !has("NALP"))
        tables.push_back(make("NALP"));
    if (m_NormalCount > 0 && !has("MRON"))
        tables.push_back(make("MRON"));
    if (StringCount() > 0 && !has("NRTS"))
        tables.push_back(make("NRTS"));
    bool placed = false;
    for (int i = 0; i < m_Sections.GetCount(); ++i) {
        Section* s = m_Sections.GetAtAs<Section>(i);
        if (!placed && s->Is("MIRP")) {
            order.insert(order.end(), tables.begin(), tables.end());
            placed = true;
        }
        order.push_back(s);
    }
    if (!placed)
        order.insert(order.end(), tables.begin(), tables.end());
    if (m_HandleCount > 0 && !has("DNAH"))
        order.push_back(make("DNAH"));
    return order;
}

int C3do::WriteToStream(std::ostream& stream) {
    if (m_Variant == 2)
        return WriteHeaderless(stream);
    ByteWriter out(m_Variant, stream);
    out.Reserve(m_FileImage.size() + 64);
    const std::map<std::int32_t, std::int32_t> movedStrings = WrittenStringOffsets();
    out.SetStringOffsets(&movedStrings);
    std::array<std::uint8_t, 12> header = m_Header;
    if (header[0] == 0 && header[1] == 0 && header[2] == 0 && header[3] == 0)
        std::memcpy(header.data(), m_Variant == 1 ? "3OD3" : "4OD3", 4);
    out.Bytes(header.data(), header.size());
    // The plane, normal, string and handle tables are read from every chunk of their tag in
    // turn: a file with a repeated chunk gets the whole table in one of them and empty ones
    // elsewhere, so that reading the written file gives the same tables (and not twice as
    // many). Handles go to the first of their chunks after the PRIM chunk when there is one,
    // since only those can find their trees when the file is read.
    std::vector<std::unique_ptr<Section>> added;
    std::vector<Section*> order = SectionsToWrite(added);
    int handleChunk = -1;
    int handleChunkAfterPrim = -1;
    bool primSeen = false;
    for (int i = 0; i < static_cast<int>(order.size()); ++i) {
        const Section& s = *order[static_cast<std::size_t>(i)];
        primSeen = primSeen || s.Is("MIRP");
        if (s.Is("DNAH") && handleChunk < 0)
            handleChunk = i;
        if (s.Is("DNAH") && primSeen && handleChunkAfterPrim < 0)
            handleChunkAfterPrim = i;
    }
    if (handleChunkAfterPrim >= 0)
        handleChunk = handleChunkAfterPrim;
    std::set<std::string> appendedTables;
    std::size_t handleRecords = 0; // where the handle records went, 0 for nowhere
    for (int i = 0; i < static_cast<int>(order.size()); ++i) {
        Section& s = *order[static_cast<std::size_t>(i)];
        bool appended = s.Is("NALP") || s.Is("MRON") || s.Is("NRTS");
        bool empty = (appended &&
                      !appendedTables.insert(std::string(s.m_Tag.begin(), s.m_Tag.end())).second) ||
                     (s.Is("DNAH") && i != handleChunk);
        if (empty) {
            s.m_Length = 0;
            ChunkHeader(out, s, 0);
            continue;
        }
        if (s.Is("SZYX") || s.Is("PERP")) {
            s.m_Length = m_PointCount * 16;
            ChunkHeader(out, s, s.m_Length);
            bool fixedPoint = s.Is("PERP");
            // In runs, each its own place in the writer's window.
            constexpr std::size_t kRun = 4096;
            std::uint8_t* record = nullptr;
            for (std::size_t k = 0; k < m_Points.size(); ++k) {
                if (k % kRun == 0)
                    record = out.Place(std::min(kRun, m_Points.size() - k) * 16);
                const auto& p = m_Points[k];
                if (fixedPoint) {
                    const std::int32_t v[4] = {
                        RoundToInt32(p->m_W), RoundToInt32(p->m_X * kFixedPoint),
                        RoundToInt32(p->m_Y * kFixedPoint), RoundToInt32(p->m_Z * kFixedPoint)};
                    std::memcpy(record, v, 16);
                } else {
                    const float v[4] = {static_cast<float>(p->m_W), static_cast<float>(p->m_X),
                                        static_cast<float>(p->m_Y), static_cast<float>(p->m_Z)};
                    std::memcpy(record, v, 16);
                }
                record += 16;
            }
        } else if (s.Is("NRTS")) {
            s.m_Length = StringTableLength();
            ChunkHeader(out, s, s.m_Length);
            for (int k = 0; k < StringCount(); ++k) {
                const std::string& name = StringEntry(k)->m_Name;
                out.Bytes(name.data(), name.size());
                out.U8(0);
            }
            out.U8(0xFF);
            while (out.Tell() % 4 != 0)
                out.U8(0x20);
        } else if (s.Is("NALP") || s.Is("MRON")) {
            bool planes = s.Is("NALP");
            int count = planes ? m_PlaneCount : m_NormalCount;
            s.m_Length = count * 16;
            ChunkHeader(out, s, s.m_Length);
            for (int k = 0; k < count; ++k) {
                const CFourValues& rec =
                    planes ? static_cast<const CFourValues&>(*m_Planes[k]) : *m_Normals[k];
                for (const DataValue& v : rec.m_Values)
                    out.F32(static_cast<float>(v.m_Value));
            }
        } else if (s.Is("MIRP")) {
            WritePrim(out, s);
        } else if (s.Is("DNAH")) {
            s.m_Length = m_HandleCount * 8;
            ChunkHeader(out, s, s.m_Length);
            handleRecords = out.Tell();
            WriteHandleRecords(out);
        } else {
            ShowMessage("Unable to Write Section No Writer Present For this type");
        }
    }
    // Writing the tree settles the handles' tree offsets; a HAND chunk before PRIM was written
    // with the old ones, and the next save would write other bytes.
    if (handleRecords) {
        out.Seek(handleRecords);
        WriteHandleRecords(out);
    }
    if (m_Variant == 1) {
        out.Seek(out.Written());
        while (out.Tell() % 4 != 0)
            out.U8(0x20);
    }
    auto bodyLength = static_cast<std::int32_t>(out.Written() - 12);
    out.Seek(8);
    out.I32(bodyLength);
    out.Finish();
    stream.flush();
    return stream ? 1 : 0;
}

int C3do::SaveToPath(const std::string& path) {
    AtomicFileWriter file(path);
    if (!file.IsOpen())
        return 0;
    if (!WriteToStream(file.Stream()) || !file.Commit())
        return 0;
    ++m_Saves;
    WriteAliases(path);
    return 1;
}
