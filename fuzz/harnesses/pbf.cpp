// A PBF picture: decoded, and turned into a texture.

#include "FuzzSupport.h"

#include "images/Mip.h"
#include "images/Pbf.h"

// Feeds the input to the PBF reader and, whenever an image exists, even after a failed load,
// requires its texture to be empty or 128 × 128 × 3 bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzHost host;
    CPbf pbf;
    BinaryReader in = ReaderOver(data, size);
    pbf.m_Loaded = pbf.ReadFromStream(in);
    if (pbf.m_Image) {
        const std::vector<std::uint8_t>& texture = pbf.m_Image->TexturePixels();
        FUZZ_CHECK(texture.empty() || texture.size() == 128 * 128 * 3);
    }
    return 0;
}
