// A 3DO file in any of its three layouts (its own header chooses): the node tree read with the
// track tree question answered yes, the file's tree items expanded top to bottom, every node
// described, the tree dump, and a write of what was read that reads back and writes the same
// bytes again.

#include "FuzzSupport.h"

#include "foundations/MemoryTreePanel.h"
#include "model3do/C3do.h"
#include "model3do/Node.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzHost host;
    // Sub-objects of a file outside an archive are looked for in its folder: an empty one, for
    // this input only.
    std::string dir = FreshScratch();

    C3do object;
    object.m_Folder = dir;
    BinaryReader in = ReaderOver(data, size);
    object.m_Loaded = object.ReadFromStream(in);
    FUZZ_CHECK(object.m_Variant >= 0 && object.m_Variant <= 2);
    FUZZ_CHECK(object.m_Points.size() <= size);

    MemoryTreePanel panel;
    TreeItem item = panel.AddItem(panel.GetRootItem(), "object.3do", TreeImage::Object3do);
    panel.SetItemObject(item, &object);
    object.AddToTree(item, panel);
    DigestTree(panel, true);
    std::string described;
    for (Node* node : object.m_Repository.InReadOrder())
        if (node)
            described = node->Describe();
    std::ostringstream dump;
    object.OutputTree(dump);

    if (!object.m_Loaded)
        return 0;
    std::ostringstream first;
    if (!object.WriteToStream(first))
        return 0;
    std::string written = first.str();
    C3do copy;
    BinaryReader again =
        ReaderOver(reinterpret_cast<const std::uint8_t*>(written.data()), written.size());
    FUZZ_CHECK(copy.ReadFromStream(again) == 1);
    FUZZ_CHECK(copy.m_Variant == object.m_Variant);
    std::ostringstream second;
    FUZZ_CHECK(copy.WriteToStream(second) == 1);
    FUZZ_CHECK(second.str() == written);
    return 0;
}
