#include "support/RunTool.h"

#include "support/Fixtures.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace {
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
} // namespace

ToolResult RunTool(const std::string& exe, const std::vector<std::string>& args,
                   const std::string& workDir) {
    TempDir capture;
    std::string cmd;
    if (!workDir.empty())
        cmd += "cd " + Quote(workDir) + " && ";
    cmd += Quote(exe);
    for (const std::string& a : args)
        cmd += " " + Quote(a);
    cmd += " >" + Quote(capture / "out") + " 2>" + Quote(capture / "err") + " </dev/null";
    int raw = std::system(cmd.c_str());
    ToolResult r;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(capture / "out");
    r.err = Slurp(capture / "err");
    return r;
}
