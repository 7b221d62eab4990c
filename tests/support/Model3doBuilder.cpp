#include "support/Model3doBuilder.h"

#include <cstring>

std::vector<std::uint8_t> Make3do(int variant, const std::vector<Chunk3do>& chunks) {
    Bytes b;
    b.str(variant == 1 ? "3OD3" : "4OD3").i32(0).i32(0);
    for (const Chunk3do& c : chunks) {
        b.fixed(c.tag, 4).i32(c.reserved).i32(static_cast<std::int32_t>(c.data.size())).raw(c.data);
        if (c.tag == "NRTS")
            while (b.size() % 4 != 0)
                b.u8(0x20);
    }
    if (variant == 1)
        while (b.size() % 4 != 0)
            b.u8(0x20);
    std::vector<std::uint8_t> out = b.data();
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
    std::int32_t at = Next();
    m_Data.i32(code);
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
