/*
 * Reads a 3DO model into points, planes, normals, strings, node trees and handles, and keeps point
 * names in a .nam file beside it. A read clears the old model, copies the file's bytes into
 * m_FileImage, lists the chunks, then decodes them in file order through one NodeStream over that
 * copy. The order counts: a handle finds its name and its tree only through the strings and the
 * PRIM data offset that earlier chunks left behind. The main tree and the handle trees both go
 * through ReadTreeAt, which borrows that stream. Sprites and sub-objects are fetched later, when
 * asked for by name.
 */
#include "model3do/C3do.h"
#include "foundations/FileCheck.h"

#include "foundations/AtomicFile.h"
#include "foundations/BinaryIO.h"
#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "foundations/MemberLookup.h"
#include "foundations/Paths.h"
#include "images/ImageFile.h"
#include "images/Srb.h"
#include "model3do/ByteStreams.h"
#include "model3do/Node.h"
#include "model3do/NodeFactory.h"
#include "model3do/Section.h"

#include <cstring>
#include <fstream>
#include <new>

namespace {

// Divisor for the integer coordinates of a PERP chunk: a stored 39370 becomes 39370 / 19685 = 2.0.
constexpr double kFixedPoint = 19685.0;

} // namespace

const char* const kReadTrackTreeQuestion =
    "Do You want to read the Track 3DO Tree this time? (NO Recommended)\n\n(Note: To improve "
    "loading speed the track.3do file can be ignored when you want to work on other files. To "
    "load the tree close and open the file again this time select YES";
const char* const kTrack3doQuestion = "Is this a Track 3do File";

// Variant 1 has one extra byte after a node code, the one ByteWriter::Code writes as 0. Leaving it
// unread would shift the fields that follow by one byte.
std::int32_t ReadNodeCode(NodeStream& in) {
    std::int32_t code = in.I32();
    if (in.Variant() == 1)
        in.U8();
    return code;
}

C3do::C3do(CMy3DOEditorDoc* document) : CRavolaFile(KIND_3DO), m_Document(document) {
    m_Repository.m_Arena.SetOwner(this);
}

C3do::~C3do() {
    // Nodes point into the tables; they go first.
    m_Repository.Clear();
}

// The nodes go first, as in the destructor, because they point into the tables emptied after them.
// The plain node pointers are nulled along with them, since their targets are gone.
void C3do::Reset() {
    m_Repository.Clear();
    m_LocalSprites.clear(); // read again with the nodes that name them
    m_TextureImages.clear();
    m_Root = m_TopNode = nullptr;
    m_HandleRoots.clear();
    m_Sections.RemoveAll();
    m_Strings.RemoveAll();
    m_Aliases.RemoveAll();
    m_Points.clear();
    // The points live in this arena, so it is released only after m_Points has let go of them.
    m_PointArena.Release();
    m_PointCount = 0;
    m_Planes.clear();
    m_PlaneCount = 0;
    m_Normals.clear();
    m_NormalCount = 0;
    m_Handles.clear();
    m_HandleCount = 0;
    m_SelectedPoint = nullptr;
    m_MayBeTrack3do = 0;
    m_TreeRead = false;
    m_PrimRead = false;
    m_NodeStatistics.Clear();
    m_CycleReports.clear();
    m_ListedNodes = 0;
    m_FileImage.clear();
    m_FileImageLength = 0;
    m_RootOffset = m_PrimDataOffset = 0;
}

int C3do::ReadFromStream(BinaryReader& in) {
    Reset();
    m_BoundsDirty = 1;
    std::uint64_t start = in.Tell();
    m_Header.fill(0);
    in.Read(m_Header.data(), m_Header.size());
    // The tag picks the record layout for the whole read. Without either tag the bytes already
    // taken are no header, so the reader goes back to the start and the chunk steps below are
    // skipped.
    if (std::memcmp(m_Header.data(), "4OD3", 4) == 0) {
        m_Variant = 0;
    } else if (std::memcmp(m_Header.data(), "3OD3", 4) == 0) {
        m_Variant = 1;
    } else {
        m_Variant = 2;
        in.Seek(start);
        return ReadHeaderless(in);
    }
    std::int32_t bodyLength;
    std::memcpy(&bodyLength, m_Header.data() + 8, 4);
    // The file's own bytes only: a body length beyond them is cut to what is there.
    std::uint64_t available = in.Size() - start;
    // The announced length leaves out the 12-byte header, so a body length of 100 wants 112 bytes;
    // a negative one wants the header alone.
    std::uint64_t wanted = bodyLength < 0 ? 12 : static_cast<std::uint64_t>(bodyLength) + 12;
    if (wanted > available)
        wanted = available;
    in.Seek(start);
    // Reserved, advised, then filled: the copy of a large file is its largest buffer.
    m_FileImage.clear();
    // Asks for the old capacity back, so that the reserve can start on a fresh block and the
    // advice comes before resize touches its pages.
    m_FileImage.shrink_to_fit();
    m_FileImage.reserve(static_cast<std::size_t>(wanted));
    AdviseHugePages(m_FileImage.data(), static_cast<std::size_t>(wanted));
    m_FileImage.resize(static_cast<std::size_t>(wanted));
    // After a short read the copy shrinks to the bytes that arrived, so zero padding is not taken
    // for file content.
    m_FileImage.resize(in.Read(m_FileImage.data(), m_FileImage.size()));
    m_FileImageLength = static_cast<std::int32_t>(m_FileImage.size());

    NodeStream stream(m_FileImage.data(), m_FileImage.size(), this, m_Variant);
    stream.m_Statistics = &m_NodeStatistics;
    // ReadTreeAt finds the stream through this pointer. It refers to a local, so it is set back to
    // null once the chunks are done.
    m_CurrentStream = &stream;
    ReadSections(stream, bodyLength);
    if (m_Verbose)
        LogOut() << std::endl;
    int result = 1;
    for (int i = 0; i < m_Sections.GetCount(); ++i) {
        Section& s = *m_Sections.GetAtAs<Section>(i);
        std::size_t dataEnd =
            static_cast<std::size_t>(s.m_DataOffset) + static_cast<std::size_t>(s.m_Length);
        // A chunk may claim more bytes than there are: 1000 bytes claimed at offset 100 of a
        // 600-byte copy leave 500. ReadSections lists a chunk only if its whole header fits, so
        // the data offset lies within the stream and the length cannot go negative.
        if (dataEnd > stream.Size())
            dataEnd = stream.Size();
        // Each chunk is sought by its own offset, so a reader that stops short or moves elsewhere
        // does not disturb the next one.
        stream.Seek(s.m_DataOffset);
        auto length = static_cast<std::int32_t>(dataEnd - static_cast<std::size_t>(s.m_DataOffset));
        // Tags are compared as the bytes lie in the file, with the letters reversed: PRIM is
        // stored as MIRP.
        if (s.Is("SZYX") || s.Is("PERP")) {
            ReadPoints(stream, s, s.Is("PERP"));
        } else if (s.Is("NALP") || s.Is("MRON")) {
            bool planes = s.Is("NALP");
            if (m_Verbose)
                LogOut() << (planes ? "Reading Plan..." : "Reading Norm...") << std::flush;
            // A record is four floats, 16 bytes, and an incomplete one at the end is ignored: 40
            // bytes give 40 / 4 / 4 = 2 records.
            int count = (length / 4) / 4;
            for (int r = 0; r < count; ++r) {
                std::unique_ptr<CFourValues> rec;
                if (planes) {
                    auto* p = new CPlanes();
                    p->SetNames("Plan A", "Plan B", "Plan C", "Plan D");
                    rec.reset(p);
                } else {
                    auto* n = new CNormals();
                    n->SetNames("Normal X", "Normal Y", "Normal Z", "Normal Unk");
                    rec.reset(n);
                }
                for (auto& v : rec->m_Values)
                    v.m_Value = stream.F32();
                if (planes)
                    AddPlane(static_cast<CPlanes*>(rec.release()));
                else
                    AddNormal(static_cast<CNormals*>(rec.release()));
            }
            if (m_Verbose)
                LogOut() << "Done" << std::endl;
        } else if (s.Is("NRTS")) {
            if (m_Verbose)
                LogOut() << "Reading Strings..." << std::flush;
            // A text is filed under the offset of its first byte, which is how handles refer to
            // it. The bytes a, b, 0, c, 0 give "ab" at 0 and "c" at 3; two zero bytes in a row
            // give an empty text with an offset of its own.
            std::string text;
            std::int32_t first = 0;
            for (std::int32_t p = 0; p < length; ++p) {
                char c = static_cast<char>(stream.U8());
                if (c == 0) {
                    AddString(text, first);
                    text.clear();
                    first = p + 1;
                } else {
                    text += c;
                }
            }
            if (m_Verbose)
                LogOut() << "Done" << std::endl;
        } else if (s.Is("MIRP")) {
            ReadPrim(stream, s);
        } else if (s.Is("DNAH")) {
            ReadHandles(stream, s);
        } else {
            LogOut() << "Unknown Section " << s.DisplayedName() << std::endl;
        }
        if (!result)
            break;
    }
    m_CurrentStream = nullptr;
    if (m_PrimRead && Host().lastTreeRead)
        Host().lastTreeRead->Record(m_NodeStatistics, true);
    return result;
}

// Lists the chunks without decoding their data. A chunk starts with 12 bytes, the tag, a reserved
// value and the data length, and the next one begins right after its data.
void C3do::ReadSections(NodeStream& in, std::int32_t bodyLength) {
    // The chunks run to the end of the body the header announces (and never past the bytes).
    std::int64_t end = static_cast<std::int64_t>(bodyLength) + 12;
    if (end > static_cast<std::int64_t>(in.Size()))
        end = static_cast<std::int64_t>(in.Size());
    std::int64_t p = 12;
    while (p < end) {
        // Spaces between chunks are padding; without this skip they would be taken for the start
        // of a tag.
        while (p < end && in.PeekU8(p) == 0x20)
            ++p;
        if (end - p < 12)
            break;
        auto* s = new Section(this);
        in.Seek(p);
        for (char& c : s->m_Tag)
            c = static_cast<char>(in.U8());
        s->m_Reserved = in.I32();
        s->m_Length = in.I32();
        s->m_DataOffset = static_cast<std::int32_t>(p + 12);
        s->m_ReadLength = s->m_Length;
        // With no usable length there is no telling where the next chunk starts, so the walk ends
        // here and keeps the sections found so far.
        if (s->m_Length < 0) {
            LogErr() << "Section " << s->DisplayedName() << " has a negative length: the rest of "
                     << "the file is not read" << std::endl;
            delete s;
            break;
        }
        m_Sections.Add(s);
        // The step is at least 12 bytes, so an empty chunk cannot stall the loop, and the 64-bit
        // sum lets a huge length end it instead of wrapping.
        p = static_cast<std::int64_t>(s->m_DataOffset) + s->m_Length;
    }
}

// Replaces the point table with one point per whole 16-byte record, W first and then X, Y and Z.
// In fixed-point chunks W is an integer too, but it is not scaled.
void C3do::ReadPoints(NodeStream& in, Section& s, bool fixedPoint) {
    std::size_t length =
        std::min<std::size_t>(static_cast<std::size_t>(s.m_Length), in.Remaining());
    std::size_t count = length / 16;
    m_Points.clear();
    m_PointArena.Release();
    m_PointCount = 0;
    m_SelectedPoint = nullptr;
    if (m_Verbose)
        LogOut() << "Reading " << count << " Points..." << std::flush;
    m_Points.reserve(count);
    AdviseHugePages(m_Points.data(), count * sizeof(m_Points[0]));
    for (std::size_t i = 0; i < count; ++i) {
        auto* p = new (&m_PointArena) Point3D(this, static_cast<std::int32_t>(i));
        if (fixedPoint) {
            p->m_W = in.I32();
            p->m_X = in.I32() / kFixedPoint;
            p->m_Y = in.I32() / kFixedPoint;
            p->m_Z = in.I32() / kFixedPoint;
        } else {
            p->m_W = in.F32();
            p->m_X = in.F32();
            p->m_Y = in.F32();
            p->m_Z = in.F32();
        }
        AddPoint(p);
    }
    if (m_Verbose)
        LogOut() << "Done" << std::endl;
}

bool C3do::AskForTree() {
    return m_ReadOptions.readTree;
}

// Finds out from the chunk headers alone whether a read would reach a node tree. It repeats the
// tag test of ReadFromStream and the walk of ReadSections, so a change to either has to be made
// here as well.
bool C3do::HasTreeToRead(BinaryReader in) {
    const std::uint64_t start = in.Tell();
    std::uint8_t header[12] = {};
    if (in.Read(header, sizeof header) < sizeof header ||
        (std::memcmp(header, "4OD3", 4) != 0 && std::memcmp(header, "3OD3", 4) != 0)) {
        // The headerless reader asks when its name table fits the file.
        in.Seek(start);
        std::int32_t v[5] = {};
        for (auto& x : v)
            x = ReadInt32(in);
        // The sum is taken in 64 bits so that three large counts cannot wrap to a small one. At 8
        // bytes a name, 3 names need 24 bytes after the five numbers.
        const std::int64_t names = std::int64_t{v[2]} + v[3] + v[4];
        return v[2] >= 0 && v[3] >= 0 && v[4] >= 0 &&
               static_cast<std::uint64_t>(names) <= in.Remaining() / 8;
    }
    std::int32_t bodyLength;
    std::memcpy(&bodyLength, header + 8, 4);
    // A negative body length counts as 0, which puts the end right behind the header, so the walk
    // finds nothing.
    const std::uint64_t end =
        std::min<std::uint64_t>(in.Size(), start + 12 + static_cast<std::uint64_t>(
                                                            std::max<std::int32_t>(bodyLength, 0)));
    // The chunk walk of ReadSections.
    std::uint64_t p = start + 12;
    while (p < end) {
        in.Seek(p);
        std::uint8_t c = 0;
        while (p < end && in.Read(&c, 1) == 1 && c == 0x20)
            ++p;
        // The scan for spaces stops at the end at the latest, so this unsigned difference cannot
        // wrap.
        if (end - p < 12)
            return false;
        // The scan has already consumed the first byte of the tag, so the reader goes back to it.
        in.Seek(p);
        std::uint8_t chunk[12];
        in.Read(chunk, sizeof chunk);
        if (std::memcmp(chunk, "MIRP", 4) == 0)
            return true;
        std::int32_t length;
        std::memcpy(&length, chunk + 8, 4);
        if (length < 0)
            return false;
        p += 12 + static_cast<std::uint64_t>(length);
    }
    return false;
}

// The question makes sense only for a tagged file that was marked as a possible track and whose
// tree was read and has a root. The section list must also still hold a PRIM chunk.
bool C3do::WantsTrack3doAnswer() const {
    if (m_Variant == 2 || !m_MayBeTrack3do || !m_TreeRead || !m_Root)
        return false;
    for (int i = 0; i < m_Sections.GetCount(); ++i)
        if (m_Sections.GetAtAs<Section>(i)->Is("MIRP"))
            return true;
    return false;
}

void C3do::ReadPrim(NodeStream& in, Section& s) {
    m_NodeStatistics.Clear();
    m_PrimRead = true;
    bool yes = AskForTree();
    // The chunk's data opens with the root offset. Both offsets are recorded even when the tree is
    // declined; m_TreeRead then stays false, and ReadHandles keeps its entries without reading
    // their trees.
    m_PrimDataOffset = s.m_DataOffset;
    s.m_RootOffset = m_RootOffset = in.I32();
    if (!yes)
        return;
    m_TreeRead = true;
    in.m_NodesBegin = s.m_DataOffset;
    // ReadTreeAt ends the stream here while it reads nodes, so the limit is the chunk's end or the
    // end of the bytes, whichever comes first.
    in.m_NodesEnd = std::min<std::int64_t>(static_cast<std::int64_t>(s.m_DataOffset) + s.m_Length,
                                           static_cast<std::int64_t>(in.Size()));
    std::int64_t end = static_cast<std::int64_t>(s.m_DataOffset) + s.m_ReadLength;
    if (end > static_cast<std::int64_t>(in.Size()))
        end = static_cast<std::int64_t>(in.Size());
    // Room for as many nodes as the bytes that are there (not the length the chunk claims) can
    // hold at 12 bytes a record: reserved memory costs nothing until it is used, and a list
    // grown midway copies what it holds and keeps both copies for a while.
    if (end > s.m_DataOffset)
        m_Repository.Reserve(static_cast<std::size_t>(end - s.m_DataOffset) / 12);
    m_Repository.SetRange(s.m_DataOffset, static_cast<std::int32_t>(end));
    // Offset 0 makes ReadTreeAt use the section's root offset, so this reads the main tree.
    m_Root = ReadTreeAt(s, s.m_DataOffset, 0);
    ResolveUnconnected();
    if (m_Root)
        m_TopNode = m_Root->GetTop();
}

void C3do::ResolveUnconnected() {
    LogProgress() << "Second Pass...." << m_Unresolved.GetCount() << " Unconnected Nodes" << std::endl;
}

// Reads 8-byte handles, one value leading to a name and the other to a tree, and enters the tree
// of each handle that has both. A name that is empty or not found gets no tree, so the strings
// must have been read before.
void C3do::ReadHandles(NodeStream& in, Section& s) {
    if (m_Verbose)
        LogOut() << "Reading Hand..." << std::flush;
    std::size_t length =
        std::min<std::size_t>(static_cast<std::size_t>(s.m_Length), in.Remaining());
    // An incomplete handle at the end is ignored: 20 bytes give 20 / 4 / 2 = 2 handles.
    std::size_t count = (length / 4) / 2;
    // A handle's tree lies in the PRIM data; an offset outside it would read other chunks'
    // bytes as nodes.
    std::int64_t primLength = -1;
    // Unless a PRIM chunk was read earlier the length stays -1, and then no offset passes the
    // range test below.
    for (int k = 0; k < m_Sections.GetCount(); ++k) {
        const Section* prim = m_Sections.GetAtAs<Section>(k);
        if (prim->Is("MIRP") && prim->m_DataOffset == m_PrimDataOffset && m_PrimDataOffset > 0)
            primLength = std::min<std::int64_t>(
                prim->m_Length, static_cast<std::int64_t>(in.Size()) - m_PrimDataOffset);
    }
    for (std::size_t i = 0; i < count; ++i) {
        auto* h = new CHandles();
        h->m_Values[0].m_Value = in.I32();
        h->m_Values[1].m_Value = in.I32();
        std::size_t back = in.Tell();
        Node* root = nullptr;
        std::string name = GetStringAt(h->StringOffset());
        const std::int64_t offset = h->TreeOffset();
        const bool inPrim = offset >= 0 && offset < primLength;
        if (m_TreeRead && !name.empty() && name != "Unk" && !inPrim)
            LogErr() << StrFormat("Handle %s points outside the PRIM section", name.c_str())
                     << std::endl;
        // A tree offset of 0 would name the root offset field itself, not a record: such a
        // handle gets no node and keeps its offset when written.
        if (m_TreeRead && !name.empty() && name != "Unk" && inPrim && offset != 0)
            root = ReadTreeAt(s, m_PrimDataOffset, h->TreeOffset());
        // The tree was read through this same stream; without going back, the next handle would be
        // taken from node records.
        in.Seek(static_cast<std::int64_t>(back));
        m_Handles.emplace_back(h);
        // A null root is entered too, so that a handle and its root share the same index in the
        // two lists.
        m_HandleRoots.push_back(root);
        ++m_HandleCount;
    }
    if (m_Verbose)
        LogOut() << "Done" << std::endl;
}

// Reads the tree at base plus offset, where 0 stands for the section's root offset: base 500 and
// offset 40 start at byte 540. Gives null when no stream is current. A node error or lack of
// memory is shown to the user and ends in null as well, so the chunks that follow are still read.
Node* C3do::ReadTreeAt(Section& section, std::int32_t base, std::int32_t offset) {
    if (!m_CurrentStream)
        return nullptr;
    NodeStream& in = *m_CurrentStream;
    std::int64_t pos = static_cast<std::int64_t>(base) + (offset ? offset : section.m_RootOffset);
    // Puts the full end back on every way out, exceptions included. Otherwise the chunks behind
    // the PRIM data would lie past the stream's end and read as zeros.
    struct Window {
        NodeStream& in;
        ~Window() { in.RestoreEnd(); }
    } window{in};
    in.EndNodesAt(in.m_NodesEnd);
    in.Seek(pos);
    // Each tree counts from 0, so a depth left by one that ended in an exception cannot carry
    // over.
    in.m_Depth = 0;
    try {
        return ReadNode(base, nullptr, in, this);
    } catch (const C3doErrorException& e) {
        ShowMessage(e.Text());
        return nullptr;
    } catch (const std::bad_alloc&) {
        ShowMessage(kOutOfMemoryMessage);
        NoteOutOfMemory();
        return nullptr;
    }
}

int C3do::LoadFromPath(const std::string& path) {
    auto in = BinaryReader::OpenFile(path);
    if (!in)
        return 0;
    m_Folder = FolderOf(path);
    ReadFromStream(*in);
    // The names come after the model, because ReadAliases drops a line whose index has no point.
    ReadAliases(path);
    return 1;
}

// Marks the bounds for a new computation only when a move can change them. A point strictly inside
// may go anywhere within the box, its faces included. One on a face may be what holds that face,
// so a change along that axis counts. With bounds 0 to 10, moving from 5 to 10 leaves them valid,
// while moving from 10 to 9 does not.
void C3do::NotePointMove(const double from[3], const double to[3]) {
    for (int i = 0; i < 3 && !m_BoundsDirty; ++i) {
        const bool inside = from[i] > m_BoundsMin[i] && from[i] < m_BoundsMax[i];
        const bool staysIn = to[i] >= m_BoundsMin[i] && to[i] <= m_BoundsMax[i];
        if (!staysIn || (!inside && from[i] != to[i]))
            m_BoundsDirty = 1;
    }
}

void C3do::AddPoint(Point3D* point) {
    // Taken before the append, so a point's index is its position in m_Points.
    point->m_Index = static_cast<std::int32_t>(m_Points.size());
    m_Points.emplace_back(point);
    ++m_PointCount;
}

void C3do::AddPlane(CPlanes* plane) {
    m_Planes.emplace_back(plane);
    ++m_PlaneCount;
}

void C3do::AddNormal(CNormals* normal) {
    m_Normals.emplace_back(normal);
    ++m_NormalCount;
}

void C3do::AddString(const std::string& text, std::int32_t offset) {
    auto* entry = new CImageFile(m_Dat, text);
    entry->m_StringOffset = offset;
    entry->m_Owner = this;
    m_Strings.Add(entry);
}

CImageFile* C3do::StringEntry(int index) const {
    return m_Strings.GetAtAs<CImageFile>(index);
}

std::string C3do::StringEntryName(int index) const {
    CImageFile* e = StringEntry(index);
    return e ? e->m_Name : std::string();
}

// "Unk" stands for an offset where no text begins, which includes one that falls inside a text.
// ReadHandles tests for this very word, so the two must stay the same.
std::string C3do::GetStringAt(std::int32_t offset) const {
    int i = IndexOfStringOffset(offset);
    return i < 0 ? std::string("Unk") : StringEntry(i)->m_Name;
}

// Loads a sprite on the first request for its name and keeps it. A failed load is kept too, as a
// sprite not marked loaded, so the result is not null and the file is not tried again until Reset
// empties the map.
CSrb* C3do::LocalSprite(const std::string& name) {
    std::unique_ptr<CSrb>& sprite = m_LocalSprites[name];
    if (!sprite) {
        sprite = std::make_unique<CSrb>();
        std::string fileName = StrFormat("%s.srb", name.c_str());
        sprite->m_Name = fileName;
        // A name from the file only ever becomes a plain file name in the file's folder.
        std::optional<std::string> path =
            IsSafeMemberName(name) ? PathInFolder(LookupFolder(), fileName) : std::nullopt;
        if (path && sprite->LoadFromPath(*path))
            sprite->m_Loaded = 1;
    }
    return sprite.get();
}

int C3do::IndexOfStringOffset(std::int32_t offset) const {
    // Asked for every texture and sprite line of a listing: the entries are all CImageFile
    // (AddString, the string edits), so no checked cast per entry.
    for (int i = 0; i < m_Strings.GetCount(); ++i)
        if (static_cast<const CImageFile*>(m_Strings.GetAt(i))->m_StringOffset == offset)
            return i;
    return -1;
}

// Changes the point's own text and the alias list together, because WriteAliases saves from the
// list and not from the points. An index without a point is ignored.
void C3do::SetPointAlias(int index, const std::string& text) {
    if (index < 0 || index >= m_PointCount)
        return;
    m_Points[static_cast<std::size_t>(index)]->SetAliasText(text);
    for (int i = 0; i < m_Aliases.GetCount(); ++i) {
        auto* alias = m_Aliases.GetAtAs<PointAlias>(i);
        if (alias->m_PointIndex == index) {
            alias->m_Text = text;
            return;
        }
    }
    m_Aliases.Add(new PointAlias(index, text));
}

std::string C3do::AliasPathFor(const std::string& path) {
    SplitPathResult parts = SplitPath(path);
    return parts.drive + parts.dir + parts.base + ".nam";
}

// A line is a point index, spaces or tabs, and the name, so "12 nose" names point 12. Lines
// without a number or with an index outside the points are skipped, and a missing file leaves the
// points unnamed.
void C3do::ReadAliases(const std::string& path) {
    const std::string aliases = AliasPathFor(path);
    std::ifstream file;
    if (!WhyNotReadable(aliases))
        file.open(aliases, std::ios::binary);
    if (!file)
        return;
    std::string line;
    auto take = [&] {
        if (line.empty())
            return;
        std::size_t i = 0;
        bool negative = false;
        if (i < line.size() && (line[i] == '-' || line[i] == '+'))
            negative = line[i++] == '-';
        long long index = 0;
        std::size_t digits = 0;
        // At most 11 digits are taken, so the index stays far below the limit of long long and an
        // absurd number simply fails the range test.
        while (i < line.size() && line[i] >= '0' && line[i] <= '9' && digits < 11) {
            index = index * 10 + (line[i++] - '0');
            ++digits;
        }
        if (digits == 0)
            return;
        if (negative)
            index = -index;
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (index < 0 || index >= m_PointCount)
            return;
        std::string name = line.substr(i);
        m_Points[static_cast<std::size_t>(index)]->SetAliasText(name);
        m_Aliases.Add(new PointAlias(static_cast<std::int32_t>(index), name));
    };
    char c;
    while (file.get(c)) {
        // Either line-end character closes a line; the empty line that a CR LF pair leaves between
        // them is ignored by take. Characters beyond the 255th are dropped.
        if (c == '\n' || c == '\r' || static_cast<unsigned char>(c) == 0xFF) {
            take();
            line.clear();
        } else if (line.size() < 255) {
            line += c;
        }
    }
    // The last line counts even without a line end.
    take();
}

// Writes one line per entry in the form ReadAliases takes apart. With no aliases it returns before
// opening anything, so a .nam file already there stays as it is.
void C3do::WriteAliases(const std::string& path) {
    if (m_Aliases.GetCount() == 0)
        return;
    AtomicFileWriter file(AliasPathFor(path));
    if (!file.IsOpen())
        return;
    for (int i = 0; i < m_Aliases.GetCount(); ++i) {
        auto* alias = m_Aliases.GetAtAs<PointAlias>(i);
        // Streamed rather than formatted, so that a name holding a zero byte is kept whole.
        file.Stream() << alias->m_PointIndex << ' ' << alias->m_Text << '\n';
    }
    file.Commit();
}

// Looks in the archive when there is one, where an entry that is not a C3do gives null; otherwise
// loads the file from the model's folder. Null also means that the path was refused or the file
// did not open.
C3do* C3do::FindSubObject(const std::string& name) {
    if (m_Dat)
        return dynamic_cast<C3do*>(m_Dat->Find3do(name));
    std::optional<std::string> path = PathInFolder(LookupFolder(), name + ".3do");
    if (!path)
        return nullptr;
    auto object = std::make_unique<C3do>();
    object->m_Name = name + ".3do";
    if (!object->LoadFromPath(*path))
        return nullptr;
    object->m_Loaded = 1;
    // The list takes ownership and holds pointers, so the returned address stays valid as the list
    // grows.
    m_LocalSubObjects.push_back(std::move(object));
    return m_LocalSubObjects.back().get();
}
