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
    std::optional<std::chrono::microseconds> killAfter = std::nullopt;
    // RLIMIT_FSIZE in bytes (0: none); SIGXFSZ is ignored, so a write past it fails with EFBIG
    // as it would on a full disk.
    std::uint64_t fileSizeLimit = 0;
    // RLIMIT_AS in bytes (0: none): allocations past it fail as when memory runs out.
    std::uint64_t memoryLimit = 0;
    // Killed with SIGKILL when still running this long after it started: a hang.
    std::optional<std::chrono::milliseconds> timeout = std::nullopt;
    // Added to the environment.
    std::vector<std::string> environment = {};
};
struct ChildResult : ToolResult {
    bool killed = false;   // ended by the kill rather than by itself
    bool timedOut = false; // still running at the timeout
    int signal = 0;        // the signal that ended it, if one did
};
ChildResult RunToolChild(const std::string& exe, const std::vector<std::string>& args,
                         const ChildOptions& options);
