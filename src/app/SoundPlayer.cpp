/*
 * Plays a sound from memory through Qt Multimedia and holds the caller in a local event loop
 * meanwhile. The loop ends at the first of three events: the player reports the end or unusable
 * media, it reports an error, or the time limit runs out. Built without multimedia, it only writes
 * a line to the error log.
 */
#include "SoundPlayer.h"

#include "archive/Wav.h"
#include "foundations/Format.h"
#include "foundations/Log.h"

#ifdef STRADEL_HAVE_MULTIMEDIA
#include <QAudioDevice>
#include <QAudioOutput>
#include <QBuffer>
#include <QEventLoop>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#endif

#include <ostream>

void QtSoundPlayer::PlayWave(const std::vector<std::uint8_t>& wave, const std::string& name) {
#ifdef STRADEL_HAVE_MULTIMEDIA
    QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) {
        LogErr() << StrFormat("No audio device: cannot play %s", name.c_str()) << std::endl;
        return;
    }
    // The player reads from this copy through the buffer while the loop runs. Both are declared
    // before the player, so they are destroyed after it.
    QByteArray bytes(reinterpret_cast<const char*>(wave.data()), static_cast<qsizetype>(wave.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QAudioOutput output(device);
    QMediaPlayer player;
    player.setAudioOutput(&output);
    QEventLoop loop;
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop,
                     [&](QMediaPlayer::MediaStatus status) {
                         if (status == QMediaPlayer::EndOfMedia ||
                             status == QMediaPlayer::InvalidMedia)
                             loop.quit();
                     });
    bool failed = false;
    QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, [&] {
        failed = true;
        loop.quit();
    });
    std::optional<double> seconds = CWav::DurationSeconds(wave);
    // A sound of 1.5 seconds gives 1500 + 2000 = 3500 ms; one whose length cannot be read gets
    // 30000 ms. Without this limit, a player that never reports an end would block the editor.
    int limit = seconds ? static_cast<int>(*seconds * 1000) + kMarginMs : kUnknownLengthMs;
    QTimer::singleShot(limit, &loop, &QEventLoop::quit);
    // The data comes from the buffer; the URL only hints at the format.
    player.setSourceDevice(&buffer, QUrl("sound.wav"));
    player.play();
    // The editor waits for the sound, as it always did; input to its windows waits too.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (failed)
        LogErr() << StrFormat("Cannot play %s: %s", name.c_str(),
                              player.errorString().toStdString().c_str())
                 << std::endl;
    player.stop();
#else
    (void)wave;
    LogErr() << StrFormat("No audio device: cannot play %s", name.c_str()) << std::endl;
#endif
}
