#pragma once

#include "ExportScene.h"

#include <cstdint>
#include <string>
#include <vector>

namespace bridge {

// A decoded texture as the bytes of a PNG file; false with the library's reason.
bool TextureToPng(const Texture& texture, std::vector<std::uint8_t>& png, std::string& error);

} // namespace bridge
