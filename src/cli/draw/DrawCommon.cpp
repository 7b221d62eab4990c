/*
 * Helpers shared by the drawing commands: they read a size and KEY=VALUE settings from the command
 * line, list the keys for help texts, and save a finished picture. Bad input is reported by a
 * false result or an exit code, not by an exception.
 */
#include "draw/DrawCommon.h"

#include "Commands.h"
#include "foundations/Log.h"
#include "render/ImageFile.h"

#include <algorithm>
#include <cstdlib>

// Each number must fill its half: for "64x32" the first strtol has to stop right at the 'x' and
// the second at the end. An overflowing number comes back as a huge value and fails the limit.
// Width and height are set only on success.
bool ParseSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos || x == 0 || x + 1 >= text.size())
        return false;
    char* end = nullptr;
    long w = std::strtol(text.c_str(), &end, 10);
    if (end != text.c_str() + x)
        return false;
    long h = std::strtol(text.c_str() + x + 1, &end, 10);
    if (*end != '\0' || w < 1 || h < 1 || w > 16384 || h > 16384)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool ApplySettings(const std::vector<std::string>& sets, const std::vector<std::string>& keys,
                   const std::function<bool(const std::string&, const std::string&)>& set) {
    for (const std::string& s : sets) {
        auto eq = s.find('=');
        // Without a '=' this takes the whole text as the key, so a known key given alone reaches
        // the value error below.
        std::string key = s.substr(0, eq);
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            LogErr() << "Unknown setting " << key << "; the settings are:";
            for (std::size_t i = 0; i < keys.size(); ++i)
                LogErr() << (i ? ", " : " ") << keys[i];
            LogErr() << std::endl;
            return false;
        }
        // The test for a missing '=' must come first, as npos + 1 wraps to 0 and would pass the
        // whole text as the value. Settings before a bad one stay applied.
        if (eq == std::string::npos || !set(key, s.substr(eq + 1))) {
            LogErr() << "Bad value for the setting " << key << ": " << s << std::endl;
            return false;
        }
    }
    return true;
}

std::string KeyList(const std::vector<std::string>& keys) {
    std::string list;
    for (const std::string& k : keys)
        list += (list.empty() ? "" : ", ") + k;
    return list;
}

int WritePicture(const QImage& image, const std::string& path) {
    std::string error;
    if (!SavePng(image, path, error)) {
        LogErr() << "Cannot write " << path << " : " << error << std::endl;
        return kExitFailed;
    }
    return kExitOk;
}
