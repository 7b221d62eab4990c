/*
 * Parses sizes, applies settings and saves pictures for the drawing commands, reporting failure by
 * return value; ApplySettings and WritePicture also log the reason.
 */
#include "draw/DrawCommon.h"

#include "Commands.h"
#include "foundations/Log.h"
#include "render/ImageFile.h"

#include <cstdlib>

bool ParseSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size())
        return false;
    char* end = nullptr;
    long w = std::strtol(text.c_str(), &end, 10);
    // The width must end exactly at the x: 1024x768 passes, while 10 4x768 stops at the space and
    // is refused.
    if (end != text.c_str() + x)
        return false;
    long h = std::strtol(text.c_str() + x + 1, &end, 10);
    if (*end != '\0' || w < 1 || h < 1 || w > 16384 || h > 16384)
        return false;
    // Written only once both numbers are accepted, so a caller's defaults survive a refusal.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool ApplySettings(const std::vector<std::string>& sets,
                   const std::function<bool(const std::string&, const std::string&)>& set) {
    for (const std::string& s : sets) {
        // Split at the first equals sign, so A=B=C passes key A and value B=C. Settings applied
        // before a refused one stay applied.
        auto eq = s.find('=');
        if (eq == std::string::npos || !set(s.substr(0, eq), s.substr(eq + 1))) {
            LogErr() << "Unknown setting or value: " << s << std::endl;
            return false;
        }
    }
    return true;
}

int WritePicture(const QImage& image, const std::string& path) {
    std::string error;
    if (!SavePng(image, path, error)) {
        LogErr() << "Cannot write " << path << " : " << error << std::endl;
        return kExitFailed;
    }
    return kExitOk;
}
