#pragma once

#include "foundations/RavolaFile.h"

#include <cstdint>
#include <memory>

class CMip;

// A 16-bit picture: 5-6-5 or 4-4-4-4 pixels, decoded to a 24-bit image.
class CPbf : public CRavolaFile {
public:
    CPbf();
    ~CPbf() override;
    std::string GetDefaultExtension() const override { return "*.pbf"; }
    int ReadFromStream(BinaryReader& in) override;
    int LoadFromPath(const std::string& path) override;
    void Explore() override;

    // Blue, green and red bytes of a pixel value.
    static void ConvertPixel(int format, unsigned value, std::uint8_t bgr[3]);

    // Holds the decoded image; not a member of any archive.
    std::unique_ptr<CMip> m_Image;
    int m_Format = 0;
    std::int32_t m_Width = 0;
    std::int32_t m_Height = 0;
    std::int32_t m_RowSize = 0;
};
