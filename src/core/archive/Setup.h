/*
 * Declares a setup member that holds its data as undecoded bytes, with accessors that decode a
 * number at a given byte offset.
 */
#pragma once

#include "foundations/RavolaFile.h"

#include <array>
#include <cstdint>

// A car setup: 264 bytes whose values the tree lists.
class CSetup : public CRavolaFile {
public:
    static constexpr std::size_t kSize = 264;

    CSetup() : CRavolaFile(KIND_SETUP) {}
    std::string GetDefaultExtension() const override { return "*"; }
    int ReadFromStream(BinaryReader& in) override;
    int LoadFromPath(const std::string& path) override;
    int WriteToStream(std::ostream& out) override;
    void AddToTree(TreeItem parent, ITreePanel& panel) override;

    float FloatAt(std::size_t offset) const;
    std::int32_t IntAt(std::size_t offset) const;

    // The stream position where the block began, taken before its first byte is read.
    std::uint64_t m_FilePos = 0;
    std::array<std::uint8_t, kSize> m_SetupData{};
};
