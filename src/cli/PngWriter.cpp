/*
 * Encodes pixels to PNG in memory with libpng's simplified API, calling the writer twice: once to
 * measure, once to fill the buffer.
 */
#include "PngWriter.h"

#include <png.h>

bool EncodePng(int width, int height, const std::vector<std::uint8_t>& rgb,
               std::vector<std::uint8_t>& png, std::string& error) {
    // Widened before multiplying so the product cannot overflow int; 128 x 128 needs 49152 bytes.
    if (width <= 0 || height <= 0 ||
        rgb.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) {
        error = "no pixels to encode";
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), 0, nullptr)) {
        error = image.message;
        return false;
    }
    png.resize(size);
    if (!png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    // The second call stores the length really written in size, so any surplus is cut off.
    png.resize(size);
    return true;
}
