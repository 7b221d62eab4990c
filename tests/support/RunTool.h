#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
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

// How to start the tool as a child process for the data-safety tests.
struct ChildOptions {
    std::string workDir;
    // Killed with SIGKILL this long after it started, unless it finished first.
    std::optional<std::chrono::microseconds> killAfter;
    // RLIMIT_FSIZE in bytes (0: none); SIGXFSZ is ignored, so a write past it fails with EFBIG
    // as it would on a full disk.
    std::uint64_t fileSizeLimit = 0;
    // RLIMIT_AS in bytes (0: none): allocations past it fail as when memory runs out.
    std::uint64_t memoryLimit = 0;
};
struct ChildResult : ToolResult {
    bool killed = false; // ended by the kill rather than by itself
};
ChildResult RunToolChild(const std::string& exe, const std::vector<std::string>& args,
                         const ChildOptions& options);
