// An AI line: any record count, the tree with its records expanded.

#include "FuzzSupport.h"

#include "ailines/Lp.h"
#include "foundations/BinaryIO.h"
#include "foundations/MemoryTreePanel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzHost host;
    CLp lp;
    lp.m_Name = "race.lp";
    BinaryReader in = ReaderOver(data, size);
    lp.m_Loaded = lp.ReadFromStream(in);
    // A count is believed as far as its bytes go, and a bounded way beyond (read as 0).
    FUZZ_CHECK(lp.m_Records.size() * CLp::kRecordSize <= size + kMissingRecordsAllowance);
    FUZZ_CHECK(lp.m_Loaded || lp.m_Records.empty());
    FUZZ_CHECK(static_cast<std::size_t>(lp.m_RecordCount) == lp.m_Records.size());
    MemoryTreePanel panel;
    lp.AddToTree(panel.GetRootItem(), panel);
    TreeDigest tree = DigestTree(panel, true);
    if (lp.m_Loaded)
        FUZZ_CHECK(tree.lines == 5 + lp.m_Records.size());
    else
        FUZZ_CHECK(tree.lines == 2);
    return 0;
}
