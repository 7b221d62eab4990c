#pragma once

#include "support/Bytes.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

// Builds 3DO files as the system writes them: header, chunks, STRN padded to 4, a variant 1
// file padded at its end.
struct Chunk3do {
    std::string tag; // as stored: "SZYX", "PERP", "NALP", "MRON", "NRTS", "MIRP", "DNAH"
    std::vector<std::uint8_t> data;
    std::int32_t reserved = 0;
};
std::vector<std::uint8_t> Make3do(int variant, const std::vector<Chunk3do>& chunks);

// STRN data: each text and a zero byte, then 0xFF.
std::vector<std::uint8_t> StrnData(const std::vector<std::string>& texts);
// XYZS data (w, x, y, z floats) and PREP data (w, x, y, z integers).
std::vector<std::uint8_t> XyzsData(const std::vector<std::vector<float>>& points);
std::vector<std::uint8_t> PrepData(const std::vector<std::vector<std::int32_t>>& points);

// PRIM data built record by record: records are appended in the order added (so children
// first, as the writer puts them) and Add returns each record's offset from the data start.
class PrimBuilder {
public:
    explicit PrimBuilder(int variant) : m_Variant(variant) { m_Data.i32(0); }
    std::int32_t Add(std::int32_t code, const Bytes& body);
    // Appends raw bytes (a record laid out by hand); returns their offset.
    std::int32_t Raw(const Bytes& bytes);
    void SetRoot(std::int32_t offset);
    std::int32_t Next() const { return static_cast<std::int32_t>(m_Data.size()); }
    std::vector<std::uint8_t> Data() const { return m_Data.data(); }

private:
    int m_Variant;
    Bytes m_Data;
};

// A file whose tree is one record with the body given (children, if any, are -1).
std::vector<std::uint8_t> SingleRecord3do(int variant, std::int32_t code, const Bytes& body,
                                          const std::vector<std::string>& strings = {"tex"});

// The given values as 32-bit integers.
Bytes Ints(std::initializer_list<std::int32_t> values);
// A small object as the system writes it: points, planes, normals, names, a tree with a shared
// polygon under a plane selector, a textured polygon under a selector, and a handle.
std::vector<std::uint8_t> Sample3do(int variant);
// The older layout without a header: names, points and older nodes.
std::vector<std::uint8_t> SampleHeaderless3do();
