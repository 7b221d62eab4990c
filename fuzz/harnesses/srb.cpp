// An SRB member: its numbers, any block length, and the mip image it hands its tail to, made
// into the sprite's see-through texture.

#include "FuzzSupport.h"

#include "images/Srb.h"
#include "foundations/MemoryTreePanel.h"
#include "images/Mip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzHost host;
    CSrb srb;
    BinaryReader in = ReaderOver(data, size);
    srb.m_Loaded = srb.ReadFromStream(in);
    FUZZ_CHECK(in.Tell() <= size);
    if (srb.m_Loaded)
        FUZZ_CHECK(srb.m_Mip != nullptr);
    MemoryTreePanel panel;
    TreeItem item = panel.AddItem(panel.GetRootItem(), "track.srb", TreeImage::Srb);
    srb.AddToTree(item, panel);
    if (srb.m_Mip) {
        srb.m_Mip->AddToTree(item, panel);
        const std::vector<std::uint8_t>& texture =
            srb.m_Mip->CutOutTexturePixels(kSpriteTransparentIndex);
        FUZZ_CHECK(texture.size() == 128 * 128 * 3 || texture.size() == 128 * 128 * 4);
    }
    FUZZ_CHECK(DigestTree(panel, true).lines >= 18);
    return 0;
}
