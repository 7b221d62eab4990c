// The archive directory: open, list every member in the tree, check every member's bytes lie
// inside the archive, write the archive and read the copy back.

#include "documents/TrackTree.h"
#include "documents/FileFactory.h"
#include "FuzzSupport.h"

#include "archive/Dat.h"
#include "foundations/MemoryTreePanel.h"

#include <cstring>

namespace {
struct Entry {
    std::string name;
    std::int32_t flags;
    std::vector<std::uint8_t> bytes;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> Entries(const CDat& dat) {
    std::vector<Entry> entries;
    for (int i = 0; i < dat.GetCount(); ++i) {
        const CRavolaFile* f = dat.GetMember(i);
        BinaryReader in = dat.MemberData(*f);
        entries.push_back({f->m_Name, f->m_EntryFlags, in.ReadBytes(in.Size())});
    }
    return entries;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzHost host;
    std::string dir = FreshScratch();
    WriteBytes(dir + "/track.dat", data, size);

    std::vector<Entry> first;
    {
        CDat dat(CreateFileForName);
        FUZZ_CHECK(dat.Open(dir + "/track.dat") == 1);
        FUZZ_CHECK(dat.GetCount() == dat.m_Files.GetCount());
        // Only entries that are wholly present are believed.
        FUZZ_CHECK(dat.GetCount() == 0 ||
                   2 + 27 * static_cast<std::size_t>(dat.GetCount()) <= size);
        for (int i = 0; i < dat.GetCount(); ++i) {
            const CRavolaFile* f = dat.GetMember(i);
            FUZZ_CHECK(f->m_Dat == &dat);
            FUZZ_CHECK(f->m_Name.size() <= 13 && f->m_Name.find('\0') == std::string::npos);
            BinaryReader in = dat.MemberData(*f);
            FUZZ_CHECK(in.SourceOffset() + in.Size() <= size);
            if (dat.MemberInBounds(*f))
                FUZZ_CHECK(in.Size() == static_cast<std::uint64_t>(f->m_Length) &&
                           in.SourceOffset() == static_cast<std::uint64_t>(f->m_Offset));
            FUZZ_CHECK(dat.FindMember(f->m_Name) != nullptr);
        }
        dat.FindMain3do();
        dat.FindMainCam();
        dat.FindMainTrk();
        dat.FindMip("track");
        dat.FindSrb("track");
        dat.Find3do("track");
        MemoryTreePanel panel;
        BuildTrackTree(dat, panel, panel.GetRootItem());
        DigestTree(panel, true);
        first = Entries(dat);
        FUZZ_CHECK(dat.Write(dir + "/copy.dat") == 1);
        // The opened archive is never the target of a write.
        FUZZ_CHECK(dat.Write(dir + "/track.dat") == 0);
    }
    FUZZ_CHECK(ReadBytesOf(dir + "/track.dat") == std::vector<std::uint8_t>(data, data + size));

    // The copy holds the same members with the same bytes, and writes itself byte for byte.
    CDat copy(CreateFileForName);
    FUZZ_CHECK(copy.Open(dir + "/copy.dat") == 1);
    FUZZ_CHECK(Entries(copy) == first);
    FUZZ_CHECK(copy.Write(dir + "/again.dat") == 1);
    FUZZ_CHECK(ReadBytesOf(dir + "/again.dat") == ReadBytesOf(dir + "/copy.dat"));
    return 0;
}
