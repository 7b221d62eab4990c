/*
 * Turns a decoded picture of whatever size into a fixed square of texels, three bytes each, or
 * four when one palette index is to be see-through. Both makers walk the canvas through the same
 * nearest-pixel sampler, so their texels line up. The cut-out maker sets all the alpha bytes first
 * and only then recolours the see-through texels from their neighbours. It hands true-colour and
 * empty pictures to the three-byte maker, so the length of the result, 49152 or 65536 bytes, tells
 * which layout came back.
 */
#include "images/Texture.h"

#include "images/Bmp.h"

std::vector<std::uint8_t> PlaceholderTexturePixels() {
    constexpr int kSquare = 16;
    std::vector<std::uint8_t> out(3 * kTextureSize * kTextureSize, 0);
    for (int row = 0; row < kTextureSize; ++row) {
        for (int col = 0; col < kTextureSize; ++col) {
            std::uint8_t* p = &out[3 * (static_cast<std::size_t>(row) * kTextureSize + col)];
            // The first value is 0 on one diagonal and the second on the other; allowing -1 to 1
            // makes the lines three texels wide. At row 0, column 127, rise is 127 + 0 - 127 = 0.
            const int fall = col - row, rise = col + row - (kTextureSize - 1);
            const bool cross = (fall >= -1 && fall <= 1) || (rise >= -1 && rise <= 1);
            if (cross) {
                p[0] = p[1] = p[2] = 255;
            } else if ((row / kSquare + col / kSquare) % 2 == 0) {
                p[0] = 255;
                p[2] = 255;
            }
        }
    }
    return out;
}

namespace {
// Calls `texel(offset of the texel, image x, image y)` for every texel of the 128 x 128 canvas,
// each sampling the image's nearest pixel.
template <class F> void ForEachTexel(const BMP& image, F texel) {
    // Held in 64 bits so that row or column times size cannot overflow. In an image 64 pixels
    // wide, column 127 samples 127 * 64 / 128 = 63, the last pixel.
    const std::int64_t w = image.Width(), h = image.Height();
    for (int row = 0; row < kTextureSize; ++row) {
        // Row 0 of the buffer is the canvas's bottom row.
        const int y = static_cast<int>((kTextureSize - 1 - row) * h / kTextureSize);
        for (int col = 0; col < kTextureSize; ++col) {
            const int x = static_cast<int>(col * w / kTextureSize);
            texel(static_cast<std::size_t>(row) * kTextureSize + col, x, y);
        }
    }
}

bool HasPicture(const BMP& image) {
    return !image.IsEmpty() && image.Width() > 0 && image.Height() > 0;
}

// A see-through texel's colour: the mean of its opaque neighbours (the canvas wraps, as the
// texture repeats), else its own.
void BleedIntoSeeThrough(std::vector<std::uint8_t>& rgba) {
    const std::vector<std::uint8_t> in = rgba;
    const int n = kTextureSize;
    for (int row = 0; row < n; ++row)
        for (int col = 0; col < n; ++col) {
            std::uint8_t* p = &rgba[4 * (static_cast<std::size_t>(row) * n + col)];
            if (p[3])
                continue;
            // Only colour is rewritten and alpha stays 0, so the bleeding reaches one texel and no
            // further.
            int sum[3] = {0, 0, 0}, count = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const std::uint8_t* q =
                        &in[4 * (static_cast<std::size_t>((row + dy + n) % n) * n +
                                 static_cast<std::size_t>((col + dx + n) % n))];
                    if (!q[3])
                        continue;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += q[c];
                    ++count;
                }
            // Half the count is added to round to nearest: 301 over 2 neighbours gives (301 + 1) /
            // 2 = 151.
            if (count)
                for (int c = 0; c < 3; ++c)
                    p[c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
        }
}
} // namespace

std::vector<std::uint8_t> MakeTexturePixels(const BMP& image) {
    if (!HasPicture(image))
        return PlaceholderTexturePixels();
    std::vector<std::uint8_t> out(3 * kTextureSize * kTextureSize, 0);
    ForEachTexel(image, [&](std::size_t texel, int x, int y) {
        Rgb c = image.PixelAt(x, y);
        std::uint8_t* p = &out[3 * texel];
        p[0] = c.red;
        p[1] = c.green;
        p[2] = c.blue;
    });
    return out;
}

std::vector<std::uint8_t> MakeCutOutTexturePixels(const BMP& image, std::uint8_t transparent) {
    if (!HasPicture(image) || image.m_TrueColour)
        return MakeTexturePixels(image);
    std::vector<std::uint8_t> out(4 * kTextureSize * kTextureSize, 0);
    ForEachTexel(image, [&](std::size_t texel, int x, int y) {
        Rgb c = image.PixelAt(x, y);
        std::uint8_t* p = &out[4 * texel];
        p[0] = c.red;
        p[1] = c.green;
        p[2] = c.blue;
        p[3] = image.IndexAt(x, y) == transparent ? 0 : 255;
    });
    BleedIntoSeeThrough(out);
    return out;
}
