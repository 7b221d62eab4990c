#pragma once

#include "foundations/BinaryReader.h"

#include <string>
#include <vector>

// A project file: the output archive's name and the member names in build order.
struct PckContents {
    std::string outputName;
    std::vector<std::string> members;
    // The count of line 2; more than `members` holds when the file ends first.
    std::size_t declared = 0;
};

// Lines end at CR, at a byte 0xFF or at the end; line feeds are dropped wherever they stand;
// a line holds at most 255 characters. Line 2 counts the member lines from its leading digits;
// the members are the lines that follow, up to that count or the end of the file (a count is
// never believed beyond the lines that are there).
PckContents ReadPck(BinaryReader& in);

// Whether a member line of a project can hold the name and give it back as it is.
bool PckCanHoldName(const std::string& name);

// The project text that UnPack All writes (CR LF line ends, so that the reader above ends
// lines where it should).
std::string FormatPck(const std::string& outputName, const std::vector<std::string>& members);
