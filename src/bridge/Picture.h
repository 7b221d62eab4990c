#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A picture as other tools hand it over: red, green, blue, alpha bytes, top row first.
struct RgbaPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    RgbaPicture() = default;
    RgbaPicture(int w, int h)
        : width(w), height(h), rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) {}
    bool Empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* At(int x, int y) {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)) * 4];
    }
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)) * 4];
    }
};

// The largest side and size a picture may have; larger ones are refused before any
// allocation (a small file can claim a huge picture).
constexpr int kMaxPictureSide = 8192;
constexpr std::int64_t kMaxPicturePixels = std::int64_t{1} << 25;
inline bool PictureSizeAllowed(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

// A PNG file's picture (any bit depth or colour type), or nullopt with the reason in `error`.
std::optional<RgbaPicture> DecodePng(const std::vector<std::uint8_t>& bytes, std::string& error);
// Reads and decodes a picture file (PNG); nullopt with the reason in `error`.
std::optional<RgbaPicture> ReadPicture(const std::string& path, std::string& error);
// Whether the bytes start like a PNG file.
bool LooksLikePng(const std::vector<std::uint8_t>& bytes);

// The picture resampled to width x height: each target pixel the average of the source area
// it covers (bilinear where it enlarges).
RgbaPicture Resize(const RgbaPicture& picture, int width, int height);
// The next mip level: half the size (at least 1), each pixel the average of the 2 x 2 below.
RgbaPicture HalfSize(const RgbaPicture& picture);
