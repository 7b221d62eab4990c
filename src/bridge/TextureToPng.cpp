/*
 * Encodes a texture's RGB bytes as a PNG in memory with libpng's simplified API, refusing empty
 * sizes or too few pixels.
 */
#include "TextureToPng.h"

#include <png.h>

namespace bridge {

bool TextureToPng(const Texture& texture, std::vector<std::uint8_t>& png, std::string& error) {
    // A negative size wraps here, but the sign tests below refuse it first.
    const std::size_t size =
        static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 3;
    if (texture.width <= 0 || texture.height <= 0 || texture.rgb.size() < size) {
        error = "no pixels to encode";
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(texture.width);
    image.height = static_cast<png_uint_32>(texture.height);
    image.format = PNG_FORMAT_RGB;
    png_alloc_size_t bytes = 0;
    // With no buffer, this call only reports the bytes needed; the second one writes them.
    if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, texture.rgb.data(), 0, nullptr)) {
        error = image.message;
        return false;
    }
    png.resize(bytes);
    if (!png_image_write_to_memory(&image, png.data(), &bytes, 0, texture.rgb.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return false;
    }
    png.resize(bytes);
    return true;
}

} // namespace bridge
