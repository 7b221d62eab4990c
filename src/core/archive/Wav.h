#pragma once

#include "foundations/RavolaFile.h"

#include <cstdint>
#include <vector>

// A sound member, played when explored.
class CWav : public CRavolaFile {
public:
    CWav() : CRavolaFile(KIND_WAV) {}
    std::string GetDefaultExtension() const override { return "*.wav"; }
    int ReadFromStream(BinaryReader& in) override;
    int LoadFromPath(const std::string& path) override;
    void Explore() override;

    std::vector<std::uint8_t> m_Sound;
};
