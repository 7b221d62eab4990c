/*
 * Reads PNG data into RGBA pictures and resamples them. ReadPicture loads a file and passes its
 * bytes to DecodePng, which checks the signature and the claimed size before it allocates pixels.
 * Resize picks averaging or interpolation by the scale, and HalfSize is built on it.
 */
#include "bridge/Picture.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

bool LooksLikePng(const std::vector<std::uint8_t>& bytes) {
    static const std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length is tested first, so a short input is never read past its end.
    return bytes.size() >= 8 && std::equal(kSignature, kSignature + 8, bytes.begin());
}

std::optional<RgbaPicture> DecodePng(const std::vector<std::uint8_t>& bytes, std::string& error) {
    if (!LooksLikePng(bytes)) {
        error = "not a PNG picture";
        return std::nullopt;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Reads only the header, which gives the size to check before the pixel buffer is made.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    if (!PictureSizeAllowed(image.width, image.height)) {
        error = "a picture of " + std::to_string(image.width) + " x " +
                std::to_string(image.height) + " pixels is out of range";
        png_image_free(&image);
        return std::nullopt;
    }
    // Set after the header is read, which fills in the file's own format; this asks libpng to
    // convert to 8-bit RGBA. The row stride of 0 below means tightly packed rows, as
    // RgbaPicture::At expects.
    image.format = PNG_FORMAT_RGBA;
    RgbaPicture picture(static_cast<int>(image.width), static_cast<int>(image.height));
    if (!png_image_finish_read(&image, nullptr, picture.rgba.data(), 0, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    return picture;
}

std::optional<RgbaPicture> ReadPicture(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (!LooksLikePng(bytes)) {
        error = path + " is not a PNG picture";
        return std::nullopt;
    }
    // DecodePng knows no file name, so the path is put in front of its reason here.
    auto picture = DecodePng(bytes, error);
    if (!picture)
        error = path + ": " + error;
    return picture;
}

namespace {
// The sum of the source over [x0, x1) x [y0, y1), fractional edges weighted.
void AreaAverage(const RgbaPicture& src, double x0, double x1, double y0, double y1,
                 std::uint8_t* out) {
    // Writes the weighted mean. Going from 3 pixels to 2, the first target covers [0, 1.5): source
    // pixel 0 counts 1 and pixel 1 counts 0.5, divided by 1.5.
    double sum[4] = {0, 0, 0, 0};
    double total = 0;
    for (int y = static_cast<int>(std::floor(y0)); y < static_cast<int>(std::ceil(y1)); ++y) {
        const double wy = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
        for (int x = static_cast<int>(std::floor(x0)); x < static_cast<int>(std::ceil(x1)); ++x) {
            const double w = wy * (std::min<double>(x + 1, x1) - std::max<double>(x, x0));
            if (w <= 0)
                continue;
            // Rounding can push an edge slightly past the picture; the clamp then reads the last
            // row or column again.
            const std::uint8_t* p = src.At(std::min(x, src.width - 1), std::min(y, src.height - 1));
            for (int c = 0; c < 4; ++c)
                sum[c] += w * p[c];
            total += w;
        }
    }
    for (int c = 0; c < 4; ++c)
        out[c] = static_cast<std::uint8_t>(
            std::clamp(std::lround(total > 0 ? sum[c] / total : 0.0), 0L, 255L));
}

void Bilinear(const RgbaPicture& src, double x, double y, std::uint8_t* out) {
    // Positions outside the outer pixel centres take the edge pixel. After the clamp they are not
    // negative, so the cast to int rounds down.
    x = std::clamp(x, 0.0, src.width - 1.0);
    y = std::clamp(y, 0.0, src.height - 1.0);
    const int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    const int x1 = std::min(x0 + 1, src.width - 1), y1 = std::min(y0 + 1, src.height - 1);
    const double fx = x - x0, fy = y - y0;
    for (int c = 0; c < 4; ++c) {
        const double top = src.At(x0, y0)[c] * (1 - fx) + src.At(x1, y0)[c] * fx;
        const double bottom = src.At(x0, y1)[c] * (1 - fx) + src.At(x1, y1)[c] * fx;
        out[c] = static_cast<std::uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
    }
}
} // namespace

RgbaPicture Resize(const RgbaPicture& picture, int width, int height) {
    if (picture.width == width && picture.height == height)
        return picture;
    RgbaPicture out(width, height);
    const double sx = static_cast<double>(picture.width) / width;
    const double sy = static_cast<double>(picture.height) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Averaging needs both directions to shrink or stay; if either one grows, both are
            // interpolated. The half-pixel shifts line up pixel centres: when doubling, target 1
            // samples at 1.5 * 0.5 - 0.5 = 0.25, three quarters of pixel 0 and one quarter of
            // pixel 1.
            if (sx >= 1 && sy >= 1)
                AreaAverage(picture, x * sx, (x + 1) * sx, y * sy, (y + 1) * sy, out.At(x, y));
            else
                Bilinear(picture, (x + 0.5) * sx - 0.5, (y + 0.5) * sy - 0.5, out.At(x, y));
        }
    return out;
}

RgbaPicture HalfSize(const RgbaPicture& picture) {
    // An odd side rounds down, yet no column is lost: 5 pixels become 2, each averaging 2.5.
    return Resize(picture, std::max(1, picture.width / 2), std::max(1, picture.height / 2));
}
