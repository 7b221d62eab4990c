#pragma once

#include "foundations/RavolaFile.h"

#include <array>
#include <cstdint>
#include <memory>

class CMip;

// The palette index a sprite's picture leaves see-through in the 3D view: the first colour of
// its colour map (nibble 0), the background the sprite's figure is drawn on. Sprites without a
// colour map are drawn whole.
constexpr std::uint8_t kSpriteTransparentIndex = 1;

// A sprite: a block of numbers followed by a mip image.
class CSrb : public CRavolaFile {
public:
    CSrb();
    // Defined in the source file, where CMip is complete, because unique_ptr needs the full type
    // to delete it.
    ~CSrb() override;
    std::string GetDefaultExtension() const override { return ".mip"; }
    int ReadFromStream(BinaryReader& in) override;
    int LoadFromPath(const std::string& path) override;
    void AddToTree(TreeItem parent, ITreePanel& panel) override;
    void Explore() override;

    std::unique_ptr<CMip> m_Mip;
    std::int32_t m_Value1 = 0;
    std::int32_t m_Value2 = 0;
    std::int32_t m_BlockLength = 0;
    std::array<float, 6> m_SXY{};
    std::array<std::uint8_t, 8> m_Tag3{};
    std::array<std::uint8_t, 8> m_Tag1{};
    std::array<std::uint8_t, 8> m_Tag2{};
    // Stays zero unless a block of length 36 is read.
    std::array<float, 9> m_SHXY{};
};
