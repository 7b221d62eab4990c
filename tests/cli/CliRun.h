#pragma once

#include <string>
#include <vector>

struct CliResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs the built stradel with the arguments in the folder; captures both output streams.
CliResult RunStradel(const std::vector<std::string>& args, const std::string& folder);
