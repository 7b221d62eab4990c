#include "CliRun.h"

#include "support/Fixtures.h"

#include <cstdlib>
#include <sys/wait.h>

namespace {
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string ReadText(const std::string& path) {
    auto bytes = ReadFileBytes(path);
    return {bytes.begin(), bytes.end()};
}
} // namespace

CliResult RunStradel(const std::vector<std::string>& args, const std::string& folder) {
    TempDir capture;
    std::string command = "cd " + Quote(folder) + " && " + Quote(STRADEL_EXE);
    for (const std::string& a : args)
        command += " " + Quote(a);
    command += " >" + Quote(capture / "out") + " 2>" + Quote(capture / "err") + " </dev/null";
    CliResult r;
    int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadText(capture / "out");
    r.err = ReadText(capture / "err");
    return r;
}
