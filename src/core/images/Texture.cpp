/*
 * Builds square textures of red, green, blue bytes, either by nearest-pixel sampling of a bitmap
 * or, when that has no pixels, as a generated placeholder.
 */
#include "images/Texture.h"

#include "images/Bmp.h"

std::vector<std::uint8_t> PlaceholderTexturePixels() {
    constexpr int kSquare = 16;
    std::vector<std::uint8_t> out(3 * kTextureSize * kTextureSize, 0);
    for (int row = 0; row < kTextureSize; ++row) {
        for (int col = 0; col < kTextureSize; ++col) {
            std::uint8_t* p = &out[3 * (static_cast<std::size_t>(row) * kTextureSize + col)];
            // Each value is 0 on one of the two diagonals, so allowing -1 to 1 draws a cross three
            // pixels wide.
            const int fall = col - row, rise = col + row - (kTextureSize - 1);
            const bool cross = (fall >= -1 && fall <= 1) || (rise >= -1 && rise <= 1);
            if (cross) {
                p[0] = p[1] = p[2] = 255;
            } else if ((row / kSquare + col / kSquare) % 2 == 0) {
                // Even squares get red and blue, which makes magenta; odd ones keep the initial
                // black.
                p[0] = 255;
                p[2] = 255;
            }
        }
    }
    return out;
}

std::vector<std::uint8_t> MakeTexturePixels(const BMP& image) {
    if (image.IsEmpty() || image.Width() <= 0 || image.Height() <= 0)
        return PlaceholderTexturePixels();
    std::vector<std::uint8_t> out(3 * kTextureSize * kTextureSize, 0);
    const std::int64_t w = image.Width(), h = image.Height();
    for (int row = 0; row < kTextureSize; ++row) {
        // Row 0 of the buffer is the canvas's bottom row.
        const int y = static_cast<int>((kTextureSize - 1 - row) * h / kTextureSize);
        for (int col = 0; col < kTextureSize; ++col) {
            // The division rounds down, so x stays below w: at a texture size of 128 and a width
            // of 256, column 127 samples x = 254.
            const int x = static_cast<int>(col * w / kTextureSize);
            Rgb c = image.PixelAt(x, y);
            std::uint8_t* p = &out[3 * (static_cast<std::size_t>(row) * kTextureSize + col)];
            p[0] = c.red;
            p[1] = c.green;
            p[2] = c.blue;
        }
    }
    return out;
}
