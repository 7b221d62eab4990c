// A mip image of any of the three simulations: decoded, and turned into a texture.

#include "FuzzSupport.h"

#include "images/Mip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzHost host;
    CMip mip;
    BinaryReader in = ReaderOver(data, size);
    mip.m_Loaded = mip.ReadFromStream(in);
    const std::vector<std::uint8_t>& texture = mip.TexturePixels();
    FUZZ_CHECK(texture.empty() || texture.size() == 128 * 128 * 3);
    return 0;
}
