#pragma once

#include "images/Palette.h"

#include <array>
#include <string>

// "Import Palette": fills the palette's entries from a file of red, green, blue byte triples
// (as many as the file holds, at most 256); entries past the file's end keep their values.
// False, with the message "Cannot Open Palette %s ", when the file cannot be opened.
bool ImportPalette(const std::string& path, std::array<Rgb, 256>& palette);
