#pragma once

#include "foundations/RavolaFile.h"

#include <cstdint>
#include <optional>
#include <vector>

// A sound member, played when explored.
class CWav : public CRavolaFile {
public:
    CWav() : CRavolaFile(KIND_WAV) {}
    std::string GetDefaultExtension() const override { return "*.wav"; }
    int ReadFromStream(BinaryReader& in) override;
    int LoadFromPath(const std::string& path) override;
    void Explore() override;
    // How long a WAV image plays, from its format and data chunks; nothing when they are not
    // there or say nothing sensible.
    static std::optional<double> DurationSeconds(const std::vector<std::uint8_t>& wave);

    std::vector<std::uint8_t> m_Sound;
};
