// Files that cannot be read, that were read with losses, or that changed on disk after they
// were opened: nothing is opened that was not read, nothing is written over what was not read
// without asking, and nothing is saved from a file that is no longer the one opened.
#include "ailines/Lp.h"
#include "ailines/LpSet.h"
#include "archive/Dat.h"
#include "archive/Ini.h"
#include "documents/DatDocument.h"
#include "documents/Document3do.h"
#include "foundations/AtomicFile.h"
#include "foundations/MemoryTreePanel.h"
#include "model3do/C3do.h"
#include "support/Fixtures.h"
#include "support/ImageBuilders.h"
#include "support/Model3doBuilder.h"
#include "support/TrackBuilders.h"
#include "track/Trk.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Watches a named pipe while a test runs: if anything opens it for reading, a writer opens the
// other end and closes it at once, so that a blocked open returns and the test can fail
// instead of hanging.
class PipeWatch {
public:
    explicit PipeWatch(std::string path) : m_Path(std::move(path)) {
        ::mkfifo(m_Path.c_str(), 0644);
        m_Thread = std::thread([this] {
            while (!m_Stop) {
                int fd = ::open(m_Path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (fd >= 0) {
                    m_Opened = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~PipeWatch() {
        m_Stop = true;
        m_Thread.join();
    }
    bool OpenedForReading() const { return m_Opened; }

private:
    std::string m_Path;
    std::atomic<bool> m_Stop{false}, m_Opened{false};
    std::thread m_Thread;
};

std::vector<std::uint8_t> Small3do() {
    PrimBuilder prim(0);
    prim.SetRoot(prim.Add(4, Ints({0})));
    return Make3do(0, {{"SZYX", XyzsData({{0, 0, 0, 0}, {1, 2, 3, 0}, {4, 5, 6, 0}})},
                       {"MIRP", prim.Data()}});
}

// Rewrites the file in place: the same inode, other bytes.
void RewriteInPlace(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

// A file that cannot be read is not opened, whatever the reason, and the message gives the
// system's reason; a pipe is refused without being opened (an open would block).
TEST(FilesOnDisk, AThreeDoFileThatCannotBeReadIsNotOpened) {
    TempDir dir;
    fs::create_directory(dir / "folder.3do");
    fs::create_symlink("loop.3do", dir / "loop.3do");
    struct Case {
        std::string name, reason;
    } cases[] = {
        {"missing.3do", std::strerror(ENOENT)},
        {"folder.3do", std::strerror(EISDIR)},
        {"loop.3do", std::strerror(ELOOP)},
        {"pipe.3do", "it is a named pipe, not a file"},
    };
    PipeWatch pipe(dir / "pipe.3do");
    for (const Case& c : cases) {
        RecordingHost host;
        MemoryTreePanel panel;
        const std::size_t items = panel.ItemCount();
        {
            CMy3DOEditorDoc doc(panel);
            EXPECT_EQ(doc.OnOpenDocument(dir / c.name), 0) << c.name;
            EXPECT_EQ(doc.m_3do, nullptr) << c.name;
        }
        EXPECT_EQ(host.messages,
                  std::vector<std::string>{"Cannot open " + (dir / c.name) + " : " + c.reason});
        EXPECT_EQ(panel.ItemCount(), items) << c.name;
    }
    EXPECT_FALSE(pipe.OpenedForReading());
}

// Every reader of a file beside a track or a model refuses a pipe without opening it: the
// lone AI line, the track's lines and INI files, the archive, a 3DO's alias file.
TEST(FilesOnDisk, NoReaderOpensAPipe) {
    TempDir dir;
    std::vector<std::unique_ptr<PipeWatch>> pipes;
    for (const char* name : {"pipe.lp", "race.lp", "track.ini", "record.ini", "pipe.dat",
                             "model.nam"})
        pipes.push_back(std::make_unique<PipeWatch>(dir / name));
    WriteFile(dir / "track.dat", MakeArchive({{"a.pcx", {1, 2, 3}}}));
    WriteFile(dir / "model.3do", Small3do());
    RecordingHost host;
    CLpSet lone;
    lone.Open(dir / "pipe.lp");
    EXPECT_FALSE(lone.m_Race->m_Loaded);
    MemoryTreePanel panel;
    CDatDocument pipeDoc(panel);
    EXPECT_FALSE(pipeDoc.Open(dir / "pipe.dat"));
    CDatDocument track(panel);
    EXPECT_TRUE(track.Open(dir / "track.dat"));
    CMy3DOEditorDoc model(panel);
    EXPECT_EQ(model.OnOpenDocument(dir / "model.3do"), 1);
    for (const auto& pipe : pipes)
        EXPECT_FALSE(pipe->OpenedForReading());
    // The track's line that is there but cannot be read is said, in the system's words.
    EXPECT_NE(host.log.str().find("Cannot read " + (dir / "race.lp") +
                                  " : it is a named pipe, not a file"),
              std::string::npos)
        << host.log.str();
}

// An AI line of the track that is there but cannot be read says why; missing ones are quiet.
TEST(FilesOnDisk, ATrackLineThatCannotBeReadIsSaid) {
    TempDir dir;
    fs::create_directory(dir / "race.lp");
    fs::create_symlink("pit.lp", dir / "pit.lp");
    RecordingHost host;
    CLpSet lines;
    lines.LoadTrackLines(dir.path().string());
    const std::string log = host.log.str();
    EXPECT_NE(log.find("Cannot read " + (dir / "race.lp") + " : " + std::strerror(EISDIR)),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Cannot read " + (dir / "pit.lp") + " : " + std::strerror(ELOOP)),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("minrace"), std::string::npos) << log;
}

// A file cut short reads with losses: the document says so, and a save over that file asks
// first and says what it drops; no keeps the file, yes writes; Save As elsewhere just saves.
TEST(FilesOnDisk, SavingOverAFileReadWithLossesAsksFirst) {
    TempDir dir;
    std::vector<std::uint8_t> whole = Small3do();
    std::vector<std::uint8_t> cut(whole.begin(), whole.end() - 20);
    WriteFile(dir / "whole.3do", whole);
    WriteFile(dir / "cut.3do", cut);
    RecordingHost host;
    MemoryTreePanel panel;

    CMy3DOEditorDoc intact(panel);
    ASSERT_EQ(intact.OnOpenDocument(dir / "whole.3do"), 1);
    EXPECT_FALSE(intact.m_ReadLosses);
    intact.OnSaveDocument(dir / "whole.3do");
    EXPECT_TRUE(host.questions.empty());

    CMy3DOEditorDoc doc(panel);
    ASSERT_EQ(doc.OnOpenDocument(dir / "cut.3do"), 1);
    ASSERT_TRUE(doc.m_ReadLosses);
    EXPECT_EQ(doc.m_ReadLosses->fileBytes, cut.size());
    EXPECT_NE(host.log.str().find(dir / "cut.3do" + " was read with losses"), std::string::npos);

    doc.OnSaveDocument(dir / "cut.3do");
    ASSERT_EQ(host.questions.size(), 1u);
    EXPECT_NE(host.questions[0].find(dir / "cut.3do" + " was read with losses"),
              std::string::npos);
    EXPECT_NE(host.questions[0].find("of its " + std::to_string(cut.size()) + " bytes"),
              std::string::npos)
        << host.questions[0];
    EXPECT_EQ(ReadFileBytes(dir / "cut.3do"), cut);

    doc.OnSaveDocument(dir / "elsewhere.3do");
    EXPECT_EQ(host.questions.size(), 1u);
    EXPECT_TRUE(fs::exists(dir / "elsewhere.3do"));

    host.saveWithLosses = true;
    doc.OnSaveDocument(dir / "cut.3do");
    EXPECT_EQ(host.questions.size(), 2u);
    EXPECT_EQ(ReadFileBytes(dir / "cut.3do"), ReadFileBytes(dir / "elsewhere.3do"));
    // The file now holds what the model has: no more question.
    EXPECT_FALSE(doc.m_ReadLosses);
}

// A lone 3DO file changed by another program since it was opened or last saved: a save over
// it asks first (No keeps what the other program wrote); our own save does not count as a
// change, a file removed since has nothing to lose, and Save As elsewhere does not ask.
TEST(FilesOnDisk, SavingOverAThreeDoFileChangedOnDiskAsksFirst) {
    EXPECT_FALSE(DefaultsToYes(Question::OverwriteChanged));
    enum class Change { None, InPlace, Replaced, Touched, Removed };
    for (Change change :
         {Change::None, Change::InPlace, Change::Replaced, Change::Touched, Change::Removed}) {
        for (bool overwrite : {false, true}) {
            SCOPED_TRACE(static_cast<int>(change) * 2 + overwrite);
            TempDir dir;
            const std::string path = dir / "m.3do";
            const std::vector<std::uint8_t> ours = Small3do();
            WriteFile(path, ours);
            RecordingHost host;
            host.overwriteChanged = overwrite;
            MemoryTreePanel panel;
            CMy3DOEditorDoc doc(panel);
            ASSERT_EQ(doc.OnOpenDocument(path), 1);
            const std::vector<std::uint8_t> theirs = {1, 2, 3, 4, 5, 6, 7};
            auto changeIt = [&] {
                switch (change) {
                case Change::None: break;
                case Change::InPlace: RewriteInPlace(path, theirs); break;
                case Change::Replaced:
                    WriteFile(dir / "new.3do", theirs);
                    fs::rename(dir / "new.3do", path);
                    break;
                case Change::Touched:
                    fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
                    break;
                case Change::Removed: fs::remove(path); break;
                }
            };
            const bool asks = change != Change::None && change != Change::Removed;
            // Twice: after a save, "since" is since that save.
            for (int round = 0; round < 2; ++round) {
                host.questions.clear();
                changeIt();
                const auto before = fs::exists(path) ? ReadFileBytes(path) : ours;
                doc.OnSaveDocument(path);
                if (!asks) {
                    EXPECT_TRUE(host.questions.empty());
                    EXPECT_EQ(ReadFileBytes(path), ours);
                    continue;
                }
                ASSERT_EQ(host.questions.size(), 1u);
                EXPECT_NE(host.questions[0].find(
                              path + " has changed on disk since it was opened or last saved"),
                          std::string::npos)
                    << host.questions[0];
                EXPECT_NE(host.questions[0].find("Save As"), std::string::npos);
                EXPECT_EQ(ReadFileBytes(path), overwrite ? ours : before);
                if (!overwrite)
                    break;
            }
            // Our own save is not a change; elsewhere is never asked about.
            host.questions.clear();
            if (overwrite || !asks) {
                doc.OnSaveDocument(path);
                EXPECT_TRUE(host.questions.empty());
            }
            doc.OnSaveDocument(dir / "elsewhere.3do");
            EXPECT_TRUE(host.questions.empty());
            EXPECT_EQ(ReadFileBytes(dir / "elsewhere.3do"), ours);
        }
    }
}

// An archive rewritten in place or replaced after it was opened is not saved under its name,
// and the edits stay. Rewritten (or touched), its offsets no longer describe it: no member is
// read from it. Replaced, the file opened is still held: a member read gets its bytes as they
// were. The message says which.
TEST(FilesOnDisk, AnArchiveThatChangedOnDiskIsNotSavedAndReadOnlyWhileHeldAsOpened) {
    enum class Change { None, InPlace, Replaced, Touched };
    for (Change change : {Change::None, Change::InPlace, Change::Replaced, Change::Touched}) {
        SCOPED_TRACE(static_cast<int>(change));
        TempDir dir;
        const std::string path = dir / "track.dat";
        WriteFile(path, MakeArchive({{"a.mip", OnePixelMip(3)}, {"b.mip", OnePixelMip(4)},
                                     {"c.pcx", {1, 2, 3}}}));
        RecordingHost host;
        MemoryTreePanel panel;
        CDatDocument doc(panel);
        ASSERT_TRUE(doc.Open(path));
        CRavolaFile* a = doc.m_Dat->FindMember("a.mip");
        a->Load(0);
        ASSERT_TRUE(a->m_Loaded);
        CRavolaFile* c = doc.m_Dat->FindMember("c.pcx");
        c->m_Modified = 1;
        const auto other = MakeArchive({{"a.mip", OnePixelMip(9)}, {"b.mip", OnePixelMip(9)},
                                        {"c.pcx", {9, 9, 9, 9, 9, 9}}, {"d.pcx", {9}}});
        switch (change) {
        case Change::None: break;
        case Change::InPlace: RewriteInPlace(path, other); break;
        case Change::Replaced:
            WriteFile(dir / "new.dat", MakeArchive({{"a.mip", OnePixelMip(9)},
                                                     {"b.mip", OnePixelMip(9)},
                                                     {"c.pcx", {9, 9, 9}}}));
            fs::rename(dir / "new.dat", path);
            break;
        case Change::Touched:
            fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
            break;
        }
        const auto onDisk = ReadFileBytes(path);
        host.messages.clear();
        const bool saved = doc.SaveInPlace();
        CRavolaFile* b = doc.m_Dat->FindMember("b.mip");
        b->Load(0);
        if (change == Change::None) {
            EXPECT_TRUE(saved) << ::testing::PrintToString(host.messages);
            EXPECT_TRUE(fs::exists(dir / "track.tmp"));
            EXPECT_TRUE(b->m_Loaded);
            continue;
        }
        const std::string said = "track.dat has changed on disk since it was opened";
        const std::string cause = change == Change::Replaced
                                      ? "the file opened is no longer under that name"
                                      : "the file itself was rewritten";
        EXPECT_FALSE(saved);
        EXPECT_FALSE(fs::exists(dir / "track.tmp"));
        EXPECT_EQ(ReadFileBytes(path), onDisk);
        EXPECT_EQ(c->m_Modified, 1);
        // Said once in a message box; what is refused after it goes to the log.
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_NE(host.messages[0].find(said), std::string::npos) << host.messages[0];
        EXPECT_NE(host.messages[0].find(cause), std::string::npos) << host.messages[0];
        if (change == Change::Replaced) {
            ASSERT_TRUE(b->m_Loaded);
            EXPECT_EQ(b->MemberReader().ReadBytes(1 << 20), OnePixelMip(4));
        } else {
            EXPECT_FALSE(b->m_Loaded);
            EXPECT_NE(host.log.str().find(said), std::string::npos);
        }
        // The Temp folder belongs to the file under the name: the old track is not put there.
        EXPECT_FALSE(doc.OnUnpackAll());
        EXPECT_FALSE(fs::exists(dir / "Temp/track.pck"));
        EXPECT_NE(host.log.str().find(cause), std::string::npos);
    }
}

// Once the archive changed on disk, Save As elsewhere writes the track as it was opened plus
// the edits whenever the file opened is still there to copy from: replaced under its name (or
// removed), its held descriptor still reads it. Rewritten in place, the members not edited
// are gone: refused, saying so, and nothing written. Over the name the file opened had, or
// its .tmp, it is refused too: another file is there now.
TEST(FilesOnDisk, SaveAsElsewhereSavesTheTrackAsOpenedWhileTheFileOpenedIsStillHeld) {
    enum class Change { None, Replaced, Removed, InPlace, Touched };
    for (Change change :
         {Change::None, Change::Replaced, Change::Removed, Change::InPlace, Change::Touched}) {
        SCOPED_TRACE(static_cast<int>(change));
        TempDir dir;
        const std::string path = dir / "x.dat";
        TrkLayout trk;
        TrkSectionLayout section;
        section.length = 19685;
        trk.sections = {section, section};
        const std::vector<Member> members = {{"x.trk", MakeTrk(trk)},
                                             {"x.cam", MakeTvCam({})},
                                             {"b.mip", OnePixelMip(4)},
                                             {"c.pcx", {1, 2, 3, 4, 5}}};
        WriteFile(path, MakeArchive(members));
        RecordingHost host;
        MemoryTreePanel panel;
        CDatDocument doc(panel);
        ASSERT_TRUE(doc.Open(path));
        ASSERT_NE(doc.MainTrk(), nullptr);
        doc.MainTrk()->m_Sections[1].m_Length = 777;
        doc.MainTrk()->m_Modified = 1;
        std::ostringstream edited;
        ASSERT_TRUE(doc.MainTrk()->WriteToStream(edited));

        const auto other = MakeArchive({{"x.trk", MakeTrk(trk)}, {"b.mip", OnePixelMip(9)},
                                        {"c.pcx", {9, 9, 9, 9, 9, 9, 9}}, {"d.pcx", {9}}});
        switch (change) {
        case Change::None: break;
        case Change::Replaced:
            WriteFile(dir / "new.dat", other);
            fs::rename(dir / "new.dat", path);
            break;
        case Change::Removed: fs::remove(path); break;
        case Change::InPlace: RewriteInPlace(path, other); break;
        case Change::Touched:
            fs::last_write_time(path, fs::last_write_time(path) + std::chrono::seconds(5));
            break;
        }
        host.messages.clear();
        const std::string copy = dir / "copy.dat";
        const bool saved = doc.SaveAs(copy);
        if (change == Change::InPlace || change == Change::Touched) {
            EXPECT_FALSE(saved);
            EXPECT_FALSE(fs::exists(copy));
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_NE(host.messages[0].find("the file itself was rewritten"), std::string::npos)
                << host.messages[0];
            EXPECT_EQ(doc.MainTrk()->m_Modified, 1);
            // The way out the message offers: an edited file saved on its own.
            EXPECT_NE(host.messages[0].find("\"Save Selected File As...\""), std::string::npos);
            const std::string alone = dir / "alone.trk";
            ASSERT_TRUE(doc.MainTrk()->SaveAs(&alone));
            const auto bytes = ReadFileBytes(alone);
            EXPECT_EQ(std::string(bytes.begin(), bytes.end()), edited.str());
            continue;
        }
        ASSERT_TRUE(saved) << ::testing::PrintToString(host.messages);
        CDat written(+[](const std::string&) { return std::make_unique<CRavolaFile>(0); });
        ASSERT_TRUE(written.Open(copy));
        ASSERT_EQ(written.GetCount(), static_cast<int>(members.size()));
        for (const Member& m : members) {
            CRavolaFile* f = written.FindMember(m.name);
            ASSERT_NE(f, nullptr) << m.name;
            const auto bytes = written.MemberData(*f).ReadBytes(1 << 20);
            if (m.name == "x.trk")
                EXPECT_EQ(std::string(bytes.begin(), bytes.end()), edited.str());
            else
                EXPECT_EQ(bytes, m.data) << m.name;
        }
        if (change == Change::None)
            continue;
        // Not over the name, nor its .tmp: someone else's file may be there.
        const auto onDisk = fs::exists(path) ? ReadFileBytes(path) : std::vector<std::uint8_t>{};
        host.messages.clear();
        EXPECT_FALSE(doc.SaveAs(path));
        EXPECT_FALSE(doc.SaveAs(dir / "x.tmp"));
        EXPECT_FALSE(fs::exists(dir / "x.tmp"));
        EXPECT_EQ(fs::exists(path) ? ReadFileBytes(path) : std::vector<std::uint8_t>{}, onDisk);
        ASSERT_EQ(host.messages.size(), 2u);
        EXPECT_NE(host.messages[0].find("the file opened is no longer under that name"),
                  std::string::npos)
            << host.messages[0];
        EXPECT_NE(host.messages[0].find("Save As saves the track under another name"),
                  std::string::npos);
    }
}

// A save refused because the archive changed on disk asks to reload or keep: no keeps the
// edits and writes nothing; yes (the editor then opens the file again) writes nothing either.
TEST(FilesOnDisk, ASaveOfAChangedArchiveOffersToReloadItOrKeepTheEdits) {
    for (bool reload : {false, true}) {
        TempDir dir;
        const std::string path = dir / "track.dat";
        WriteFile(path, MakeArchive({{"a.mip", OnePixelMip(3)}, {"c.pcx", {1, 2, 3}}}));
        RecordingHost host;
        host.reloadChanged = reload;
        MemoryTreePanel panel;
        CDatDocument doc(panel);
        ASSERT_TRUE(doc.Open(path));
        EXPECT_EQ(doc.AskReloadOrKeep(), CDatDocument::ChangedOnDiskChoice::Unchanged);
        EXPECT_TRUE(host.questions.empty());
        doc.m_Dat->FindMember("c.pcx")->m_Modified = 1;
        RewriteInPlace(path, MakeArchive({{"a.mip", OnePixelMip(9)}, {"c.pcx", {9, 9, 9, 9}},
                                          {"d.pcx", {9}}}));

        const auto choice = doc.AskReloadOrKeep();
        ASSERT_EQ(host.questions.size(), 1u);
        EXPECT_NE(host.questions[0].find("track.dat has changed on disk since it was opened"),
                  std::string::npos);
        EXPECT_FALSE(DefaultsToYes(Question::ReloadChanged));
        if (!reload) {
            EXPECT_EQ(choice, CDatDocument::ChangedOnDiskChoice::Keep);
            // The refusal that follows says nothing more in a message box.
            EXPECT_FALSE(doc.SaveInPlace());
            EXPECT_TRUE(host.messages.empty()) << host.messages[0];
            EXPECT_FALSE(fs::exists(dir / "track.tmp"));
            EXPECT_EQ(doc.m_Dat->FindMember("c.pcx")->m_Modified, 1);
            continue;
        }
        EXPECT_EQ(choice, CDatDocument::ChangedOnDiskChoice::Reload);
        EXPECT_FALSE(fs::exists(dir / "track.tmp"));
        // Opened again, the file is read as it is now, with nothing to refuse.
        MemoryTreePanel again;
        CDatDocument reloaded(again);
        ASSERT_TRUE(reloaded.Open(path));
        ASSERT_NE(reloaded.m_Dat->FindMember("d.pcx"), nullptr);
        EXPECT_EQ(reloaded.AskReloadOrKeep(), CDatDocument::ChangedOnDiskChoice::Unchanged);
    }
}

// A kill leaves a writer's hidden temporary file beside its target. It is named after the
// target and the program, and the next write of that target removes the ones whose writers
// are gone; a running writer's, other targets' and files of other names stay.
TEST(FilesOnDisk, TheNextWriteRemovesTemporariesThatKilledWritersLeft) {
    TempDir dir;
    pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string prefix = TemporaryPrefixFor("x.dat");
    EXPECT_EQ(prefix, ".x.dat.stradel-save-");
    const std::string stale = prefix + std::to_string(gone) + "-a1B2c3";
    const std::string running = prefix + std::to_string(::getppid()) + "-a1B2c3";
    const std::string otherTarget = TemporaryPrefixFor("y.dat") + std::to_string(gone) + "-a1B2c3";
    const std::string otherName = ".x.dat.a1B2c3";
    for (const std::string& name : {stale, running, otherTarget, otherName})
        WriteFile(dir / name, std::string("left"));

    {
        AtomicFileWriter failed(dir / "x.dat");
        ASSERT_TRUE(failed.IsOpen());
        // Its own temporary name says what it is.
        bool named = false;
        for (const auto& e : fs::directory_iterator(dir.path()))
            named = named || (e.path().filename().string().rfind(
                                  prefix + std::to_string(::getpid()) + "-", 0) == 0);
        EXPECT_TRUE(named);
    }
    EXPECT_TRUE(fs::exists(dir / stale)); // only a write that succeeds cleans up

    AtomicFileWriter out(dir / "x.dat");
    out.Stream() << "new";
    ASSERT_TRUE(out.Commit());
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path()))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    std::vector<std::string> expected{running, otherName, otherTarget, "x.dat"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
}
