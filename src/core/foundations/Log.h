#pragma once

#include <ostream>

// The two log channels. Hosts rebind them (the editor to its output panel, the command-line
// tool to standard error, tests to a string); by default they are the process's own streams.
std::ostream& LogOut();
std::ostream& LogErr();
// The loading messages that go on the error channel ("Reading LP files", "Loading Tree"): the
// error channel, unless the host sends them elsewhere (the command-line tool keeps them quiet
// until asked to be verbose).
std::ostream& LogProgress();
void BindLogs(std::ostream& out, std::ostream& err);
void ResetLogs();

// Binds both channels for the lifetime of the object, then restores the previous binding. A new
// error channel takes the loading messages along with it.
class ScopedLogs {
public:
    ScopedLogs(std::ostream& out, std::ostream& err);
    explicit ScopedLogs(std::ostream& both) : ScopedLogs(both, both) {}
    ~ScopedLogs();
    ScopedLogs(const ScopedLogs&) = delete;
    ScopedLogs& operator=(const ScopedLogs&) = delete;

private:
    std::ostream* m_PrevOut;
    std::ostream* m_PrevErr;
    std::ostream* m_PrevProgress;
};
