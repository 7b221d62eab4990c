#pragma once

#include "Documents.h"

#include <string>

// Opens a track (.dat, .pck or .trk) for a command named `command`; false, with a line on the
// error log, when it is not a track or cannot be opened.
bool OpenTrackFor(const char* command, CliDocument& doc, const std::string& path, int& status);
