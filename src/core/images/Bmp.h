#pragma once

#include "foundations/ObjectRoot.h"
#include "images/Palette.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// A decoded picture in the standard device-independent layout: headers, a 256-entry palette
// and the pixel rows bottom row first, each padded to 4 bytes. Decoders hand it packed rows
// top row first.
class BMP : public ObjectRoot {
public:
    struct FileHeader {
        std::uint16_t type = 0;
        std::uint32_t size = 0;
        std::uint16_t reserved1 = 0;
        std::uint16_t reserved2 = 0;
        std::uint32_t pixelOffset = 0;
    };
    struct InfoHeader {
        std::uint32_t size = 0;
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::uint16_t planes = 0;
        std::uint16_t bitsPerPixel = 0;
        std::uint32_t compression = 0;
        std::uint32_t imageSize = 0;
        std::int32_t xResolution = 0;
        std::int32_t yResolution = 0;
        std::uint32_t coloursUsed = 0;
        std::uint32_t coloursImportant = 0;
    };

    // Width and height are taken as 16-bit values; rows may be null for a blank image.
    // 0 when the pixels cannot be allocated.
    int Create(std::uint32_t width, std::uint32_t height, const std::uint8_t* rows, int trueColour);
    void FlipRows();

    int Width() const { return m_InfoHeader.width; }
    int Height() const { return m_InfoHeader.height; }
    bool IsEmpty() const { return m_Pixels.empty(); }
    std::uint32_t RowSize() const;
    // The colour of the pixel at column x of row y, row 0 at the top.
    Rgb PixelAt(int x, int y) const;
    // The palette index of that pixel; none in a true-colour image or outside it.
    std::optional<std::uint8_t> IndexAt(int x, int y) const;
    // Red, green, blue bytes, top row first, rows unpadded: what the image shows.
    std::vector<std::uint8_t> TopDownRgb() const;
    // The image as the bytes of a .bmp file (empty when the image is).
    std::vector<std::uint8_t> FileBytes() const;

    int m_TrueColour = 0;
    FileHeader m_FileHeader;
    InfoHeader m_InfoHeader;
    // Blue, green, red, reserved.
    std::array<std::array<std::uint8_t, 4>, 256> m_Palette{};
    std::vector<std::uint8_t> m_Pixels;
    std::uint32_t m_PixelSize = 0;
};
