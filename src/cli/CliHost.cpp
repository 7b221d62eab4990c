/*
 * Connects the command-line tool to the log channels and host services for as long as a CliHost
 * lives. Log text goes through LogBuf, which shares a mutex with the progress bar: text that
 * starts a line erases the bar, and the bar is drawn again once the line is complete. Messages
 * turns message boxes and questions into lines of text, with the answers taken from CliAnswers.
 * SetVerbose only chooses whether the notes go to the log stream or to one that discards them.
 */
#include "CliHost.h"

#include "foundations/Log.h"

#include <mutex>
#include <string>
#include <unistd.h>

// Draws "[#####     ]  45% text" on one terminal line; log text clears it first and the bar
// comes back after each complete line. A listing may expand a file on a second thread, so the
// bar and the log lines take turns (Lock).
class CliHost::Progress : public IProgressDisplay {
public:
    Progress(std::ostream& err, bool terminal) : m_Err(err), m_Terminal(terminal) {}

    // The caller holds the mutex until the returned lock goes out of scope. Clear, Draw and
    // Visible do not lock by themselves, so call them with this lock held.
    std::unique_lock<std::recursive_mutex> Lock() {
        return std::unique_lock<std::recursive_mutex>(m_Mutex);
    }
    // Without a terminal the bar stays invisible: Set still stores its values, but Draw returns at
    // once.
    void Show() override {
        auto lock = Lock();
        m_Visible = m_Terminal;
    }
    void Set(const std::string& text, int position) override {
        auto lock = Lock();
        m_Text = text;
        m_Position = position;
        Draw();
    }
    void Close() override {
        auto lock = Lock();
        if (m_Visible)
            Clear();
        m_Visible = false;
    }

    void Clear() {
        // m_Drawn makes a second Clear do nothing, so it cannot wipe log text written since the
        // first.
        if (m_Visible && m_Drawn) {
            m_Err << "\r\033[K" << std::flush;
            m_Drawn = false;
        }
    }
    void Draw() {
        if (!m_Visible)
            return;
        // The bar has 30 cells and the division rounds down: 45 gives 1350 / 100 = 13 cells. The
        // position must not be negative, since a negative count would become an enormous length in
        // the cast.
        int filled = m_Position * 30 / 100;
        std::string bar(static_cast<std::size_t>(filled), '#');
        bar.resize(30, ' ');
        // Cutting the text to 40 characters keeps the line at 78 columns or fewer for positions up
        // to 100. A bar that wrapped could not be erased, because the escape sequence clears one
        // line only.
        m_Err << "\r\033[K[" << bar << "] " << m_Position << "% " << m_Text.substr(0, 40)
              << std::flush;
        m_Drawn = true;
    }
    bool Visible() const { return m_Visible; }

private:
    std::recursive_mutex m_Mutex;
    std::ostream& m_Err;
    bool m_Terminal;
    bool m_Visible = false;
    bool m_Drawn = false;
    std::string m_Text;
    int m_Position = 0;
};

// The log channels' stream: unbuffered onto standard error, keeping the bar out of the way.
class CliHost::LogBuf : public std::streambuf {
public:
    LogBuf(std::ostream& err, Progress& progress) : m_Err(err), m_Progress(progress) {}

protected:
    // No put area is ever set, so single characters arrive here and share the locking of xsputn.
    // An eof argument carries no character and counts as success.
    int overflow(int c) override {
        if (c == traits_type::eof())
            return traits_type::not_eof(c);
        char ch = static_cast<char>(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        auto lock = m_Progress.Lock();
        if (m_AtLineStart)
            m_Progress.Clear();
        m_Err.write(s, n);
        // A line may come in pieces. For "Wrote x" followed by std::endl, the text leaves this
        // false and the bar stays away; the newline then sets it and the bar returns.
        m_AtLineStart = n > 0 && s[n - 1] == '\n';
        if (m_AtLineStart && m_Progress.Visible()) {
            m_Err.flush();
            m_Progress.Draw();
        }
        return n;
    }
    int sync() override {
        m_Err.flush();
        return 0;
    }

private:
    std::ostream& m_Err;
    Progress& m_Progress;
    bool m_AtLineStart = true;
};

namespace {
// Where the quiet texts go.
std::streambuf& NullBuf() {
    struct Null : std::streambuf {
        // Reporting success keeps a stream on this buffer from going bad.
        int overflow(int c) override { return traits_type::not_eof(c); }
        std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
    };
    static Null null;
    return null;
}
} // namespace

class CliHost::Messages : public IMessages {
public:
    Messages(std::ostream& log, std::ostream& notes, CliAnswers& answers)
        : m_Notes(&notes), m_Log(log), m_Answers(answers) {}
    void MessageBox(const std::string& text) override { m_Log << "message: " << text << std::endl; }
    bool AskYesNo(const std::string& text, Question kind) override {
        // A question of any other kind is answered no.
        bool yes = kind == Question::ReadTrackTree ? m_Answers.readTrackTree
                   : kind == Question::Track3do    ? m_Answers.track3do
                                                   : false;
        *m_Notes << "question: " << text.substr(0, text.find('\n')) << " -> "
                  << (yes ? "yes" : "no") << std::endl;
        return yes;
    }
    // Only remembered here; RunCommandLine reads it after the command to turn the exit status into
    // a failure.
    void OutOfMemory() override { m_OutOfMemory = true; }

    bool m_OutOfMemory = false;
    std::ostream* m_Notes;

private:
    std::ostream& m_Log;
    CliAnswers& m_Answers;
};

// Members are built in the order the header declares them, and that order matters: LogBuf needs
// the progress bar, m_Log needs LogBuf, and Messages needs both streams and the answers.
CliHost::CliHost(std::ostream& err)
    : m_Progress(std::make_unique<Progress>(err, ::isatty(STDERR_FILENO) != 0)),
      m_LogBuf(std::make_unique<LogBuf>(err, *m_Progress)),
      m_Log(std::make_unique<std::ostream>(m_LogBuf.get())),
      m_Quiet(std::make_unique<std::ostream>(&NullBuf())),
      m_Messages(std::make_unique<Messages>(*m_Log, *m_Quiet, m_Answers)) {
    BindLogs(*m_Quiet, *m_Log);
    HostServices services{};
    services.progressLog = m_Quiet.get();
    services.messages = m_Messages.get();
    services.progress = m_Progress.get();
    services.profile = &m_Profile;
    m_Scope = std::make_unique<ScopedHost>(services);
}

void CliHost::SetVerbose(bool verbose) {
    // Three holders keep their own pointer to the notes stream, so all three change together.
    std::ostream& notes = verbose ? *m_Log : *m_Quiet;
    Host().out = &notes;
    Host().progressLog = &notes;
    m_Messages->m_Notes = &notes;
}

bool CliHost::RanOutOfMemory() const {
    return m_Messages->m_OutOfMemory;
}

CliHost::~CliHost() {
    // The host scope and the log bindings refer to objects owned here, so both are undone before
    // the members are destroyed.
    m_Log->flush();
    m_Scope.reset();
    ResetLogs();
}
