#pragma once
// Pictures written as PNG files for the tests of the imports (header only: the tests that use
// it link libpng, the support library does not).

#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

// An RGBA picture, w x h, rows from the top.
inline void WritePng(const std::string& path, int w, int h,
                     const std::vector<std::uint8_t>& rgba) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr));
}
