/*
 * Builds a bitmap in memory from packed rows and reads it back as colours, palette indices or the
 * bytes of a file. Create fills both headers, copies the rows with padding and then flips them, so
 * m_Pixels holds the bottom row first; the readers undo this by counting rows from the end.
 * RowSize links them all, since it derives the stride from the width and m_TrueColour. The palette
 * is left alone by Create, so it may be filled before or after.
 */
#include "images/Bmp.h"

#include "foundations/Host.h"
#include "foundations/Log.h"

#include <algorithm>
#include <cstring>
#include <new>

std::uint32_t BMP::RowSize() const {
    const std::uint32_t w = static_cast<std::uint32_t>(m_InfoHeader.width);
    const std::uint32_t packed = m_TrueColour ? 3 * w : w;
    // Rounds up to a multiple of 4: a width of 5 gives 15 bytes in true colour, stored as 16, and
    // 5 bytes with a palette, stored as 8.
    return (packed + 3) & ~3u;
}

int BMP::Create(std::uint32_t width, std::uint32_t height, const std::uint8_t* rows,
                int trueColour) {
    // Only the low 16 bits count, so 65537 becomes 1.
    const std::uint32_t w = width & 0xffff;
    const std::uint32_t h = height & 0xffff;
    m_TrueColour = trueColour;
    m_InfoHeader = InfoHeader{};
    m_InfoHeader.width = static_cast<std::int32_t>(w);
    // RowSize reads m_TrueColour and the header's width, so both must be set before this call.
    const std::uint32_t rowSize = RowSize();
    // The pixels follow 14 bytes of file header and 40 of info header; a palette adds 256 entries
    // of 4 bytes, 54 + 1024 = 1078.
    const std::uint32_t offset = trueColour ? 54 : 1078;
    m_FileHeader = FileHeader{0x4D42, rowSize * h + offset, 0, 0, offset};
    m_InfoHeader.size = 40;
    m_InfoHeader.height = static_cast<std::int32_t>(h);
    m_InfoHeader.planes = 1;
    m_InfoHeader.bitsPerPixel = trueColour ? 24 : 8;
    m_InfoHeader.imageSize = rowSize * h;
    m_InfoHeader.coloursUsed = trueColour ? 0 : 256;
    m_InfoHeader.coloursImportant = trueColour ? 0 : 256;
    m_Pixels.clear();
    m_PixelSize = 0;
    try {
        m_Pixels.assign(static_cast<std::size_t>(rowSize) * h, 0);
    } catch (const std::bad_alloc&) {
        LogOut() << "Out of memory trying to allocate a buffer for BMP file.\n";
        NoteOutOfMemory();
        // The headers keep the new size here, but m_Pixels is empty, so IsEmpty is what tells
        // readers that there is no picture.
        return 0;
    }
    m_PixelSize = rowSize * h;
    // Source rows have no padding, so source and destination advance by different steps.
    const std::size_t packed = trueColour ? 3 * static_cast<std::size_t>(w) : w;
    if (rows && packed) {
        for (std::uint32_t i = 0; i < h; ++i)
            std::memcpy(m_Pixels.data() + static_cast<std::size_t>(i) * rowSize, rows + i * packed,
                        packed);
    }
    FlipRows();
    return 1;
}

void BMP::FlipRows() {
    const std::size_t rowSize = RowSize();
    const std::size_t h = static_cast<std::size_t>(std::max(m_InfoHeader.height, 0));
    // Headers that promise more rows than m_Pixels holds leave the pixels as they are. With an odd
    // height the middle row stays put: of 3 rows only 0 and 2 are swapped.
    if (m_Pixels.size() < rowSize * h)
        return;
    // Swapped in place: no row buffer to allocate, so nothing to fail.
    for (std::size_t i = 0; i < h / 2; ++i)
        std::swap_ranges(m_Pixels.begin() + static_cast<std::ptrdiff_t>(i * rowSize),
                         m_Pixels.begin() + static_cast<std::ptrdiff_t>((i + 1) * rowSize),
                         m_Pixels.begin() + static_cast<std::ptrdiff_t>((h - 1 - i) * rowSize));
}

Rgb BMP::PixelAt(int x, int y) const {
    if (IsEmpty() || x < 0 || y < 0 || x >= Width() || y >= Height())
        return {};
    // Row 0 is the top one and is stored last: with a height of 4, y = 0 reads stored row 3.
    const std::size_t row = static_cast<std::size_t>(Height() - 1 - y) * RowSize();
    if (m_TrueColour) {
        const std::uint8_t* p = &m_Pixels[row + 3 * static_cast<std::size_t>(x)];
        return {p[2], p[1], p[0]};
    }
    const auto& entry = m_Palette[m_Pixels[row + static_cast<std::size_t>(x)]];
    return {entry[2], entry[1], entry[0]};
}

std::optional<std::uint8_t> BMP::IndexAt(int x, int y) const {
    if (m_TrueColour || IsEmpty() || x < 0 || y < 0 || x >= Width() || y >= Height())
        return std::nullopt;
    return m_Pixels[static_cast<std::size_t>(Height() - 1 - y) * RowSize() +
                    static_cast<std::size_t>(x)];
}

std::vector<std::uint8_t> BMP::TopDownRgb() const {
    std::vector<std::uint8_t> out;
    if (IsEmpty())
        return out;
    out.reserve(static_cast<std::size_t>(Width()) * Height() * 3);
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x) {
            Rgb c = PixelAt(x, y);
            out.insert(out.end(), {c.red, c.green, c.blue});
        }
    return out;
}

std::vector<std::uint8_t> BMP::FileBytes() const {
    std::vector<std::uint8_t> out;
    if (IsEmpty())
        return out;
    // Writes the low byte first, so 54 in 4 bytes becomes 54, 0, 0, 0. Fields go out one by one
    // because FileHeader in memory may have padding after its 2-byte type, which the file must not
    // contain.
    auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    put(m_FileHeader.type, 2);
    put(m_FileHeader.size, 4);
    put(m_FileHeader.reserved1, 2);
    put(m_FileHeader.reserved2, 2);
    put(m_FileHeader.pixelOffset, 4);
    put(m_InfoHeader.size, 4);
    put(static_cast<std::uint32_t>(m_InfoHeader.width), 4);
    put(static_cast<std::uint32_t>(m_InfoHeader.height), 4);
    put(m_InfoHeader.planes, 2);
    put(m_InfoHeader.bitsPerPixel, 2);
    put(m_InfoHeader.compression, 4);
    put(m_InfoHeader.imageSize, 4);
    put(static_cast<std::uint32_t>(m_InfoHeader.xResolution), 4);
    put(static_cast<std::uint32_t>(m_InfoHeader.yResolution), 4);
    put(m_InfoHeader.coloursUsed, 4);
    put(m_InfoHeader.coloursImportant, 4);
    if (!m_TrueColour)
        for (const auto& entry : m_Palette)
            out.insert(out.end(), entry.begin(), entry.end());
    out.insert(out.end(), m_Pixels.begin(), m_Pixels.end());
    return out;
}
