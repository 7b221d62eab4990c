#pragma once

#include "foundations/Host.h"
#include "foundations/Profile.h"

#include <memory>
#include <ostream>
#include <streambuf>

// How the command-line tool answers the model: messages and questions as lines on standard
// error, a progress bar when standard error is a terminal.
struct CliAnswers {
    bool readTrackTree = true;
    bool track3do = false;
};

class CliHost {
public:
    explicit CliHost(std::ostream& err);
    ~CliHost();
    CliHost(const CliHost&) = delete;
    CliHost& operator=(const CliHost&) = delete;

    CliAnswers& Answers() { return m_Answers; }
    // Verbose: the loading messages (the normal channel, the error channel's loading messages
    // and the questions answered) on standard error too. Otherwise only warnings, errors and
    // messages appear there.
    void SetVerbose(bool verbose);
    // The stream both log channels write to.
    std::ostream& Log() { return *m_Log; }
    // Whether a read ran out of memory and went on with part of the file.
    bool RanOutOfMemory() const;

private:
    class Messages;
    class Progress;
    class LogBuf;

    CliAnswers m_Answers;
    std::unique_ptr<Progress> m_Progress;
    std::unique_ptr<LogBuf> m_LogBuf;
    std::unique_ptr<std::ostream> m_Log;
    std::unique_ptr<std::ostream> m_Quiet;
    std::unique_ptr<Messages> m_Messages;
    MemoryProfile m_Profile;
    std::unique_ptr<ScopedHost> m_Scope;
};
