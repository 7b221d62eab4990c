#pragma once

#include "foundations/BinaryReader.h"

#include <string>
#include <vector>

// A project file: the output archive's name and the member names in build order.
struct PckContents {
    std::string outputName;
    std::vector<std::string> members;
};

// Lines end at CR, at a byte 0xFF or at the end; line feeds are dropped wherever they stand;
// a line holds at most 255 characters. Line 2 counts the member lines from its leading digits;
// missing member lines read as empty names.
PckContents ReadPck(BinaryReader& in);

// The project text that UnPack All writes (CR LF line ends, so that the reader above ends
// lines where it should).
std::string FormatPck(const std::string& outputName, const std::vector<std::string>& members);
