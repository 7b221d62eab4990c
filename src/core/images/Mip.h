#pragma once

#include "foundations/RavolaFile.h"
#include "images/Bmp.h"
#include "images/MipPixels.h"

#include <array>
#include <cstdint>
#include <vector>

// A mip texture image of the simulation or of its siblings Tamber2 and Hollo.
class CMip : public CRavolaFile {
public:
    CMip() : CRavolaFile(KIND_MIP) {}
    std::string GetDefaultExtension() const override { return "mip"; }
    int ReadFromStream(BinaryReader& in) override;
    int LoadFromPath(const std::string& path) override;
    void Explore() override;

    int WriteToStream(std::ostream& out) override;

    // What "Replace Texture..." swaps: the decoded picture with its header, and the bytes of
    // the replacement (empty while the mip is as read).
    struct Picture {
        BMP image;
        std::array<std::int32_t, 5> headerValues{};
        MipVariant variant = MipVariant::Ravola;
        int format = -1;
        std::vector<std::uint8_t> replacement;
    };
    Picture CurrentPicture() const;
    void PutPicture(Picture picture);
    // Reads the mip from the bytes of a whole mip file, which it writes as its own from then on.
    void Replace(std::vector<std::uint8_t> bytes);

    // The image stretched onto 128 x 128 pixels, red, green, blue, bottom row first (the order
    // a texture upload takes); made on first use and kept.
    const std::vector<std::uint8_t>& TexturePixels();
    // The same with an alpha byte per texel, 0 where the picture has the palette index
    // `transparent` (see MakeCutOutTexturePixels); made on first use and kept.
    const std::vector<std::uint8_t>& CutOutTexturePixels(std::uint8_t transparent);

    BMP m_Image;
    std::array<std::int32_t, 5> m_HeaderValues{};
    MipVariant m_Variant = MipVariant::Ravola;
    std::vector<std::uint8_t> m_TexturePixels;
    std::vector<std::uint8_t> m_CutOutPixels;
    int m_CutOutIndex = -1; // the index m_CutOutPixels leave see-through
    // The pixel format of the last bitmap header read; -1 before any.
    int m_Format = -1;
    std::vector<std::uint8_t> m_Replacement;

private:
    void ReadHollo(BinaryReader& in);
    void ReadChunks(BinaryReader& in);
    void DecodeData(BinaryReader& in, int format, std::uint32_t width, std::uint32_t height);
};
