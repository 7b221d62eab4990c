/*
 * Reads, writes and describes the tree nodes that put a switching value on the one child below
 * them. The base class handles the shared frame of flavor, child offset and subtype, and calls a
 * subclass's ReadValues and WriteValues for the fields behind it. Those two must agree on the
 * order of the fields and on when one is present, since nothing in the record marks them.
 * NodeSelection17 replaces both frame methods, because it has no child.
 */
#include "model3do/Selectors.h"

#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "model3do/C3do.h"

std::string DisplayClassName(std::int32_t displayClass) {
    switch (displayClass) {
    case 0:
        return "Asphalt";
    case 1:
        return "Grass";
    case 2:
        return "Walls";
    case 3:
        return "Object/Building";
    case 4:
        return "Car";
    case 9:
        return "Unknown in Object";
    case 10:
    case 20:
        return "Unknown in Track";
    case 13:
    case 18:
    case 19:
        return "Unknown in Car";
    case 17:
        return "Drivers Hands/Unknown in Car";
    case 30:
        return "Fence";
    // An unknown class is logged each time its text is built, not just once, and shows as empty
    // brackets. Class 12, for example, logs "12 0xc".
    default:
        LogErr() << StrFormat("Unknown Display Class= %d 0x%x", displayClass, displayClass)
                 << std::endl;
        return "";
    }
}

// The child's offset stands before the values in the record, so it is already in the stream object
// here. The slot is added only after ReadValues has consumed the rest of the record.
void NodeSelectorBase::ReadBody(NodeStream& in) {
    const std::int32_t child = in.m_SelectorChild;
    ReadValues(in);
    AddSlot(in, child, false);
}

std::int32_t NodeSelectorBase::Write(ByteWriter& out, std::int32_t base) {
    // The child has to go out first: its position is known only then, and the record below stores
    // it. The returned position is that of this record, not of the child, so that a parent can
    // refer to it in turn.
    WriteChildren(out, base);
    const std::int32_t child = SlotOffset(0);
    auto at = static_cast<std::int32_t>(out.Tell());
    out.Code(5);
    out.I32(child);
    out.I32(m_Subtype);
    WriteValues(out);
    return at;
}

std::string NodeSelectorBase::Text(std::int32_t offset) const {
    C3do* file = const_cast<NodeSelectorBase*>(this)->GetFile();
    return file ? file->GetStringAt(offset) : "Unk";
}

std::string NodeSelection1::Describe() {
    return Wrap(StrFormat("Flavor=%d subtype=%d Children=%d String_offset=%d(%s)", m_Flavor, 1,
                          ChildCount(), m_StringOffset, Text(m_StringOffset).c_str()));
}

std::string NodeSelection4::Describe() {
    return Wrap(StrFormat("Flavor=%d subtype=%d Children=%d Display Class=%d(%s)", m_Flavor, 4,
                          ChildCount(), m_DisplayClass, DisplayClassName(m_DisplayClass).c_str()));
}

std::string NodeSelection5::Describe() {
    TextBuilder out;
    AppendDescription(out);
    return out.Take();
}

void NodeSelection5::AppendDescription(TextBuilder& out) {
    // Wrap("Flavor=%d subtype=%d Children=%d Display Class=%d(%s) String_offset=%d(%s)"),
    // built directly: every texture selection has one.
    AppendWrapHead(out);
    out << "Flavor=";
    out.Decimal(m_Flavor);
    out << " subtype=5 Children=";
    out.Decimal(ChildCount());
    out << " Display Class=";
    out.Decimal(m_DisplayClass);
    out << '(' << DisplayClassName(m_DisplayClass).c_str() << ") String_offset=";
    out.Decimal(m_StringOffset);
    out << '(' << Text(m_StringOffset).c_str() << ')';
}

// Each value read decides whether another integer or the closing float comes next. With subtype 8,
// a first value of 30 is followed by the float at once, giving length 1. With subtype 0xC, the
// values 7 and 5 end at the second, giving length 2. Fields that are not reached keep their -1
// defaults.
void NodeChainSelection::ReadValues(NodeStream& in) {
    m_StringOffset = in.I32();
    m_ChainLength = 1;
    if (EndsFirst(m_StringOffset)) {
        m_ChainFloat = in.F32();
        m_ChainHasFloat = true;
        return;
    }
    m_ChainA = in.I32();
    m_ChainLength = 2;
    if (EndsSecond(m_ChainA)) {
        m_ChainFloat = in.F32();
        m_ChainHasFloat = true;
        return;
    }
    m_ChainB = in.I32();
    m_ChainLength = 3;
    // Only 10 brings a float after the third value, in every subtype; otherwise the record ends
    // here without one.
    if (m_ChainB == 10) {
        m_ChainFloat = in.F32();
        m_ChainHasFloat = true;
    }
}

void NodeChainSelection::WriteValues(ByteWriter& out) {
    // The terminators decide the layout, so edited values keep the record readable.
    out.I32(m_StringOffset);
    // The tests look at the current values, not at m_ChainLength or m_ChainHasFloat, which still
    // describe the record as read. If a subtype 8 record's first value is edited from 30 to 7, the
    // two unread values go out as -1 and no float follows, which ReadValues takes back in the same
    // way.
    if (!EndsFirst(m_StringOffset)) {
        out.I32(m_ChainA);
        if (!EndsSecond(m_ChainA)) {
            out.I32(m_ChainB);
            if (m_ChainB != 10)
                return;
        }
    }
    out.F32(m_ChainFloat);
}

std::string NodeSelection8::Describe() {
    return Wrap(StrFormat("Flavor=%d subtype=%d String_Offset=%d Number1=%d Number2=%d "
                          "Number4=%2.2f",
                          m_Flavor, 8, m_StringOffset, m_ChainA, m_ChainB,
                          static_cast<double>(m_ChainFloat)));
}

std::string NodeSelection0c::Describe() {
    return Wrap(StrFormat("Flavor=%d subtype=%d String_Offset=%d Number1=%d Number2=%d "
                          "Number3=%d Number4=%2.2f",
                          m_Flavor, 12, m_StringOffset, m_ChainA, m_ChainB, m_ChainC,
                          static_cast<double>(m_ChainFloat)));
}

std::string NodeSelection2c::Describe() {
    return Wrap(StrFormat("Flavor=%d subtype=%d Children=%d Number=%d Number1=%d Number2=%d",
                          m_Flavor, 44, ChildCount(), m_StringOffset, m_ChainA, m_ChainB));
}

void NodeSelection0d::ReadValues(NodeStream& in) {
    m_StringOffset = in.I32();
    m_ValueA = in.I32();
    m_ValueB = in.I32();
    m_Float = in.F32();
}

void NodeSelection0d::WriteValues(ByteWriter& out) {
    out.I32(out.StringOffset(m_StringOffset));
    out.I32(m_ValueA);
    out.I32(m_ValueB);
    out.F32(m_Float);
}

// The last placeholder of these texts has no value of its own: 0 is shown there.
std::string NodeSelection0d::Describe() {
    return Wrap(StrFormat("Flavor=%d subtype=%d Children=%d String=%d Number=%d Number1=%d "
                          "Number2=%d",
                          m_Flavor, 13, ChildCount(), m_StringOffset, m_ValueA, m_ValueB, 0));
}

// This subtype reads nothing but its string offset, so the four numbers in the text are fixed
// zeros.
std::string NodeSelection20::Describe() {
    return Wrap(StrFormat("Flavor=%d subtype=%d Children=%d String=%d Number=%d Number1=%d "
                          "Number2=%d Number3=%d",
                          m_Flavor, 32, ChildCount(), m_StringOffset, 0, 0, 0, 0));
}

std::string NodeSelection24::Describe() {
    return Wrap(StrFormat("Flavor=%d subtype=%d Children=%d String=%d Number=%d Number1=%d "
                          "Number2=%d",
                          m_Flavor, 36, ChildCount(), m_StringOffset, m_ValueA, 0, 0));
}

void NodeSelection17::ReadBody(NodeStream& in) {
    m_MipCount = in.I32();
    // The count comes from the file and sizes the list, so it is checked against entries of 4
    // bytes before the resize. A refused count is stored as 0 and no entry is read.
    if (!CheckCount(in, m_MipCount, 4)) {
        m_MipCount = 0;
        return;
    }
    m_Mips.resize(static_cast<std::size_t>(m_MipCount));
    for (auto& m : m_Mips)
        m = in.I32();
}

// Puts nothing in the output and returns -1, where the other selectors return the position of
// their record.
std::int32_t NodeSelection17::Write(ByteWriter&, std::int32_t) {
    ShowMessage("Writer Procedure Not Implement Yet  For this NodeSelection17");
    return -1;
}

std::string NodeSelection17::Describe() {
    std::string text = StrFormat("Flavor=%d (%x) 3doOffset=%d(%s) Mips=%d ", m_Flavor, 0x11,
                                 m_NameOffset, Text(m_NameOffset).c_str(), m_MipCount);
    for (std::size_t i = 0; i < m_Mips.size(); ++i)
        text += StrFormat("mip[%d]=%d ", static_cast<int>(i), m_Mips[i]);
    return text;
}
