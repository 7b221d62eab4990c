/*
 * Keeps a sound member as its raw bytes and works out how long a WAV image plays by walking its
 * RIFF chunks. Loading from a path sets m_Length first, because ReadFromStream takes its byte
 * count from there.
 */
#include "archive/Wav.h"

#include "foundations/Host.h"

#include <algorithm>
#include <cstring>

namespace {
std::uint32_t Le32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
} // namespace

std::optional<double> CWav::DurationSeconds(const std::vector<std::uint8_t>& wave) {
    if (wave.size() < 12 || std::memcmp(wave.data(), "RIFF", 4) != 0 ||
        std::memcmp(wave.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;
    std::uint32_t byteRate = 0;
    std::size_t pos = 12;
    while (pos + 8 <= wave.size()) {
        const std::uint8_t* chunk = wave.data() + pos;
        std::uint32_t size = Le32(chunk + 4);
        // The byte rate lies 8 bytes into the payload, at chunk + 16, so 12 payload bytes and 20
        // bytes from pos must exist.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 12 && pos + 20 <= wave.size())
            byteRate = Le32(chunk + 16);
        if (std::memcmp(chunk, "data", 4) == 0) {
            // A zero rate also covers a data chunk that comes before any format chunk.
            if (byteRate == 0)
                return std::nullopt;
            // A data chunk that claims more than the file holds plays what is there.
            std::size_t bytes = std::min<std::size_t>(size, wave.size() - pos - 8);
            return static_cast<double>(bytes) / byteRate;
        }
        // Chunks are padded to an even length: size 5 moves on by 8 + 5 + 1 = 14 bytes.
        pos += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
    return std::nullopt;
}

int CWav::ReadFromStream(BinaryReader& in) {
    if (m_Loaded)
        return 1;
    // Never more than the bytes that are really there, whatever the directory claims.
    m_Sound = in.ReadBytes(m_Length > 0 ? static_cast<std::size_t>(m_Length) : 0);
    return 1;
}

int CWav::LoadFromPath(const std::string& path) {
    auto in = BinaryReader::OpenFile(path);
    if (!in)
        return 0;
    m_Length = in->Size() > 0x7fffffff ? 0x7fffffff : static_cast<std::int32_t>(in->Size());
    ReadFromStream(*in);
    return 1;
}

void CWav::Explore() {
    Load(1);
    if (!m_Sound.empty())
        Host().sound->PlayWave(m_Sound, m_Name);
}
