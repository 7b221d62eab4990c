/*
 * Turns a record's flavor code into a new node object of the matching class. CreateNode settles
 * where the node is allocated and who counts it, then picks the class by code; code 5 goes on to
 * CreateSelector, which takes two more words from the stream to choose among the selector classes.
 * Nothing else of a record is read here: the node gets its base and parent, and its body is left
 * to ReadBody. Callers meet two kinds of failure, an exception for an unknown code and null for an
 * unknown selector subtype.
 */
#include "model3do/NodeFactory.h"

#include "model3do/NodeStatistics.h"

#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "model3do/ByteStreams.h"
#include "model3do/C3do.h"
#include "model3do/Groups.h"
#include "model3do/Objects.h"
#include "model3do/OldNodes.h"
#include "model3do/Polygons.h"
#include "model3do/Selectors.h"

namespace {

using Counter = NodeStatistics::Counter;

// Counting is optional: nodes made with neither a statistics object nor a stream pass null here.
void Count(NodeStatistics* counts, Counter counter) {
    if (counts)
        counts->Count(counter);
}

// Without a stream both words are 0, and subtype 0 has no case, so such a call shows the message
// and returns null. Selectors made from nothing go through codes 0x501, 0x504 and 0x505 of
// CreateNode instead.
Node* CreateSelector(std::int32_t base, Node* parent, NodeStream* in, NodeStatistics* counts,
                     NodeArena* arena) {
    // Counted before the subtype is known, so a selector with an unknown subtype still adds to C5
    // but to none of the subtype counters.
    Count(counts, NodeStatistics::C5);
    // The reference comes before the subtype in the record, so these two reads must keep their
    // order.
    std::int32_t reference = in ? in->I32() : 0;
    std::int32_t subtype = in ? in->I32() : 0;
    // Both words are consumed by now, so the reference is left on the stream as well as handed to
    // the constructor. It is set even when the subtype turns out to be unknown.
    if (in)
        in->m_SelectorChild = reference;
    switch (subtype) {
    case 1:
        Count(counts, NodeStatistics::C5s1);
        return new (arena) NodeSelection1(base, parent, reference);
    case 4:
        Count(counts, NodeStatistics::C5s4);
        return new (arena) NodeSelection4(base, parent, reference);
    case 5:
        Count(counts, NodeStatistics::C5s5);
        return new (arena) NodeSelection5(base, parent, reference);
    case 8:
        Count(counts, NodeStatistics::C5s8);
        return new (arena) NodeSelection8(base, parent, reference);
    case 0xC:
        Count(counts, NodeStatistics::C5sc);
        return new (arena) NodeSelection0c(base, parent, reference);
    case 0xD:
        Count(counts, NodeStatistics::C5sd);
        return new (arena) NodeSelection0d(base, parent, reference);
    // This class name gives the subtype in decimal (0x11 is 17), while NodeSelection20,
    // NodeSelection24 and NodeSelection2c carry theirs in hex.
    case 0x11:
        Count(counts, NodeStatistics::C5s11);
        return new (arena) NodeSelection17(base, parent, reference);
    case 0x20:
        Count(counts, NodeStatistics::C5s20);
        return new (arena) NodeSelection20(base, parent, reference);
    case 0x24:
        Count(counts, NodeStatistics::C5s24);
        return new (arena) NodeSelection24(base, parent, reference);
    case 0x2C:
        Count(counts, NodeStatistics::C5s2c);
        return new (arena) NodeSelection2c(base, parent, reference);
    // Unlike an unknown code, this does not throw: the user sees the subtype in hex and decimal
    // (0x12 gives "12 (18)") and the caller must cope with null.
    default:
        ShowMessage(StrFormat("Unknown (5) Sub Command %x (%d)", subtype, subtype));
        return nullptr;
    }
}

// The arena argument selects Node's own operator new, which takes the heap when the arena is null.
// That allocation also notes for the constructor where the node lies, so T must derive from Node
// and be constructible from base and parent.
template <class T>
Node* Make(NodeStatistics* counts, Counter counter, std::int32_t base, Node* parent,
           NodeArena* arena) {
    Count(counts, counter);
    return new (arena) T(base, parent);
}

} // namespace

// Returns null only by way of code 5; any other code without a case throws C3doErrorException.
Node* CreateNode(std::int32_t code, std::int32_t base, Node* parent, NodeStream* in,
                 NodeStatistics* counts) {
    // Statistics given by the caller win over the stream's; both may be null.
    if (!counts && in)
        counts = in->m_Statistics;
    // Records read from a file go to its repository's arena; nodes made without a stream are
    // the editor's, one by one on the heap.
    NodeArena* arena = in && in->File() ? &in->File()->m_Repository.m_Arena : nullptr;
    // The two older polygons take their vertices from point records in the node area, which
    // only the headerless layout has: in a file with a point table they would add points to
    // it on every save, so there they are unknown. The other older codes read as anywhere.
    const auto u = static_cast<std::uint32_t>(code);
    // Compared unsigned because codes with the top bit set are negative as std::int32_t, and the
    // case labels below would not fit that type.
    const bool olderPolygon = u == 0x80000001u || u == 0x80000002u;
    // A refused older polygon is switched on as 0, which has no case, and so ends in the default.
    // For example 0x80000001 is refused from a stream of variant 0, but is created from one of
    // variant 2 or without a stream.
    switch (olderPolygon && in && in->Variant() != 2 ? 0u : u) {
    case 2:
        return Make<NodePolygonTamber2_FL2>(counts, NodeStatistics::C2, base, parent, arena);
    case 3:
        return Make<NodeSrb>(counts, NodeStatistics::C3, base, parent, arena);
    case 4:
        return Make<NodeFour>(counts, NodeStatistics::C4, base, parent, arena);
    case 5:
        return CreateSelector(base, parent, in, counts, arena);
    case 6:
        return Make<NodeSix>(counts, NodeStatistics::C6, base, parent, arena);
    case 7:
        return Make<NodeSeven>(counts, NodeStatistics::C7, base, parent, arena);
    case 8:
        return Make<NodeEight>(counts, NodeStatistics::C8, base, parent, arena);
    case 9:
        return Make<NodeNine>(counts, NodeStatistics::C9, base, parent, arena);
    case 0xA:
        return Make<NodeA>(counts, NodeStatistics::CA, base, parent, arena);
    case 0xB:
        return Make<NodeB>(counts, NodeStatistics::CB, base, parent, arena);
    case 0xC:
        return Make<NodeC>(counts, NodeStatistics::CC, base, parent, arena);
    case 0xD:
        return Make<NodeD>(counts, NodeStatistics::CD, base, parent, arena);
    case 0xE:
        return Make<Node3doObject>(counts, NodeStatistics::CE, base, parent, arena);
    case 0xF:
        return Make<NodeFifteen>(counts, NodeStatistics::CF, base, parent, arena);
    // The number words from here on spell the hex digits (0x10 is NodeTen, 0x14 NodeFourteen),
    // whereas NodeFifteen above is 0xF.
    case 0x10:
        return Make<NodeTen>(counts, NodeStatistics::C10, base, parent, arena);
    case 0x11:
        return Make<NodeEleven>(counts, NodeStatistics::C11, base, parent, arena);
    case 0x13:
        return Make<Node3doObjectPosition>(counts, NodeStatistics::C13, base, parent, arena);
    case 0x14:
        return Make<NodeFourteen>(counts, NodeStatistics::C14, base, parent, arena);
    // Both codes share one class and one counter, and Make does not pass the code on.
    case 0x15:
    case 0x815:
        return Make<NodeLine815>(counts, NodeStatistics::C815, base, parent, arena);
    case 0x16:
        return Make<NodeSixteen>(counts, NodeStatistics::C16, base, parent, arena);
    case 0x17:
        return Make<NodeSeventeen>(counts, NodeStatistics::C17, base, parent, arena);
    case 0x19:
        return Make<NodeNineteen>(counts, NodeStatistics::C19, base, parent, arena);
    case 0x1C:
        return Make<NodePolygonFlat1c>(counts, NodeStatistics::C1C, base, parent, arena);
    case 0x1F:
        return Make<NodePolygonTexture1f>(counts, NodeStatistics::C1f, base, parent, arena);
    case 0x20:
        return Make<NodePolygonTexture20>(counts, NodeStatistics::C20, base, parent, arena);
    case 0x21:
        return Make<NodePolygonTexture21>(counts, NodeStatistics::C21, base, parent, arena);
    // Selectors whose subtype is part of the code: nothing is read from the stream, the reference
    // starts at 0 and no counter is touched.
    case 0x501:
        return new (arena) NodeSelection1(base, parent, 0);
    case 0x504:
        return new (arena) NodeSelection4(base, parent, 0);
    case 0x505:
        return new (arena) NodeSelection5(base, parent, 0);
    case 0x81B:
        return Make<NodePolygonFlat81b>(counts, NodeStatistics::C81b, base, parent, arena);
    case 0x81C:
        return Make<NodePolygonFlat81c>(counts, NodeStatistics::C81c, base, parent, arena);
    case 0x81D:
        return Make<NodePolygonFlat81d>(counts, NodeStatistics::C81d, base, parent, arena);
    case 0x81E:
        return Make<NodePolygonFlat81e>(counts, NodeStatistics::C81e, base, parent, arena);
    case 0x81F:
        return Make<NodePolygonTexture81f>(counts, NodeStatistics::C81f, base, parent, arena);
    case 0x820:
        return Make<NodePolygonTexture820>(counts, NodeStatistics::C820, base, parent, arena);
    case 0x821:
        return Make<NodePolygonTexture821>(counts, NodeStatistics::C821, base, parent, arena);
    case 0xA03:
        return Make<NodeA03>(counts, NodeStatistics::CA03, base, parent, arena);
    case 0x80000001:
        return Make<NodePolygonOneHollo>(counts, NodeStatistics::H1, base, parent, arena);
    case 0x80000002:
        return Make<NodePolygonTwoHollo>(counts, NodeStatistics::H2, base, parent, arena);
    case 0x80000004:
        return Make<NodeFourHollo>(counts, NodeStatistics::H4, base, parent, arena);
    case 0x80000005:
        return Make<NodeFiveHollo>(counts, NodeStatistics::H5, base, parent, arena);
    case 0x80000006:
        return Make<NodeSixHollo>(counts, NodeStatistics::H6, base, parent, arena);
    case 0x80000007:
        return Make<NodeSevenHollo>(counts, NodeStatistics::H7, base, parent, arena);
    case 0x80000008:
        return Make<NodeEightHollo>(counts, NodeStatistics::H8, base, parent, arena);
    case 0x80000009:
        return Make<NodeNineHollo>(counts, NodeStatistics::H9, base, parent, arena);
    case 0x8000000A:
        return Make<NodeAHollo>(counts, NodeStatistics::HA, base, parent, arena);
    case 0x8000000B:
        return Make<NodeBHollo>(counts, NodeStatistics::HB, base, parent, arena);
    case 0x8000000C:
        return Make<NodeCHollo>(counts, NodeStatistics::HC, base, parent, arena);
    case 0x8000000D:
        return Make<NodeDHollo>(counts, NodeStatistics::HD, base, parent, arena);
    case 0x8000000F:
        return Make<NodeFifteenHollo>(counts, NodeStatistics::HF, base, parent, arena);
    case 0x80000010:
        return Make<NodeTenHollo>(counts, NodeStatistics::H10, base, parent, arena);
    default:
        break;
    }
    // The text keeps the code as given, even when the switch saw 0. With the stream at 0x40, code
    // 0x12 gives "Unknown Command 40 12 (Dec=18)"; without a stream the position shows as 0.
    std::string text = StrFormat("Unknown Command %x %x (Dec=%d)",
                                 in ? static_cast<unsigned>(in->Tell()) : 0u, code, code);
    LogErr() << text << std::endl;
    // Logged first, so the text is on record even if a caller swallows the exception; CopySubTree,
    // for one, catches it and shows it.
    throw C3doErrorException(text);
}
