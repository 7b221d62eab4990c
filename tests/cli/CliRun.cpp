/*
 * Forwards to RunTool and copies the exit status and both output texts into a CliResult.
 */
#include "CliRun.h"

#include "support/RunTool.h"

CliResult RunStradel(const std::vector<std::string>& args, const std::string& folder) {
    ToolResult r = RunTool(STRADEL_EXE, args, folder);
    CliResult result;
    result.status = r.status;
    result.out = r.out;
    result.err = r.err;
    return result;
}
