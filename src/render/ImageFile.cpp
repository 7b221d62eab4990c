/*
 * Encodes images to PNG in memory before the target file is opened, and sets up the Qt application
 * object that font use depends on.
 */
#include "render/ImageFile.h"

#include "foundations/AtomicFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QGuiApplication>

#include <cstdlib>

bool SavePng(const QImage& image, const std::string& path, std::string& error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        error = "cannot encode the image";
        return false;
    }
    AtomicFileWriter file(path);
    if (!file.IsOpen()) {
        error = file.ErrorText();
        return false;
    }
    file.Stream().write(bytes.constData(), bytes.size());
    if (!file.Commit()) {
        error = file.ErrorText();
        return false;
    }
    return true;
}

void EnsureGuiApplication() {
    if (QGuiApplication::instance())
        return;
    // The zero keeps a platform already chosen in the environment, and the constructor below reads
    // the result.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt keeps references to these, so they are static.
    static int argc = 1;
    static char name[] = "stradel";
    static char* argv[] = {name, nullptr};
    // Lives until the process ends: Qt tears down its own statics after ours.
    new QGuiApplication(argc, argv);
}
