#include "model3do/NodeFactory.h"

#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "model3do/ByteStreams.h"
#include "model3do/Groups.h"
#include "model3do/Objects.h"
#include "model3do/OldNodes.h"
#include "model3do/Polygons.h"
#include "model3do/Selectors.h"

#include <array>

namespace {

// Counters in listing order.
enum Counter {
    C3,
    C4,
    C5,
    C5s1,
    C5s4,
    C5s5,
    C5s8,
    C5s11,
    C5sc,
    C5sd,
    C5s20,
    C5s24,
    C5s2c,
    C6,
    C7,
    C8,
    C9,
    CA,
    CB,
    CC,
    CD,
    CE,
    CF,
    C10,
    C11,
    C13,
    C14,
    C16,
    C17,
    C19,
    C1C,
    C1f,
    C20,
    C21,
    C815,
    C81b,
    C81c,
    C81d,
    C81e,
    C81f,
    C820,
    C821,
    CA03,
    H1,
    H2,
    H3,
    H4,
    H5,
    H6,
    H7,
    H8,
    H9,
    HA,
    HB,
    HC,
    HD,
    HE,
    HF,
    H10,
    C2, // counted, never listed
    CounterCount
};

const char* const kLabels[CounterCount] = {
    "Code 3 ",
    "Code 4 ",
    "Code 5 ",
    "Code 5 sub 1 ",
    "Code 5 sub 4 ",
    "Code 5 sub 5 ",
    "Code 5 sub 8 ",
    "Code 5 sub 11 ",
    "Code 5 sub c ",
    "Code 5 sub d ",
    "Code 5 sub 20 ",
    "Code 5 sub 24 ",
    "Code 5 sub 2c ",
    "Code 6 ",
    "Code 7 ",
    "Code 8 ",
    "Code 9 ",
    "Code A ",
    "Code B ",
    "Code C ",
    "Code D ",
    "Code E ",
    "Code F ",
    "Code 10 ",
    "Code 11 ",
    "Code 13 ",
    "Code 14 ",
    "Code 16 ",
    "Code 17 ",
    "Code 19 ",
    "Code 1C ",
    "Code 1f ",
    "Code 20 ",
    "Code 21 ",
    "Code 815 ",
    "Code 81b ",
    "Code 81c ",
    "Code 81d ",
    "Code 81e ",
    "Code 81f ",
    "Code 820 ",
    "Code 821 ",
    "Code A03 ",
    "Hollo/Tamber1 Code 8001 ",
    "Hollo/Tamber1 Code 8002 ",
    "Hollo/Tamber1 Code 8003 ",
    "Hollo/Tamber1 Code 8004 ",
    "Hollo/Tamber1 Code 8005 ",
    "Hollo/Tamber1 Code 8006 ",
    "Hollo/Tamber1 Code 8007 ",
    "Hollo/Tamber1 Code 8008 ",
    "Hollo/Tamber1 Code 8009 ",
    "Hollo/Tamber1 Code 800A ",
    "Hollo/Tamber1 Code 800B ",
    "Hollo/Tamber1 Code 800C ",
    "Hollo/Tamber1 Code 800D ",
    "Hollo/Tamber1 Code 800E ",
    "Hollo/Tamber1 Code 800F ",
    "Hollo/Tamber1 Code 8010 ",
    nullptr,
};

std::array<std::int32_t, CounterCount> g_Counts{};

Node* CreateSelector(std::int32_t base, Node* parent, NodeStream* in) {
    ++g_Counts[C5];
    std::int32_t reference = in ? in->I32() : 0;
    std::int32_t subtype = in ? in->I32() : 0;
    switch (subtype) {
    case 1:
        ++g_Counts[C5s1];
        return new NodeSelection1(base, parent, reference);
    case 4:
        ++g_Counts[C5s4];
        return new NodeSelection4(base, parent, reference);
    case 5:
        ++g_Counts[C5s5];
        return new NodeSelection5(base, parent, reference);
    case 8:
        ++g_Counts[C5s8];
        return new NodeSelection8(base, parent, reference);
    case 0xC:
        ++g_Counts[C5sc];
        return new NodeSelection0c(base, parent, reference);
    case 0xD:
        ++g_Counts[C5sd];
        return new NodeSelection0d(base, parent, reference);
    case 0x11:
        ++g_Counts[C5s11];
        return new NodeSelection17(base, parent, reference);
    case 0x20:
        ++g_Counts[C5s20];
        return new NodeSelection20(base, parent, reference);
    case 0x24:
        ++g_Counts[C5s24];
        return new NodeSelection24(base, parent, reference);
    case 0x2C:
        ++g_Counts[C5s2c];
        return new NodeSelection2c(base, parent, reference);
    default:
        ShowMessage(StrFormat("Unknown (5) Sub Command %x (%d)", subtype, subtype));
        return nullptr;
    }
}

template <class T> Node* Make(Counter counter, std::int32_t base, Node* parent) {
    ++g_Counts[counter];
    return new T(base, parent);
}

} // namespace

Node* CreateNode(std::int32_t code, std::int32_t base, Node* parent, NodeStream* in) {
    // The two older polygons take their vertices from point records in the node area, which
    // only the headerless layout has: in a file with a point table they would add points to
    // it on every save, so there they are unknown. The other older codes read as anywhere.
    const auto u = static_cast<std::uint32_t>(code);
    const bool olderPolygon = u == 0x80000001u || u == 0x80000002u;
    switch (olderPolygon && in && in->Variant() != 2 ? 0u : u) {
    case 2:
        return Make<NodePolygonTamber2_FL2>(C2, base, parent);
    case 3:
        return Make<NodeSrb>(C3, base, parent);
    case 4:
        return Make<NodeFour>(C4, base, parent);
    case 5:
        return CreateSelector(base, parent, in);
    case 6:
        return Make<NodeSix>(C6, base, parent);
    case 7:
        return Make<NodeSeven>(C7, base, parent);
    case 8:
        return Make<NodeEight>(C8, base, parent);
    case 9:
        return Make<NodeNine>(C9, base, parent);
    case 0xA:
        return Make<NodeA>(CA, base, parent);
    case 0xB:
        return Make<NodeB>(CB, base, parent);
    case 0xC:
        return Make<NodeC>(CC, base, parent);
    case 0xD:
        return Make<NodeD>(CD, base, parent);
    case 0xE:
        return Make<Node3doObject>(CE, base, parent);
    case 0xF:
        return Make<NodeFifteen>(CF, base, parent);
    case 0x10:
        return Make<NodeTen>(C10, base, parent);
    case 0x11:
        return Make<NodeEleven>(C11, base, parent);
    case 0x13:
        return Make<Node3doObjectPosition>(C13, base, parent);
    case 0x14:
        return Make<NodeFourteen>(C14, base, parent);
    case 0x15:
    case 0x815:
        return Make<NodeLine815>(C815, base, parent);
    case 0x16:
        return Make<NodeSixteen>(C16, base, parent);
    case 0x17:
        return Make<NodeSeventeen>(C17, base, parent);
    case 0x19:
        return Make<NodeNineteen>(C19, base, parent);
    case 0x1C:
        return Make<NodePolygonFlat1c>(C1C, base, parent);
    case 0x1F:
        return Make<NodePolygonTexture1f>(C1f, base, parent);
    case 0x20:
        return Make<NodePolygonTexture20>(C20, base, parent);
    case 0x21:
        return Make<NodePolygonTexture21>(C21, base, parent);
    case 0x501:
        return new NodeSelection1(base, parent, 0);
    case 0x504:
        return new NodeSelection4(base, parent, 0);
    case 0x505:
        return new NodeSelection5(base, parent, 0);
    case 0x81B:
        return Make<NodePolygonFlat81b>(C81b, base, parent);
    case 0x81C:
        return Make<NodePolygonFlat81c>(C81c, base, parent);
    case 0x81D:
        return Make<NodePolygonFlat81d>(C81d, base, parent);
    case 0x81E:
        return Make<NodePolygonFlat81e>(C81e, base, parent);
    case 0x81F:
        return Make<NodePolygonTexture81f>(C81f, base, parent);
    case 0x820:
        return Make<NodePolygonTexture820>(C820, base, parent);
    case 0x821:
        return Make<NodePolygonTexture821>(C821, base, parent);
    case 0xA03:
        return Make<NodeA03>(CA03, base, parent);
    case 0x80000001:
        return Make<NodePolygonOneHollo>(H1, base, parent);
    case 0x80000002:
        return Make<NodePolygonTwoHollo>(H2, base, parent);
    case 0x80000004:
        return Make<NodeFourHollo>(H4, base, parent);
    case 0x80000005:
        return Make<NodeFiveHollo>(H5, base, parent);
    case 0x80000006:
        return Make<NodeSixHollo>(H6, base, parent);
    case 0x80000007:
        return Make<NodeSevenHollo>(H7, base, parent);
    case 0x80000008:
        return Make<NodeEightHollo>(H8, base, parent);
    case 0x80000009:
        return Make<NodeNineHollo>(H9, base, parent);
    case 0x8000000A:
        return Make<NodeAHollo>(HA, base, parent);
    case 0x8000000B:
        return Make<NodeBHollo>(HB, base, parent);
    case 0x8000000C:
        return Make<NodeCHollo>(HC, base, parent);
    case 0x8000000D:
        return Make<NodeDHollo>(HD, base, parent);
    case 0x8000000F:
        return Make<NodeFifteenHollo>(HF, base, parent);
    case 0x80000010:
        return Make<NodeTenHollo>(H10, base, parent);
    default:
        break;
    }
    std::string text = StrFormat("Unknown Command %x %x (Dec=%d)",
                                 in ? static_cast<unsigned>(in->Tell()) : 0u, code, code);
    LogErr() << text << std::endl;
    throw C3doErrorException(text);
}

void ResetNodeStatistics() {
    g_Counts.fill(0);
}

void PrintNodeStatistics() {
    for (int i = 0; i < C2; ++i)
        if (g_Counts[i] != 0)
            LogOut() << kLabels[i] << g_Counts[i] << std::endl;
}
