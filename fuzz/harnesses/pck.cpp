// The project file: its lines, the project opened as a track document with its members in the
// Temp folder, and a build that may only ever write the output archive in the track folder.

#include "documents/FileFactory.h"
#include "FuzzSupport.h"

#include "archive/Dat.h"
#include "documents/DatDocument.h"
#include "archive/PckFile.h"
#include "foundations/MemoryTreePanel.h"
#include "foundations/Paths.h"

#include <filesystem>

namespace {
// Members that get a Temp file, so that a build can succeed.
constexpr std::size_t kMaterialised = 16;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzHost host;
    BinaryReader in = ReaderOver(data, size);
    PckContents pck = ReadPck(in);
    FUZZ_CHECK(pck.members.size() <= 65535 && pck.members.size() <= pck.declared);
    // Every member line takes at least its line end.
    FUZZ_CHECK(pck.members.size() <= size);
    FUZZ_CHECK(pck.outputName.size() <= 255);
    for (const std::string& m : pck.members)
        FUZZ_CHECK(m.size() <= 255 && m.find_first_of("\r\n\xff") == std::string::npos);
    // What UnPack All writes reads back as the same project.
    std::string text = FormatPck(pck.outputName, pck.members);
    BinaryReader again =
        ReaderOver(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    PckContents back = ReadPck(again);
    FUZZ_CHECK(back.outputName == pck.outputName && back.members == pck.members &&
               back.declared == pck.members.size());

    // The project sits in a Temp folder a few levels down, so that an escape would still land
    // inside the scratch folder and be seen.
    std::string root = FreshScratch();
    std::string track = root + "/a/b/track";
    std::filesystem::create_directories(track + "/Temp");
    WriteBytes(track + "/Temp/track.pck", data, size);
    for (std::size_t i = 0; i < pck.members.size() && i < kMaterialised; ++i) {
        const std::string& m = pck.members[i];
        // The project file itself may be listed; it keeps its own bytes.
        if (IsSafeMemberName(m) && !EqualsNoCase(m, "track.pck"))
            WriteBytes(track + "/Temp/" + m, reinterpret_cast<const std::uint8_t*>(m.data()),
                       m.size());
    }
    auto before = SnapshotFiles(root);

    bool built = false;
    {
        MemoryTreePanel panel;
        CDatDocument doc(panel);
        FUZZ_CHECK(doc.Open(track + "/Temp/track.pck"));
        FUZZ_CHECK(doc.m_Dat->IsProject());
        FUZZ_CHECK(doc.m_Dat->GetCount() == static_cast<int>(pck.members.size()));
        DigestTree(panel, true);
        built = doc.OnBuildTrack();
    }
    auto after = SnapshotFiles(root);
    // Nothing that was there changed; at most the output archive was added, beside the Temp
    // folder.
    for (const auto& [path, bytes] : before) {
        auto it = after.find(path);
        FUZZ_CHECK(it != after.end() && it->second == bytes);
    }
    std::size_t added = after.size() - before.size();
    FUZZ_CHECK(added <= 1);
    if (added == 1) {
        FUZZ_CHECK(built);
        FUZZ_CHECK(IsSafeMemberName(pck.outputName));
        FUZZ_CHECK(after.count("a/b/track/" + pck.outputName) == 1);
    }
    if (built && !EndsWithNoCase(pck.outputName, ".pck") &&
        !EndsWithNoCase(pck.outputName, ".trk")) {
        // The archive holds the members in project order with their Temp files' bytes.
        CDat dat(CreateFileForName);
        FUZZ_CHECK(dat.Open(track + "/" + pck.outputName));
        FUZZ_CHECK(dat.GetCount() == static_cast<int>(pck.members.size()));
        for (int i = 0; i < dat.GetCount(); ++i) {
            const CRavolaFile* f = dat.GetMember(i);
            FUZZ_CHECK(f->m_Name == pck.members[static_cast<std::size_t>(i)]);
            BinaryReader bytes = dat.MemberData(*f);
            FUZZ_CHECK(bytes.ReadBytes(bytes.Size()) ==
                       ReadBytesOf(ResolveInFolder(track + "/Temp", f->m_Name)));
        }
    }
    return 0;
}
