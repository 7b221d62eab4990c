/*
 * Reads, writes and describes the nodes for object references, transforms, sprites and the track
 * node. ReadBody takes the fields in file order and registers child references as slots; Write
 * puts them back in the same order, so the two must be changed together. Where a node stores child
 * references, Write lets the children go out first and then takes their new offsets from the
 * slots, in the order ReadBody added them. Sprite nodes instead look up an image by name, in the
 * archive and then locally, and remember that they tried.
 */
#include "model3do/Objects.h"

#include "foundations/Format.h"
#include "foundations/Log.h"
#include "foundations/MemberLookup.h"
#include "images/Srb.h"
#include "model3do/C3do.h"

namespace {

constexpr double kFixedPoint = 19685.0;
// Angles are stored as 2^29 / 45 units per degree-like unit; reading multiplies by 45 * 2^-29.
constexpr double kAngleRead = 45.0 / 536870912.0;

} // namespace

void Node3doObject::ReadBody(NodeStream& in) {
    m_StringOffset = in.I32();
    m_ObjectNumber = in.I32();
}

// Returns where this record starts, which is after its children, so the position is taken only
// once they are written.
std::int32_t Node3doObject::Write(ByteWriter& out, std::int32_t base) {
    WriteChildren(out, base);
    auto at = static_cast<std::int32_t>(out.Tell());
    out.Code(0xE);
    out.I32(out.StringOffset(m_StringOffset));
    out.I32(m_ObjectNumber);
    return at;
}

std::string Node3doObject::Describe() {
    C3do* file = GetFile();
    return Wrap(StrFormat("Select 3DO Object File Type=%d Children=%d String_offset=%d(%s) "
                          "number=%d",
                          m_Flavor, ChildCount(), m_StringOffset,
                          file ? file->GetStringAt(m_StringOffset).c_str() : "Unk",
                          m_ObjectNumber));
}

void NodeTransform::ReadBody(NodeStream& in) {
    double* values[7] = {&m_X, &m_Y, &m_Z, &m_A, &m_B, &m_C, &m_Scale};
    // Only flavor 0xD in variant 1 is stored as integers. A raw 39370 in one of the first three
    // values reads as 2.0, a raw 536870912 in one of the next three as 45.0, and the seventh is
    // taken as it stands.
    if (FixedPoint(in.Variant())) {
        for (int i = 0; i < 7; ++i) {
            // A double holds any 32-bit integer exactly; a float would lose low bits above 2^24,
            // and Write could not give the same integer back.
            double v = in.I32();
            *values[i] = i < 3 ? v / kFixedPoint : (i < 6 ? v * kAngleRead : v);
        }
    } else {
        for (double* v : values)
            *v = in.F32();
    }
    m_ChildRef = in.I32();
    // NodeD without a child has no slot at all; the others keep an empty one.
    if (m_Flavor == 0xD && m_ChildRef == -1)
        return;
    AddSlot(in, m_ChildRef, false);
}

std::int32_t NodeTransform::Write(ByteWriter& out, std::int32_t base) {
    WriteChildren(out, base);
    // Valid only after WriteChildren. This overwrites the reference read from the old file, so
    // writing changes the node.
    m_ChildRef = SlotOffset(0);
    auto at = static_cast<std::int32_t>(out.Tell());
    out.Code(m_Flavor);
    double values[7] = {m_X, m_Y, m_Z, m_A, m_B, m_C, m_Scale};
    if (FixedPoint(out.Variant())) {
        // Rounded to nearest, and angles divided by the exact read factor, so that unedited
        // values come back as the integers they were read from.
        for (int i = 0; i < 7; ++i)
            out.I32(RoundToInt32(i < 3 ? values[i] * kFixedPoint
                                       : (i < 6 ? values[i] / kAngleRead : values[i])));
    } else {
        for (double v : values)
            out.F32(static_cast<float>(v));
    }
    out.I32(m_ChildRef);
    return at;
}

std::string Node3doObjectPosition::Describe() {
    return Wrap(StrFormat("Position 3DO Object Type=%d Children=%d x=%2.2f y=%2.2f z=%2.2f "
                          "a=%2.2f b=%2.2f c=%2.2f scale=%2.2f",
                          m_Flavor, ChildCount(), m_X, m_Y, m_Z, m_A, m_B, m_C, m_Scale));
}

std::string NodeD::Describe() {
    return Wrap(StrFormat("Flavor=%d Children=%d Scales= %2.2f %2.2f %2.2f %2.2f %2.2f %2.2f "
                          "%2.2f ",
                          m_Flavor, ChildCount(), m_X, m_Y, m_Z, m_A, m_B, m_C, m_Scale));
}

std::string NodeSixteen::Describe() {
    return StrFormat("Flavor=%d Children=%d Scales= %2.2f %2.2f %2.2f %2.2f %2.2f %2.2f %2.2f",
                     m_Flavor, ChildCount(), m_X, m_Y, m_Z, m_A, m_B, m_C, m_Scale);
}

NodeSrb::NodeSrb(std::int32_t base, Node* parent, std::int32_t flavor)
    : Node(base, parent, flavor) {
    m_Icon = TreeImage::Srb;
}

// The sprite is a plain pointer and is not deleted with the node.
NodeSrb::~NodeSrb() = default;

// Apart from ReadBody so that NodeA03 can read the same five fields without looking for a sprite.
void NodeSrb::ReadFields(NodeStream& in) {
    m_PointIndex = in.I32();
    m_SpriteColour = in.I32();
    m_StringOffset = in.I32();
    m_SpriteScale = in.F32();
    m_SpriteValue = in.I32();
}

void NodeSrb::ReadBody(NodeStream& in) {
    ReadFields(in);
    LoadSprite();
}

std::int32_t NodeSrb::Write(ByteWriter& out, std::int32_t) {
    auto at = static_cast<std::int32_t>(out.Tell());
    out.Code(3);
    out.I32(m_PointIndex);
    out.I32(m_SpriteColour);
    out.I32(out.StringOffset(m_StringOffset));
    out.F32(m_SpriteScale);
    out.I32(m_SpriteValue);
    return at;
}

// The code is a constant here because the constructor passes flavor 3 to the base class; writing
// m_Flavor would produce a record of the other kind.
std::int32_t NodeA03::Write(ByteWriter& out, std::int32_t) {
    auto at = static_cast<std::int32_t>(out.Tell());
    out.Code(0xA03);
    out.I32(m_PointIndex);
    out.I32(m_SpriteColour);
    out.I32(out.StringOffset(m_StringOffset));
    out.F32(m_SpriteScale);
    out.I32(m_SpriteValue);
    return at;
}

// Describe and AppendDescription both end in AppendText, so the returned and the appended text
// cannot drift apart.
std::string NodeSrb::Text(const char* tag) {
    TextBuilder out;
    AppendText(out, tag);
    return out.Take();
}

void NodeSrb::AppendText(TextBuilder& out, const char* tag) {
    // Wrap("%s Flavor=%d Children=%d Vertex Number=%d Color=%x String=%d(%s) Scale=%f
    // unk=%d?"), built directly: a large track has a sprite per tree.
    C3do* file = GetFile();
    AppendWrapHead(out);
    out << tag << " Flavor=";
    out.Decimal(m_Flavor);
    out << " Children=";
    out.Decimal(ChildCount());
    out << " Vertex Number=";
    out.Decimal(m_PointIndex);
    out << " Color=";
    // The cast makes a colour with the top bit set print as eight hex digits, not as a negative
    // number.
    out.Hex(static_cast<std::uint32_t>(m_SpriteColour));
    out << " String=";
    out.Decimal(m_StringOffset);
    out << '(' << (file ? file->GetStringAt(m_StringOffset).c_str() : "Unk") << ") Scale=";
    AppendFixedList(out, {static_cast<double>(m_SpriteScale)});
    out << " unk=";
    out.Decimal(m_SpriteValue);
    out << '?';
}

std::string NodeSrb::Describe() {
    return Text("(Srb)");
}

// Returns the index of the name in the file's string table, or -1 when the node has no string or
// no file. The sprite is searched for once; later calls repeat only the index lookup.
int NodeSrb::LoadSprite() {
    if (m_StringOffset == -1)
        return -1;
    C3do* file = GetFile();
    if (!file)
        return -1;
    int index = file->IndexOfStringOffset(m_StringOffset);
    if (!m_Sprite && !m_SpriteTried) {
        // Set before the search, so a failed one is not repeated for each call. The early returns
        // above leave it unset, and a node that gets its file later can still try.
        m_SpriteTried = true;
        // GetStringAt's name, from the index found: the lookup is a walk of the table.
        std::string name = index < 0 ? std::string("Unk") : file->StringEntryName(index);
        // The archive comes first. The cast gives null both when nothing was found and when the
        // object is no CSrb, and either way the local sprite is used.
        if (file->m_Dat)
            m_Sprite = dynamic_cast<CSrb*>(file->m_Dat->FindSrb(name));
        if (!m_Sprite) {
            // The result is used without a null test, so LocalSprite has to return an object even
            // for a missing image; m_Loaded tells whether the image was found.
            m_Sprite = file->LocalSprite(name);
            m_SpriteIsLocal = true;
            // One line per sprite of a lone 3DO (a hundred thousand in a large one): put
            // together in a buffer kept for the next, then handed over at once (the terminal's
            // stream writes every piece it is given).
            if (!m_Sprite->m_Loaded) {
                thread_local std::string line;
                line.assign("Failed to Find Image File (either in track or locally)");
                line.append(name).append(".srb\n");
                LogErr() << line << std::flush;
            }
        }
    }
    return index;
}

TreeItem NodeSrb::InsertIntoTree(TreeItem parent, ITreePanel& panel) {
    TreeItem item = AddDescribedItem(panel, parent);
    if (!m_SpriteTried) // once tried, LoadSprite only looks its index up again
        LoadSprite();
    // Only a sprite from the archive is loaded here; a local one is used in the state LocalSprite
    // gave it.
    if (m_Sprite && !m_SpriteIsLocal)
        m_Sprite->Load(1);
    // Lines of the sprite's values: written from this node, but no object of their own.
    constexpr MadeText::Maker value = [](Observer& node, std::uint32_t i, TextBuilder& out) {
        // The maker captures nothing, so the sprite is reached through the node passed in. The
        // cast holds because the items below are made with `this`, and the null test covers a node
        // whose sprite is gone when the text is made.
        const CSrb* sprite = static_cast<NodeSrb&>(node).m_Sprite;
        out << "SXY[";
        out.Decimal(i);
        out << "]=";
        AppendFixedList(out, {sprite ? static_cast<double>(sprite->m_SXY[i]) : 0.0});
    };
    if (m_Sprite)
        for (std::uint32_t i = 0; i < 6; ++i)
            panel.AddMadeItem(item, MadeText{value, this, i}, m_Icon, false);
    return item;
}

// Variant 1 has just four values: no children, no items, and the file is not marked as a possible
// track. In the longer form the values alternate with child references, and reference A comes last
// although it gets the first slot.
void NodeFifteen::ReadBody(NodeStream& in) {
    m_Vp[0] = in.I32();
    if (in.Variant() == 1) {
        for (int i = 1; i < 4; ++i)
            m_Vp[i] = in.I32();
        m_ChildRefA = m_ChildRefB = m_ChildRefC = m_ChildRefD = m_ChildRefE = m_ChildRefF = 0;
        return;
    }
    m_ChildRefB = in.I32();
    m_Vp[1] = in.I32();
    m_ChildRefC = in.I32();
    m_Vp[2] = in.I32();
    m_ChildRefD = in.I32();
    m_Vp[3] = in.I32();
    m_ChildRefE = in.I32();
    m_ChildRefF = in.I32();
    m_ChildRefA = in.I32();
    // Kept as read and written back unchanged, whatever their values.
    for (auto& z : m_Zeros)
        z = in.I32();
    m_ItemCount = in.I32();
    if (C3do* file = in.File())
        file->m_MayBeTrack3do = 1;
    // An item is four 32-bit numbers, hence 16 bytes. The check stands before the resize, so that
    // a refused count is not used as a size.
    if (!CheckCount(in, m_ItemCount, 16)) {
        m_ItemCount = 0;
        return;
    }
    m_Items.resize(static_cast<std::size_t>(m_ItemCount));
    for (Item& item : m_Items) {
        for (auto& v : item.values)
            v = in.I32();
        item.childRef = in.I32();
    }
    // This order fixes the slot numbers Write relies on: A to F are slots 0 to 5 and the items
    // follow from 6. It differs from the order in the file.
    for (std::int32_t ref :
         {m_ChildRefA, m_ChildRefB, m_ChildRefC, m_ChildRefD, m_ChildRefE, m_ChildRefF})
        AddSlot(in, ref, false);
    for (const Item& item : m_Items)
        AddSlot(in, item.childRef, false);
}

std::int32_t NodeFifteen::Write(ByteWriter& out, std::int32_t base) {
    WriteChildren(out, base);
    auto at = static_cast<std::int32_t>(out.Tell());
    out.Code(0xF);
    if (out.Variant() == 1) {
        for (std::int32_t v : m_Vp)
            out.I32(v);
        return at;
    }
    m_ChildRefA = SlotOffset(0);
    m_ChildRefB = SlotOffset(1);
    m_ChildRefC = SlotOffset(2);
    m_ChildRefD = SlotOffset(3);
    m_ChildRefE = SlotOffset(4);
    m_ChildRefF = SlotOffset(5);
    // Item 0 is slot 6, item 2 is slot 8. The items and the slots after the sixth must therefore
    // stay in step when either is edited.
    for (std::size_t i = 0; i < m_Items.size(); ++i)
        m_Items[i].childRef = SlotOffset(6 + static_cast<int>(i));
    for (std::int32_t v : {m_Vp[0], m_ChildRefB, m_Vp[1], m_ChildRefC, m_Vp[2], m_ChildRefD,
                           m_Vp[3], m_ChildRefE, m_ChildRefF, m_ChildRefA})
        out.I32(v);
    for (std::int32_t z : m_Zeros)
        out.I32(z);
    // The count comes from the list itself, not from m_ItemCount, so it matches the items that
    // follow.
    out.I32(static_cast<std::int32_t>(m_Items.size()));
    for (const Item& item : m_Items) {
        for (std::int32_t v : item.values)
            out.I32(v);
        out.I32(item.childRef);
    }
    return at;
}

// The offsets shown are those of the last read or, in the longer form, the last Write, which
// replaces them.
std::string NodeFifteen::Describe() {
    std::string text = StrFormat("Flavor=%d vp1=%d vp2=%d vp3=%d vp4=%d zeros(%d %d %d %d) "
                                 "numItem=%d offsets=(%x,%x,%x,%x,%x)",
                                 m_Flavor, m_Vp[0], m_Vp[1], m_Vp[2], m_Vp[3], m_Zeros[0],
                                 m_Zeros[1], m_Zeros[2], m_Zeros[3], m_ItemCount, m_ChildRefB,
                                 m_ChildRefC, m_ChildRefD, m_ChildRefE, m_ChildRefF);
    return StrFormat("[%x] %s ", m_Offset, text.c_str());
}
