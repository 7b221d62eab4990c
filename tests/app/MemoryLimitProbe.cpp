// The editor opening a file with little memory to spare: started by the memory-limit test as a
// program of its own, since the limit is its whole address space. It opens a small track and
// edits it, takes the limit (its present size plus the headroom given), opens the file, and
// checks what the user would see: the file opened, or one message saying it ran out; the
// small track still open with its edit; the editor still opening files.
//
//   stradel-memory-probe FILE SMALL.dat OTHER.dat HEADROOM_MIB
// Exit 0: opened. 3: ran out, handled as promised. 1: anything else (said on stderr).
#include "AddressSpace.h"
#include "MainWindow.h"
#include "OutOfMemory.h"
#include "PainterThreads.h"
#include "track/TrackDocument.h"
#include "track/TrackDocumentTypes.h"

#include "archive/Dat.h"
#include "documents/DatDocument.h"
#include "foundations/Host.h"
#include "foundations/RavolaFile.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <iostream>
#include <sys/resource.h>

namespace {

class Answers : public IMessages {
public:
    Answers() : m_Scope(HostServices{this}) {}
    void MessageBox(const std::string& text) override { messages.push_back(text); }
    bool AskYesNo(const std::string&, Question kind) override {
        return kind == Question::ReadTrackTree;
    }
    std::vector<std::string> messages;

private:
    ScopedHost m_Scope;
};

int Fail(const std::string& why) {
    std::cerr << "memory probe: " << why << std::endl;
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    // As the editor does at start.
    if (ReadyPainterThreads(*QThreadPool::globalInstance()).started == 0)
        return Fail("no thread for drawing");
    QApplication app(argc, argv);
    if (argc != 5)
        return Fail("usage: FILE SMALL.dat OTHER.dat HEADROOM_MIB");
    const QString file = argv[1], small = argv[2], other = argv[3];
    const std::uint64_t headroom = std::stoull(argv[4]) << 20;
    QTemporaryDir dir;
    QSettings settings(dir.filePath("s.ini"), QSettings::IniFormat);
    MainWindow window(settings);
    RegisterTrackDocumentTypes(window);
    Answers answers;
    window.show();

    if (!window.OpenDocumentFile(small))
        return Fail("the small track did not open");
    auto* kept = dynamic_cast<TrackDocument*>(window.ActiveDocument());
    CRavolaFile* edited = kept ? kept->Core().m_MainTrk : nullptr;
    if (!edited)
        return Fail("the small track has no main TRK");
    edited->m_Modified = 1;
    const std::int32_t length = edited->m_Length;

    struct rlimit limit {};
    ::getrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = AddressSpaceInUse() + headroom;
    if (::setrlimit(RLIMIT_AS, &limit) != 0)
        return Fail("cannot set the limit");
    // As the editor does when started under a limit.
    SmallThreadStacksUnderMemoryLimit();
    const bool opened = window.OpenDocumentFile(file);
    QTest::qWait(20);
    if (!opened) {
        if (answers.messages.size() != 1 ||
            answers.messages[0].find("out of memory") == std::string::npos) {
            std::string all;
            for (const std::string& m : answers.messages)
                all += "\n  " + m;
            return Fail("not opened, and not one message of running out:" + all);
        }
    }
    const auto documents = window.Documents();
    if (std::find(documents.begin(), documents.end(), kept) == documents.end() ||
        kept->Core().m_MainTrk != edited || !edited->m_Modified || edited->m_Length != length)
        return Fail("the small track changed");
    // The editor goes on: it opens the next file, or says once more that memory ran out.
    const std::size_t said = answers.messages.size();
    if (!window.OpenDocumentFile(other) &&
        (answers.messages.size() != said + 1 ||
         answers.messages.back().find("out of memory") == std::string::npos))
        return Fail("the editor could not open a small track afterwards");
    QTest::qWait(20);
    return opened ? 0 : 3;
}
