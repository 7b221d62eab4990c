#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Encodes red, green, blue rows (top row first) as a PNG file's bytes; false with the
// library's reason when it cannot.
bool EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb,
               std::vector<std::uint8_t>& png, std::string& error);
