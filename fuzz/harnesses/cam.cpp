// A camera file of any of its variants: the tree expanded, the cameras exported, and a write
// of what was read that reads back and writes the same bytes again.

#include "FuzzSupport.h"

#include "cameras/Cam.h"
#include "foundations/MemoryTreePanel.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzHost host;
    CCam cam;
    BinaryReader in = ReaderOver(data, size);
    cam.m_Loaded = cam.ReadFromStream(in);
    // Counts are believed only as far as their bytes go; a car file always has its six.
    FUZZ_CHECK(cam.m_First.size() + cam.m_Second.size() <= size + 6);
    MemoryTreePanel panel;
    TreeItem item = panel.AddItem(panel.GetRootItem(), "track.cam", TreeImage::Camera);
    panel.SetItemObject(item, &cam);
    cam.AddToTree(item, panel);
    DigestTree(panel, true);
    std::ostringstream csv;
    cam.ExportCsv(csv);
    if (!cam.m_Loaded)
        return 0;

    std::ostringstream first;
    if (!cam.WriteToStream(first))
        return 0;
    std::string written = first.str();
    CCam copy;
    BinaryReader back =
        ReaderOver(reinterpret_cast<const std::uint8_t*>(written.data()), written.size());
    FUZZ_CHECK(copy.ReadFromStream(back) == 1);
    std::ostringstream second;
    FUZZ_CHECK(copy.WriteToStream(second) == 1);
    FUZZ_CHECK(second.str() == written);
    return 0;
}
