/*
 * Reads, writes and describes the records of the model tree that hold a list of child offsets or a
 * small table of numbers. ReadBody takes the fields that follow the record's code and hands each
 * child offset to AddSlot, which may read a whole sub-tree before the next field is taken. Write
 * puts the children out first and the record after them, because the record stores offsets that
 * are known only once the children are written. The position it returns is that of the record
 * itself, not of the children before it.
 */
#include "model3do/Groups.h"

#include "foundations/Format.h"
#include "foundations/Log.h"

namespace {

// The limit is inclusive: a count of 1000 is still read, 1001 is not.
constexpr std::int32_t kMaxGroupChildren = 1000;

} // namespace

// Both early returns come before the first AddSlot, so a refused count adds no children at all
// rather than part of them.
void NodeFour::ReadBody(NodeStream& in) {
    std::int32_t n = in.I32();
    if (n > kMaxGroupChildren) {
        LogErr() << "Possibly too many children in this section" << std::endl;
        return;
    }
    // The 4 is the size in bytes of one child offset. The check has to come before the reserve,
    // which would otherwise take its size from an untested count.
    if (!CheckCount(in, n, 4))
        return;
    m_Children.reserve(static_cast<std::size_t>(n), Arena());
    // The offset is taken from the stream before AddSlot moves it to the child. Offsets 0 and -1
    // become empty nodes instead of being skipped, so slot numbers stay those of the file.
    for (std::int32_t i = 0; i < n; ++i)
        AddSlot(in, in.I32(), true);
}

// With three children the record is the code 4, the count 3 and three offsets. A null child still
// takes its place and is written as -1.
std::int32_t NodeFour::Write(ByteWriter& out, std::int32_t base) {
    WriteChildren(out, base);
    auto at = static_cast<std::int32_t>(out.Tell());
    out.Code(4);
    out.I32(ChildCount());
    for (Node* c : m_Children)
        out.I32(ChildOffset(c));
    return at;
}

std::string NodeFour::Describe() {
    return FlavorText();
}

// The first child stands before the count and outside it; the pair of helpers in Node keeps this
// layout alike for reading and writing.
void NodeC::ReadBody(NodeStream& in) {
    ReadFirstThenList(in);
}

std::int32_t NodeC::Write(ByteWriter& out, std::int32_t base) {
    return WriteFirstThenList(out, base, 0xC);
}

std::string NodeC::Describe() {
    return Wrap(StrFormat("Multi Node Flavor=%d Children=%d", m_Flavor, ChildCount()));
}

void NodePlaneSelector::ReadBody(NodeStream& in) {
    m_PlaneIndex = in.I32();
    if (in.Variant() == 1) {
        m_HasExtra = true;
        for (auto& e : m_PlaneExtra)
            e = in.I32();
    }
    // The array sets the upper bound for m_Slots, which must not exceed 4. All offsets are
    // collected before the first child is read.
    std::int32_t refs[4];
    for (int i = 0; i < m_Slots; ++i)
        refs[i] = in.I32();
    // From flavor 8 on, the raw offsets are kept beside the children; Write replaces them with the
    // new ones.
    if (m_Flavor >= 8)
        m_ChildRefs.assign(refs, refs + m_Slots);
    // m_ZeroIsEmpty settles whether offset 0 means an empty slot or the record that lies right at
    // the node base.
    for (int i = 0; i < m_Slots; ++i)
        AddSlot(in, refs[i], m_ZeroIsEmpty);
}

// Writes exactly m_Slots offsets whatever the number of children: with four slots and three
// children the last offset is -1.
std::int32_t NodePlaneSelector::Write(ByteWriter& out, std::int32_t base) {
    WriteChildren(out, base);
    auto at = static_cast<std::int32_t>(out.Tell());
    out.Code(m_Flavor);
    out.I32(m_PlaneIndex);
    // The variant being written decides here, not m_HasExtra, since the record's length depends on
    // it.
    if (out.Variant() == 1)
        for (std::int32_t e : m_PlaneExtra)
            out.I32(e);
    if (m_Flavor >= 8)
        m_ChildRefs.assign(static_cast<std::size_t>(m_Slots), -1);
    for (int i = 0; i < m_Slots; ++i) {
        std::int32_t offset = SlotOffset(i);
        if (m_Flavor >= 8)
            m_ChildRefs[static_cast<std::size_t>(i)] = offset;
        out.I32(offset);
    }
    return at;
}

std::string NodeSix::Describe() {
    if (Variant() == 1)
        return Wrap(StrFormat("Flavor=%d Children=%d plane_number=%d %d %d %d %d", m_Flavor,
                              ChildCount(), m_PlaneIndex, m_PlaneExtra[0], m_PlaneExtra[1],
                              m_PlaneExtra[2], m_PlaneExtra[3]));
    return Wrap(
        StrFormat("Flavor=%d Children=%d plane_number=%d", m_Flavor, ChildCount(), m_PlaneIndex));
}

std::string NodeSeven::Describe() {
    return FlavorText();
}

std::string NodeEight::Describe() {
    return Wrap(StrFormat("4 Child Flavor=%d Children=%d Plane ?Number=%d", m_Flavor, ChildCount(),
                          m_PlaneIndex));
}

std::string NodeNine::Describe() {
    return Wrap(StrFormat("Flavor=%d Children=%d Number=%d", m_Flavor, ChildCount(), m_PlaneIndex));
}

std::string NodeB::Describe() {
    return Wrap(StrFormat("Flavour=%d (0x%x) Children=%d Number=%d", m_Flavor, m_Flavor,
                          ChildCount(), m_PlaneIndex));
}

void NodeTen::ReadBody(NodeStream& in) {
    m_EntryCount = in.I32();
    // A refused count is set back to 0 so that it agrees with the empty m_Entries; Describe prints
    // the count, not the vector's size.
    if (!CheckCount(in, m_EntryCount, 4)) {
        m_EntryCount = 0;
        return;
    }
    m_Entries.reserve(static_cast<std::size_t>(m_EntryCount));
    for (std::int32_t i = 0; i < m_EntryCount; ++i)
        m_Entries.emplace_back(in.I32());
}

std::int32_t NodeTen::Write(ByteWriter& out, std::int32_t base) {
    WriteChildren(out, base);
    auto at = static_cast<std::int32_t>(out.Tell());
    out.Code(0x10);
    out.I32(static_cast<std::int32_t>(m_Entries.size()));
    // Entries are held as doubles but stored as whole numbers, hence the rounding.
    for (const DataValue& e : m_Entries)
        out.I32(RoundToInt32(e.m_Value));
    return at;
}

std::string NodeTen::Describe() {
    return Wrap(StrFormat("Flavor=%d Number of Entries=%d ", m_Flavor, m_EntryCount));
}

TreeItem NodeTen::InsertIntoTree(TreeItem parent, ITreePanel& panel) {
    TreeItem item = AddDescribedItem(panel, parent);
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        TreeItem entry = panel.AddItem(
            item, StrFormat("[%d]=%d", static_cast<int>(i), TruncToInt32(m_Entries[i].m_Value)),
            m_Icon);
        // The item refers to the element inside the vector, so it holds only as long as m_Entries
        // does not move its storage, as growing it may do.
        panel.SetItemObject(entry, &m_Entries[i]);
    }
    return item;
}

int NodeTen::InitNew() {
    m_Entries.clear();
    m_EntryCount = 0;
    // A new node starts with a single entry of 0, and AddEntry brings m_EntryCount to 1.
    AddEntry(0);
    return 1;
}

void NodeTen::AddEntry(double value) {
    DataValue entry;
    entry.m_Value = value;
    m_Entries.push_back(entry);
    m_EntryCount = static_cast<std::int32_t>(m_Entries.size());
}

void NodeEleven::ReadBody(NodeStream& in) {
    m_Number1 = in.I32();
    m_Number2 = in.I32();
    m_Number3 = in.I32();
    std::int32_t n = in.I32();
    // Each entry takes 8 bytes, a distance of 4 and a child offset of 4.
    if (!CheckCount(in, n, 8))
        return;
    bool integers = in.Variant() == 1;
    m_Distances.reserve(static_cast<std::size_t>(n));
    m_Children.reserve(static_cast<std::size_t>(n), Arena());
    // Distances and children grow in step, so index i names a pair in both lists. Offset 0 is a
    // real record here; only -1 gives an empty slot.
    for (std::int32_t i = 0; i < n; ++i) {
        m_Distances.push_back(integers ? static_cast<double>(in.I32()) : in.F32());
        AddSlot(in, in.I32(), false);
    }
}

std::int32_t NodeEleven::Write(ByteWriter& out, std::int32_t base) {
    WriteChildren(out, base);
    auto at = static_cast<std::int32_t>(out.Tell());
    out.Code(0x11);
    out.I32(m_Number1);
    out.I32(m_Number2);
    out.I32(m_Number3);
    out.I32(ChildCount());
    for (int i = 0; i < ChildCount(); ++i) {
        // The child count rules the list. A child without a distance of its own, such as the third
        // of three children with two distances, gets 0.
        double d = i < static_cast<int>(m_Distances.size()) ? m_Distances[i] : 0.0;
        if (out.Variant() == 1)
            out.I32(RoundToInt32(d));
        else
            out.F32(static_cast<float>(d));
        out.I32(SlotOffset(i));
    }
    return at;
}

std::string NodeEleven::Describe() {
    std::string text =
        StrFormat("Distance Switch Flavor=%d Children=%d Number1=%d Number2=%d Number3=%d ",
                  m_Flavor, ChildCount(), m_Number1, m_Number2, m_Number3);
    bool integers = Variant() == 1;
    for (std::size_t i = 0; i < m_Distances.size(); ++i)
        text += integers ? StrFormat("([%d]=%d)", static_cast<int>(i), TruncToInt32(m_Distances[i]))
                         : StrFormat("([%d]=%2.2f)", static_cast<int>(i), m_Distances[i]);
    return Wrap(text);
}

void NodeFourteen::ReadBody(NodeStream& in) {
    m_Number1 = in.I32();
    m_Number2 = in.I32();
}

std::int32_t NodeFourteen::Write(ByteWriter& out, std::int32_t base) {
    WriteChildren(out, base);
    auto at = static_cast<std::int32_t>(out.Tell());
    out.Code(0x14);
    out.I32(m_Number1);
    out.I32(m_Number2);
    return at;
}

std::string NodeFourteen::Describe() {
    return Wrap(StrFormat("Flavor=%d number1=%d number2=%d ", m_Flavor, m_Number1, m_Number2));
}

void NodeSeventeen::ReadBody(NodeStream& in) {
    m_NumberCount = in.I32();
    if (!CheckCount(in, m_NumberCount, 4)) {
        m_NumberCount = 0;
        return;
    }
    m_Numbers.resize(static_cast<std::size_t>(m_NumberCount));
    for (auto& v : m_Numbers)
        v = in.I32();
}

std::int32_t NodeSeventeen::Write(ByteWriter& out, std::int32_t base) {
    WriteChildren(out, base);
    auto at = static_cast<std::int32_t>(out.Tell());
    out.Code(0x17);
    // The count comes from the vector and not from m_NumberCount, so it always matches the numbers
    // that follow.
    out.I32(static_cast<std::int32_t>(m_Numbers.size()));
    for (std::int32_t v : m_Numbers)
        out.I32(v);
    return at;
}

std::string NodeSeventeen::Describe() {
    std::string text =
        StrFormat("Multi Flavor=%d Numbers=%d ", m_Flavor, static_cast<int>(m_Numbers.size()));
    for (std::size_t i = 0; i < m_Numbers.size(); ++i)
        text += StrFormat("[%d]=%d", static_cast<int>(i), m_Numbers[i]);
    return text;
}
