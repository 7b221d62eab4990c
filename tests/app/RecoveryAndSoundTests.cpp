/*
 * Tests recovery copies and sound playback against a real MainWindow, with fake documents in place
 * of 3DO files. LeaveCopy plants a copy folder on disk as a stopped editor would; the window then
 * deletes it in a recovery pass, restores it through the registered provider, or drops it when the
 * answer is no. A message box blocks its caller, so AnswerNextBox must be queued before the call
 * that opens one. The sound tests time PlayWave on a two-second wave and read the window's output
 * log; which of them runs depends on the build and the audio device.
 */
#include "MainWindow.h"
#include "OutputPanel.h"
#include "SoundPlayer.h"
#include "TestDocuments.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>

#ifdef STRADEL_TEST_MULTIMEDIA
#include <QAudioDevice>
#include <QMediaDevices>
#endif

namespace fs = std::filesystem;

namespace {

// A document that keeps a copy through the store as a lone 3DO would, without a 3DO.
class CopyingDocument : public FakeDocument {
public:
    using FakeDocument::FakeDocument;
    // Counts the call and reports success without touching the store, so the copy folders these
    // tests look for on disk are the ones LeaveCopy made.
    bool WriteRecoveryCopy(RecoveryStore&) override {
        ++copies;
        return true;
    }
    int copies = 0;
};

class RestoringProvider : public FakeProvider {
public:
    RestoringProvider() : FakeProvider(DocumentType::Object3do) {}
    // Hands back a document under the copy's original path, not its folder, and marks it modified:
    // that is what makes the later close ask about saving. The folder is noted so that the test
    // can compare it with the one it planted.
    std::unique_ptr<EditorDocument> Restore(const RecoveryCopy& copy) override {
        restoredFrom = copy.folder;
        auto doc = std::make_unique<CopyingDocument>(copy.originalPath);
        doc->modified = true;
        return doc;
    }
    std::string restoredFrom;
};

// Queues the answer for a box that is not open yet. The zero timer fires once an event loop runs,
// here the box's own, and clicks there. The lambda copies the pointer, so the QString must outlive
// the box. QVERIFY inside it leaves only the lambda, but still marks the test failed.
void AnswerNextBox(QMessageBox::StandardButton button, QString* text) {
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        *text = box->text();
        box->button(button)->click();
    });
}

// A copy left by an editor that stopped (pid 0 is no running process).
std::string LeaveCopy(const RecoveryStore& store, const std::string& original) {
    std::string folder = store.CopyFolderFor(original);
    fs::create_directories(folder);
    std::ofstream(folder + "/m0") << "bytes";
    std::ofstream(folder + "/manifest")
        << "stradel-recovery 1\nkind 3do\npid 0\npath " << original << "\nfile m0 a.3do\n";
    return folder;
}

std::vector<std::uint8_t> TwoSecondWave() {
    std::vector<std::uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                                   'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                                   0x40, 0x1f, 0, 0, 0x40, 0x1f, 0, 0, 1, 0, 8, 0,
                                   'd', 'a', 't', 'a', 0x80, 0x3e, 0, 0};
    // Appends the samples behind the header: 16000 bytes of 0x80, the middle of the unsigned 8-bit
    // range, hence silence.
    b.resize(b.size() + 16000, 0x80);
    return b;
}

} // namespace

class RecoveryAndSoundTests : public QObject {
    Q_OBJECT
    QTemporaryDir m_Dir;
    std::unique_ptr<QSettings> m_Settings;

private slots:
    // Must come before init, which deletes the recovery folder: test mode moves the standard paths
    // away from the user's real data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() {
        m_Settings = std::make_unique<QSettings>(m_Dir.filePath("settings.ini"), QSettings::IniFormat);
        fs::remove_all(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString() + "/recovery");
    }

    // Copies are kept in the user's data folder, every two minutes, for modified documents only.
    void copiesOfModifiedDocumentsEveryTwoMinutes() {
        MainWindow w(*m_Settings);
        QVERIFY(w.RecoveryTimer()->isActive());
        QCOMPARE(w.RecoveryTimer()->interval(), 120000);
        QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QVERIFY(QString::fromStdString(w.Recovery().Folder()).startsWith(data));

        struct Provider : FakeProvider {
            Provider() : FakeProvider(DocumentType::Object3do) {}
            std::unique_ptr<EditorDocument> Open(const std::string& path) override {
                auto doc = std::make_unique<CopyingDocument>(path);
                last = doc.get();
                return doc;
            }
            CopyingDocument* last = nullptr;
        };
        auto provider = std::make_unique<Provider>();
        // The move below empties the local pointer, so the raw one is taken first; it is used only
        // while w lives.
        Provider* p = provider.get();
        w.RegisterDocumentType(DocumentType::Object3do, std::move(provider));
        QVERIFY(w.OpenDocumentFile(TouchFile(m_Dir, "b.3do")));
        CopyingDocument* doc = p->last;
        std::string stale = LeaveCopy(w.Recovery(), doc->Path());

        w.WriteRecoveryCopies(); // unmodified: its copy goes
        QCOMPARE(doc->copies, 0);
        QVERIFY(!fs::exists(stale));
        doc->modified = true;
        // Emits the timer's signal by name instead of waiting 120 seconds. The call is direct, so
        // the count can be checked on the next line.
        QMetaObject::invokeMethod(w.RecoveryTimer(), "timeout", Qt::DirectConnection);
        QCOMPARE(doc->copies, 1);
    }

    // A copy a crash left is offered at start; restoring opens it under the original path,
    // modified; a clean close removes the copy.
    void leftOverCopiesAreOfferedAndRemovedOnCleanClose() {
        std::string original = m_Dir.filePath("a.3do").toStdString();
        {
            MainWindow w(*m_Settings);
            auto provider = std::make_unique<RestoringProvider>();
            RestoringProvider* p = provider.get();
            w.RegisterDocumentType(DocumentType::Object3do, std::move(provider));
            std::string folder = LeaveCopy(w.Recovery(), original);
            QString text;
            AnswerNextBox(QMessageBox::Yes, &text);
            QCOMPARE(w.OfferRecovery(), 1);
            QVERIFY2(text.contains("Restore the unsaved changes of"), qPrintable(text));
            QVERIFY(text.contains(QString::fromStdString(original)));
            QCOMPARE(p->restoredFrom, folder);
            QVERIFY(w.ActiveDocument());
            QCOMPARE(w.ActiveDocument()->Path(), original);
            QVERIFY(w.ActiveDocument()->IsModified());
            QVERIFY(fs::exists(folder)); // kept until the document closes cleanly
            QVERIFY(w.Recovery().FindLeftOver().empty()); // now this editor's own

            AnswerNextBox(QMessageBox::No, &text); // "Save changes to a.3do?"
            // The restored document is modified, so close() opens the save prompt; No still counts
            // as a clean close, and the copy goes.
            w.close();
            QVERIFY(!fs::exists(folder));
        }
        {
            // Answering no discards the copy.
            MainWindow w(*m_Settings);
            w.RegisterDocumentType(DocumentType::Object3do, std::make_unique<RestoringProvider>());
            std::string folder = LeaveCopy(w.Recovery(), original);
            QString text;
            AnswerNextBox(QMessageBox::No, &text);
            QCOMPARE(w.OfferRecovery(), 0);
            QVERIFY(!fs::exists(folder));
        }
    }

    // On an audio device (the null sink of tests/app/sound_on_null_sink.sh) a PCM WAV plays
    // to its end: the player returns after the sound's length, and says nothing went wrong.
    void soundPlaysForItsLength() {
#ifdef STRADEL_TEST_MULTIMEDIA
        if (QMediaDevices::defaultAudioOutput().isNull())
            QSKIP("no audio device (tests/app/sound_on_null_sink.sh provides one)");
        MainWindow w(*m_Settings);
        QtSoundPlayer player;
        QElapsedTimer clock;
        clock.start();
        player.PlayWave(TwoSecondWave(), "horn.wav");
        const qint64 elapsed = clock.elapsed();
        qInfo("played for %lld ms", static_cast<long long>(elapsed));
        const QString log = QString::fromStdString(w.Output()->LogText());
        QVERIFY2(!log.contains("Cannot play") && !log.contains("No audio device"),
                 qPrintable(log));
        // The wave lasts 2000 ms. Up to 200 ms less is accepted, so 1799 fails and 1800 passes;
        // the upper bound adds the player's own margin.
        QVERIFY2(elapsed >= 1800 && elapsed < 2000 + QtSoundPlayer::kMarginMs,
                 qPrintable(QString("played for %1 ms").arg(elapsed)));
#else
        QSKIP("built without Qt Multimedia");
#endif
    }

    // Without an audio device the sound is not played and the editor does not wait.
    void soundWithoutAudioDeviceReturnsAtOnce() {
#ifdef STRADEL_TEST_MULTIMEDIA
        // A build without multimedia has no device to ask about, so there the test is not skipped
        // and expects the same log message.
        if (!QMediaDevices::defaultAudioOutput().isNull())
            QSKIP("this machine has an audio device");
#endif
        MainWindow w(*m_Settings);
        QtSoundPlayer player;
        QElapsedTimer clock;
        clock.start();
        player.PlayWave(TwoSecondWave(), "horn.wav");
        // Half the wave's length: a player that waited out the 2000 ms would fail here.
        QVERIFY(clock.elapsed() < 1000);
        QVERIFY(QString::fromStdString(w.Output()->LogText())
                    .contains("No audio device: cannot play horn.wav"));
    }
};

QTEST_MAIN(RecoveryAndSoundTests)
#include "RecoveryAndSoundTests.moc"
