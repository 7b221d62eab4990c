#include "archive/Wav.h"

#include "foundations/Host.h"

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
        Host().sound->PlayWave(m_Sound);
}
