// A car setup member: read from its bytes (short ones too), listed in the tree.

#include "FuzzSupport.h"

#include "archive/Setup.h"
#include "foundations/MemoryTreePanel.h"

#include <cstring>
#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzHost host;
    CSetup setup;
    BinaryReader in = ReaderOver(data, size);
    setup.m_Loaded = setup.ReadFromStream(in);
    FUZZ_CHECK(setup.m_Loaded == 1);
    FUZZ_CHECK(in.Tell() == std::min<std::size_t>(size, CSetup::kSize));
    // The bytes read are the record; what the file lacks reads as 0.
    std::size_t held = std::min<std::size_t>(size, CSetup::kSize);
    FUZZ_CHECK(held == 0 || std::memcmp(setup.m_SetupData.data(), data, held) == 0);
    for (std::size_t i = held; i < CSetup::kSize; ++i)
        FUZZ_CHECK(setup.m_SetupData[i] == 0);
    MemoryTreePanel panel;
    setup.AddToTree(panel.GetRootItem(), panel);
    FUZZ_CHECK(DigestTree(panel, true).lines == 62);
    std::ostringstream out;
    FUZZ_CHECK(setup.WriteToStream(out) == 0 && host.lastMessage == "No Writer for setup");
    return 0;
}
