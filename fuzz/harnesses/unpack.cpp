// UnPack All and extract of an archive with any member names: every file they write lies
// directly in the Temp folder (or the extract folder), holds its member's bytes, and nothing
// else below the track changes.

#include "documents/FileFactory.h"
#include "FuzzSupport.h"

#include "archive/Dat.h"
#include "archive/PckFile.h"
#include "foundations/Paths.h"

#include <filesystem>

namespace {
bool IsDirectChild(const std::string& rel, const std::string& folder) {
    return rel.size() > folder.size() + 1 && rel.compare(0, folder.size() + 1, folder + "/") == 0 &&
           rel.find('/', folder.size() + 1) == std::string::npos;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzHost host;
    std::string root = FreshScratch();
    std::string track = root + "/a/b/track";
    std::filesystem::create_directories(track);
    WriteBytes(track + "/track.dat", data, size);
    auto before = SnapshotFiles(root);

    CDat dat(CreateFileForName);
    FUZZ_CHECK(dat.Open(track + "/track.dat") == 1);
    dat.UnpackAll();
    for (int i = 0; i < dat.GetCount(); ++i) {
        std::string path;
        dat.ExtractMemberTo(*dat.GetMember(i), track + "/out", path);
    }

    auto after = SnapshotFiles(root);
    for (const auto& [rel, bytes] : before) {
        auto it = after.find(rel);
        FUZZ_CHECK(it != after.end() && it->second == bytes);
    }
    for (const auto& [rel, bytes] : after) {
        if (before.count(rel) || rel == "a/b/track/Temp" || rel == "a/b/track/out")
            continue;
        FUZZ_CHECK(IsDirectChild(rel, "a/b/track/Temp") || IsDirectChild(rel, "a/b/track/out"));
        std::string name = rel.substr(rel.rfind('/') + 1);
        FUZZ_CHECK(IsSafeMemberName(name));
        if (name == "track.pck" && IsDirectChild(rel, "a/b/track/Temp"))
            continue;
        // Some member of that name (ignoring case in Temp) has these bytes.
        bool found = false;
        for (int i = 0; i < dat.GetCount() && !found; ++i) {
            const CRavolaFile* f = dat.GetMember(i);
            if (!EqualsNoCase(f->m_Name, name))
                continue;
            BinaryReader in = dat.MemberData(*f);
            found = in.ReadBytes(in.Size()) == bytes;
        }
        FUZZ_CHECK(found);
    }
    // The project lists exactly the members that were written, and counts them.
    auto pck = after.find("a/b/track/Temp/track.pck");
    FUZZ_CHECK(pck != after.end());
    BinaryReader in = ReaderOver(pck->second.data(), pck->second.size());
    PckContents project = ReadPck(in);
    FUZZ_CHECK(project.outputName == "track.dat");
    for (const std::string& m : project.members)
        FUZZ_CHECK(IsSafeMemberName(m) &&
                   std::filesystem::is_regular_file(ResolveInFolder(track + "/Temp", m)));
    return 0;
}
