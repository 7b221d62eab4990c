// A track definition in either layout: the tree expanded, the section table exported, the
// centre line computed, and a write of what was read that reads back and writes the same
// bytes again.

#include "FuzzSupport.h"

#include "foundations/BinaryIO.h"
#include "foundations/MemoryTreePanel.h"
#include "track/Trk.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzHost host;
    CTrk trk;
    BinaryReader in = ReaderOver(data, size);
    trk.m_Loaded = trk.ReadFromStream(in);
    // Records a file cut short does not hold read as 0, in bounded memory.
    FUZZ_CHECK((trk.m_Sections.size() + trk.m_Walls.size() + trk.m_Altitudes.size()) * 32 <=
               size + kMissingRecordsAllowance);
    MemoryTreePanel panel;
    TreeItem item = panel.AddItem(panel.GetRootItem(), "track.trk", TreeImage::Trk);
    panel.SetItemObject(item, &trk);
    trk.AddToTree(item, panel);
    DigestTree(panel, true);
    std::ostringstream csv;
    trk.ExportCsv(csv);
    if (!trk.m_Loaded)
        return 0;
    trk.ComputeCentreLine(0, 0);

    std::ostringstream first;
    if (!trk.WriteToStream(first))
        return 0;
    std::string written = first.str();
    CTrk copy;
    BinaryReader back =
        ReaderOver(reinterpret_cast<const std::uint8_t*>(written.data()), written.size());
    FUZZ_CHECK(copy.ReadFromStream(back) == 1);
    std::ostringstream second;
    FUZZ_CHECK(copy.WriteToStream(second) == 1);
    FUZZ_CHECK(second.str() == written);
    return 0;
}
