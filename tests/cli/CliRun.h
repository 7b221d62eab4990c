#pragma once

#include "support/RunTool.h"

#include <string>
#include <vector>

using CliResult = ToolResult;

// Runs the built stradel with the arguments in the folder; captures both output streams.
inline CliResult RunStradel(const std::vector<std::string>& args, const std::string& folder) {
    return RunTool(STRADEL_EXE, args, folder);
}
