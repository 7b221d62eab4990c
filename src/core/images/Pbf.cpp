/*
 * Decodes a picture of 16-bit pixels into a nested mip, so that it can be previewed like any other
 * mip. ReadFromStream checks the header's sizes before it allocates, converts pixel by pixel
 * through ConvertPixel and hands the result to the mip's bitmap.
 */
#include "images/Pbf.h"

#include "foundations/BinaryIO.h"
#include "foundations/Format.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "images/ImageLimits.h"
#include "images/ImagePreview.h"
#include "images/Mip.h"

#include <algorithm>

CPbf::CPbf() : CRavolaFile(KIND_PBF) {}
CPbf::~CPbf() = default;

int CPbf::LoadFromPath(const std::string& path) {
    return ReadFile(path);
}

void CPbf::ConvertPixel(int format, unsigned v, std::uint8_t bgr[3]) {
    // Format 3 is read as 5-6-5 and any other value as 4-4-4-4 with the top nibble ignored. The
    // value 0xFFFF thus becomes 248, 252, 248 in the first case and 240, 240, 240 in the second.
    if (format == 3) {
        bgr[0] = static_cast<std::uint8_t>(((v >> 11) & 31) * 8);
        bgr[1] = static_cast<std::uint8_t>(((v >> 5) & 63) * 4);
        bgr[2] = static_cast<std::uint8_t>((v & 31) * 8);
    } else {
        bgr[0] = static_cast<std::uint8_t>(((v >> 8) & 15) * 16);
        bgr[1] = static_cast<std::uint8_t>(((v >> 4) & 15) * 16);
        bgr[2] = static_cast<std::uint8_t>((v & 15) * 16);
    }
}

int CPbf::ReadFromStream(BinaryReader& in) {
    // Created before the checks, so a non-null m_Image does not prove that reading succeeded;
    // Explore tests m_Loaded as well.
    m_Image = std::make_unique<CMip>();
    in.Skip(24);
    m_Format = ReadUInt8(in);
    m_Width = ReadInt32(in);
    m_Height = ReadInt32(in);
    m_RowSize = ReadInt32(in);
    in.Skip(3 + 12);
    // Negative values must be refused before the casts below, which would turn them into huge
    // unsigned sizes.
    if (m_Width < 0 || m_Height < 0 || m_RowSize < 0) {
        LogErr() << StrFormat("Cannot read %s: its header gives a negative size (%d x %d, rows "
                              "of %d bytes)",
                              m_Name.c_str(), m_Width, m_Height, m_RowSize)
                 << std::endl;
        return 0;
    }
    const auto w = static_cast<std::uint64_t>(m_Width);
    const auto h = static_cast<std::uint64_t>(m_Height);
    if (!ImageFitsBytes(w * h, in.Remaining())) {
        LogErr() << StrFormat("Cannot read %s: its image of %d x %d pixels is larger than the "
                              "%llu bytes that follow",
                              m_Name.c_str(), m_Width, m_Height,
                              static_cast<unsigned long long>(in.Remaining()))
                 << std::endl;
        return 0;
    }
    // Bytes the stream cannot deliver count as 0; so do pixels beyond the R x H bytes.
    const std::uint64_t declared = static_cast<std::uint64_t>(m_RowSize) * h;
    std::vector<std::uint8_t> data =
        in.ReadBytes(static_cast<std::size_t>(std::min(declared, in.Remaining())));
    auto byteAt = [&data](std::uint64_t i) -> unsigned { return i < data.size() ? data[i] : 0; };
    std::vector<std::uint8_t> pixels(3 * w * h);
    for (std::uint64_t k = 0; k < w * h; ++k) {
        const std::uint64_t at = 2 * k;
        // Pixels follow each other without row padding, and both bytes must lie within the
        // declared size. With rows of 4 bytes and a height of 2, pixels 0 to 3 are read and later
        // ones become 0.
        const unsigned v = at + 1 < declared ? byteAt(at) | (byteAt(at + 1) << 8) : 0;
        ConvertPixel(m_Format, v, &pixels[3 * k]);
    }
    m_Image->m_Image.Create(static_cast<std::uint32_t>(m_Width),
                            static_cast<std::uint32_t>(m_Height), pixels.data(), 1);
    // Set by hand because the nested mip is filled directly and never runs its own reader.
    m_Image->m_Loaded = 1;
    return 1;
}

void CPbf::Explore() {
    Load(1);
    if (m_Loaded && m_Image)
        ShowImagePreview(*m_Image);
    else
        ShowMessage("File Cannot be Loaded");
}
