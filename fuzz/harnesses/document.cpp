// A whole track opened as File > Open does: the archive (or a lone TRK file, chosen by the
// first byte), every member listed and the main files loaded, the tree expanded top to bottom,
// then saved and the saved archive opened again.

#include "FuzzSupport.h"

#include "archive/Dat.h"
#include "documents/DatDocument.h"
#include "foundations/MemoryTreePanel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    FuzzHost host;
    std::string dir = FreshScratch();
    const bool loneTrk = data[0] & 1;
    std::string path = dir + (loneTrk ? "/track.trk" : "/track.dat");
    WriteBytes(path, data + 1, size - 1);

    TreeDigest first;
    {
        MemoryTreePanel panel;
        CDatDocument doc(panel);
        FUZZ_CHECK(doc.Open(path));
        // All Objects and the document's item carry paths; the rest must read back the same.
        first = DigestTree(panel, true, 2);
        FUZZ_CHECK(doc.Save(path));
    }
    FUZZ_CHECK(ReadBytesOf(path) == std::vector<std::uint8_t>(data + 1, data + size));
    if (loneTrk)
        return 0;
    MemoryTreePanel panel;
    CDatDocument again(panel);
    FUZZ_CHECK(again.Open(dir + "/track.tmp"));
    FUZZ_CHECK(DigestTree(panel, true, 2) == first);
    return 0;
}
