#pragma once

#include <QImage>

#include <functional>
#include <string>
#include <vector>

struct CliContext;

// Options shared by the drawing commands.
// "WxH" into width and height; false for anything else or a size out of range.
bool ParseSize(const std::string& text, int& width, int& height);
// Applies every "KEY=VALUE"; logs the first one `set` refuses and returns false. A key not
// among `keys` is answered with the list of them.
bool ApplySettings(const std::vector<std::string>& sets, const std::vector<std::string>& keys,
                   const std::function<bool(const std::string&, const std::string&)>& set);
// "a, b, c": the keys a --set names, for its help.
std::string KeyList(const std::vector<std::string>& keys);
// Writes the picture; the command's exit status.
int WritePicture(const QImage& image, const std::string& path);
