/*
 * Builds 3DO files bottom up: the data helpers and PrimBuilder produce chunk contents, and Make3do
 * wraps these in tags and sizes. Tree records refer to each other by byte offset, so a child has
 * to be added before the parent that names it, and the root offset is set once the last record is
 * in. The headerless sample bypasses the chunk code and lays out its names, points and nodes by
 * hand.
 */
#include "support/Model3doBuilder.h"

#include <cstring>

std::vector<std::uint8_t> Make3do(int variant, const std::vector<Chunk3do>& chunks) {
    Bytes b;
    b.str(variant == 1 ? "3OD3" : "4OD3").i32(0).i32(0);
    for (const Chunk3do& c : chunks) {
        // The size field holds the data length without padding. The texts "wall" and "hnd" give 5
        // + 4 + 1 = 10 bytes, so 10 is stored although two filler bytes follow in Sample3do.
        b.fixed(c.tag, 4).i32(c.reserved).i32(static_cast<std::int32_t>(c.data.size())).raw(c.data);
        if (c.tag == "NRTS")
            while (b.size() % 4 != 0)
                b.u8(0x20);
    }
    // Variant 1 records carry an extra byte, so the file can end off a multiple of 4. This filler
    // belongs to no chunk's size but is counted in the body size below.
    if (variant == 1)
        while (b.size() % 4 != 0)
            b.u8(0x20);
    std::vector<std::uint8_t> out = b.data();
    // The body size is known only now, so it replaces the second zero written after the tag. It
    // leaves out the 12 header bytes.
    auto body = static_cast<std::int32_t>(out.size() - 12);
    std::memcpy(out.data() + 8, &body, 4);
    return out;
}

std::vector<std::uint8_t> StrnData(const std::vector<std::string>& texts) {
    Bytes b;
    for (const std::string& t : texts)
        b.str(t).u8(0);
    b.u8(0xFF);
    return b.data();
}

std::vector<std::uint8_t> XyzsData(const std::vector<std::vector<float>>& points) {
    Bytes b;
    for (const auto& p : points)
        for (float v : p)
            b.f32(v);
    return b.data();
}

std::vector<std::uint8_t> PrepData(const std::vector<std::vector<std::int32_t>>& points) {
    Bytes b;
    for (const auto& p : points)
        for (std::int32_t v : p)
            b.i32(v);
    return b.data();
}

std::int32_t PrimBuilder::Add(std::int32_t code, const Bytes& body) {
    // The offset is taken before anything is appended. The constructor has already put in four
    // bytes for the root, so the first record is at 4.
    std::int32_t at = Next();
    m_Data.i32(code);
    // The extra byte shifts later offsets: after a first record of five integers the next one is
    // at 28, or at 29 in variant 1.
    if (m_Variant == 1)
        m_Data.u8(0);
    m_Data.raw(body.data());
    return at;
}

std::int32_t PrimBuilder::Raw(const Bytes& bytes) {
    std::int32_t at = Next();
    m_Data.raw(bytes.data());
    return at;
}

// Overwrites the four bytes reserved at the start and leaves the records and their offsets as they
// were. Data() returns a copy, so call this before taking it.
void PrimBuilder::SetRoot(std::int32_t offset) {
    std::vector<std::uint8_t> d = m_Data.data();
    std::memcpy(d.data(), &offset, 4);
    Bytes b;
    b.raw(d);
    m_Data = b;
}

std::vector<std::uint8_t> SingleRecord3do(int variant, std::int32_t code, const Bytes& body,
                                          const std::vector<std::string>& strings) {
    PrimBuilder prim(variant);
    prim.SetRoot(prim.Add(code, body));
    return Make3do(variant, {{"SZYX", XyzsData({{0, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}})},
                             {"NRTS", StrnData(strings)},
                             {"MIRP", prim.Data()}});
}

Bytes Ints(std::initializer_list<std::int32_t> values) {
    Bytes b;
    for (std::int32_t v : values)
        b.i32(v);
    return b;
}

// A small object as the system writes it: points, planes, normals, names, a tree with a
// shared polygon, and a handle whose sub-tree is written first.
std::vector<std::uint8_t> Sample3do(int variant) {
    PrimBuilder prim(variant);
    // No record in the main tree names this polygon; only the DNAH chunk holds its offset.
    std::int32_t handleTri = prim.Add(0x81B, Ints({5, 3, 0, 1, 2}));
    std::int32_t shared = prim.Add(0x81B, Ints({0x112233, 3, 2, 1, 0}));
    // Variant 1 stores four more integers before the child offset; the other variant goes straight
    // from the first value to the child.
    std::int32_t six =
        prim.Add(6, variant == 1 ? Ints({0, 1, 2, 3, 4, shared}) : Ints({0, shared}));
    std::int32_t tex =
        prim.Add(0x81F, Bytes().i32(0).i32(9).i32(3).f32(0).f32(0).f32(1).f32(0).f32(1).f32(1).raw(
                            Ints({0, 1, 3}).data()));
    std::int32_t sel = prim.Add(5, Ints({tex, 1, 4}));
    std::int32_t seven =
        prim.Add(7, variant == 1 ? Ints({1, 1, 2, 3, 4, shared, sel}) : Ints({1, shared, sel}));
    // The leading 3 counts the entries after it, and -1 stands for an absent child.
    std::int32_t root = prim.Add(4, Ints({3, six, seven, -1}));
    prim.SetRoot(root);
    std::vector<Chunk3do> chunks = {
        {"PERP", PrepData({{1, 0, 0, 0}, {2, 19685, 0, 0}, {3, 0, -19685, 0}, {4, 1, 2, 3}})},
        {"NALP", XyzsData({{0, 0, 1, -2}, {1, 0, 0, 0}})},
        {"MRON", XyzsData({{0, 1, 0, 0}})},
        {"NRTS", StrnData({"wall", "hnd"})},
        {"MIRP", prim.Data()},
        {"DNAH", Ints({5, handleTri}).data()},
    };
    return Make3do(variant, chunks);
}

// The older layout without a header: names, points and older nodes.
std::vector<std::uint8_t> SampleHeaderless3do() {
    Bytes b;
    b.i32(77).i32(0).i32(2).i32(0).i32(1);
    b.fixed("abc", 8).fixed("defghijk", 8).fixed("x", 8);
    // Node and point offsets count from here, after the 20 header bytes and three 8-byte names, so
    // D is byte 44 of the file.
    const std::int32_t d = static_cast<std::int32_t>(b.size());
    auto rel = [&] { return static_cast<std::int32_t>(b.size()) - d; };
    b.i32(5);                                          // value at D
    b.i32(1).i32(19685).i32(0).i32(-19685).i32(0x1FF); // point at 4
    b.i32(2).i32(0).i32(39370).i32(7).i32(0x2AB);      // point at 24
    std::int32_t zero = rel();
    b.i32(0);
    std::int32_t one = rel();
    b.u32(0x80000001).i32(3).i32(1).i32(4).i32(24);
    std::int32_t two = rel();
    b.u32(0x80000002).i32(9).i32(1).i32(1).i32(24).i32(4);
    std::int32_t fifteen = rel();
    b.u32(0x8000000F).i32(19685).i32(0).i32(0).i32(1).i32(2).i32(3).i32(-2);
    std::int32_t dnode = rel();
    // The last value is this node's own offset, 124, so the reference leads back to the node
    // itself.
    b.u32(0x8000000D).i32(6).i32(1).i32(fifteen).i32(2).i32(0).i32(3).i32(-1).i32(4).i32(dnode);
    std::int32_t root = rel();
    b.u32(0x8000000B).i32(5).i32(one).i32(two).i32(dnode).i32(zero).i32(-1);
    std::vector<std::uint8_t> bytes = b.data();
    // The root offset, 164 from D, replaces the zero written as the second header value.
    std::memcpy(bytes.data() + 4, &root, 4);
    return bytes;
}
