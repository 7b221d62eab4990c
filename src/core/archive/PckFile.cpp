#include "archive/PckFile.h"

#include <cctype>

namespace {
// Reads one line; false at the end of the input when nothing but line feeds was left (the
// line feed of a final CR LF starts no line).
bool ReadLine(BinaryReader& in, std::string& line) {
    line.clear();
    bool any = false;
    unsigned char c;
    while (in.Read(&c, 1) == 1) {
        if (c == '\n')
            continue;
        any = true;
        if (c == '\r' || c == 0xFF)
            break;
        if (line.size() < 255)
            line.push_back(static_cast<char>(c));
    }
    return any;
}
} // namespace

PckContents ReadPck(BinaryReader& in) {
    PckContents pck;
    std::string line;
    ReadLine(in, pck.outputName);
    ReadLine(in, line);
    std::size_t count = 0;
    std::size_t i = 0;
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
        ++i;
    for (; i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])); ++i) {
        count = count * 10 + static_cast<std::size_t>(line[i] - '0');
        if (count > 65535) // an archive directory holds at most this many
            count = 65535;
    }
    pck.declared = count;
    for (std::size_t n = 0; n < count && ReadLine(in, line); ++n)
        pck.members.push_back(line);
    return pck;
}

bool PckCanHoldName(const std::string& name) {
    return name.size() <= 255 && name.find_first_of("\r\n\xff") == std::string::npos;
}

std::string FormatPck(const std::string& outputName, const std::vector<std::string>& members) {
    std::string text = outputName + "\r\n" + std::to_string(members.size()) + "\r\n";
    for (const std::string& m : members)
        text += m + "\r\n";
    return text;
}
