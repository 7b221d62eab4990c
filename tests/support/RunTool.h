#pragma once

#include <string>
#include <vector>

// Runs the command-line tool and captures what it printed.
struct ToolResult {
    int status = -1;
    std::string out;
    std::string err;
};
ToolResult RunTool(const std::string& exe, const std::vector<std::string>& args,
                   const std::string& workDir = "");
