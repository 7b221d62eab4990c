/*
 * Runs a command-line program for the tests and collects its exit status and output. RunTool goes
 * through the shell, while RunToolChild forks and executes the program itself so that it can set
 * limits, kill it or time it out. Both send output to files in a temporary folder, which must live
 * until the files have been read back.
 */
#include "support/RunTool.h"

#include "support/Fixtures.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {
// Makes one shell word of any text. A single quote cannot stand inside single quotes, so it closes
// them, adds an escaped quote and opens them again: it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}
// Reads in binary so that the bytes stay as written. A file that cannot be opened gives an empty
// string, just like an empty one.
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
    // With && the tool does not start when the folder cannot be entered. A relative path in exe
    // counts from workDir.
    if (!workDir.empty())
        cmd += "cd " + Quote(workDir) + " && ";
    cmd += Quote(exe);
    for (const std::string& a : args)
        cmd += " " + Quote(a);
    // Input comes from /dev/null, so a tool that reads it meets the end at once instead of
    // waiting.
    cmd += " >" + Quote(capture / "out") + " 2>" + Quote(capture / "err") + " </dev/null";
    int raw = std::system(cmd.c_str());
    ToolResult r;
    // The status is the shell's; -1 means that it did not exit normally or could not be run.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = Slurp(capture / "out");
    r.err = Slurp(capture / "err");
    return r;
}

ChildResult RunToolChild(const std::string& exe, const std::vector<std::string>& args,
                         const ChildOptions& options) {
    TempDir capture;
    // The paths and argument arrays are built before the fork, since allocating memory in the
    // child may be unsafe there.
    std::string out = capture / "out", err = capture / "err";
    std::vector<std::string> argv{exe};
    argv.insert(argv.end(), args.begin(), args.end());
    // Holds pointers into the strings of argv, which must not change until execv has used them.
    std::vector<char*> cargv;
    for (std::string& a : argv)
        cargv.push_back(a.data());
    cargv.push_back(nullptr);

    // A copy, because putenv wants writable text and the options are const.
    std::vector<std::string> environmentText = options.environment;
    std::vector<char*> environment;
    for (std::string& e : environmentText)
        environment.push_back(e.data());

    pid_t pid = ::fork();
    // The child leaves through _exit, so it does not flush buffers copied from the parent. Status
    // 126 means the setup failed and 127 that the program could not be started.
    if (pid == 0) {
        // Only async-signal-safe calls from here to exec.
        if (!options.workDir.empty() && ::chdir(options.workDir.c_str()) != 0)
            ::_exit(126);
        int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int n = ::open("/dev/null", O_RDONLY);
        if (o < 0 || e < 0 || n < 0)
            ::_exit(126);
        ::dup2(o, 1);
        ::dup2(e, 2);
        ::dup2(n, 0);
        // The ignored signal and both limits stay in force across execv, so they apply to the
        // tool.
        if (options.fileSizeLimit) {
            ::signal(SIGXFSZ, SIG_IGN);
            struct rlimit limit {
                options.fileSizeLimit, options.fileSizeLimit
            };
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (options.memoryLimit) {
            struct rlimit limit {
                options.memoryLimit, options.memoryLimit
            };
            ::setrlimit(RLIMIT_AS, &limit);
        }
        for (char* assignment : environment)
            ::putenv(assignment);
        ::execv(exe.c_str(), cargv.data());
        ::_exit(127);
    }
    ChildResult r;
    if (pid < 0)
        return r;
    // Waits the full time even if the child ends early. Until waitpid collects it, its process
    // number cannot be reused, so the kill cannot hit another process.
    if (options.killAfter) {
        std::this_thread::sleep_for(*options.killAfter);
        ::kill(pid, SIGKILL);
    }
    int raw = 0;
    if (options.timeout) {
        // The time starts here, after any killAfter wait.
        const auto end = std::chrono::steady_clock::now() + *options.timeout;
        for (;;) {
            // Returns 0 while the child is running. It is asked before the clock is checked, so a
            // child that has just finished does not count as timed out.
            pid_t done = ::waitpid(pid, &raw, WNOHANG);
            if (done == pid || (done < 0 && errno != EINTR))
                break;
            if (std::chrono::steady_clock::now() > end) {
                r.timedOut = true;
                ::kill(pid, SIGKILL);
                // The killed child must still be collected, which also fills raw with the signal
                // that ended it.
                while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
                }
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    } else {
        while (::waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
        }
    }
    // A kill at the timeout counts too, so killed and timedOut can both be true. After any signal
    // the status is -1.
    r.killed = WIFSIGNALED(raw) && WTERMSIG(raw) == SIGKILL;
    r.signal = WIFSIGNALED(raw) ? WTERMSIG(raw) : 0;
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    // Read only once the child has ended, so its output is complete.
    r.out = Slurp(out);
    r.err = Slurp(err);
    return r;
}
