/*
 * Gives the model tests in-memory reading, writing and dumping of a C3do, so results can be
 * compared as bytes or text.
 */
#pragma once

#include "foundations/BinaryReader.h"
#include "model3do/C3do.h"
#include "model3do/Node.h"

#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// The object is returned even when reading fails, with the result in m_Loaded, so damaged input
// can still be examined.
inline std::unique_ptr<C3do> Read3do(const std::vector<std::uint8_t>& bytes) {
    auto file = std::make_unique<C3do>();
    BinaryReader in = BinaryReader::FromBytes(bytes);
    file->m_Loaded = file->ReadFromStream(in);
    return file;
}

inline std::vector<std::uint8_t> Write3do(C3do& file) {
    std::ostringstream out;
    file.WriteToStream(out);
    std::string s = out.str();
    return {s.begin(), s.end()};
}

inline std::string Dump(C3do& file) {
    std::ostringstream out;
    file.OutputTree(out);
    return out.str();
}

// The dump without record positions: the leading "[%x] " and the track node's child offsets.
inline std::string WithoutPositions(const std::string& dump) {
    // Only lowercase hexadecimal in brackets followed by a space is removed.
    std::string s = std::regex_replace(dump, std::regex(R"(\[[0-9a-f]+\] )"), "");
    return std::regex_replace(s, std::regex(R"(offsets=\([^)]*\))"), "offsets=()");
}
