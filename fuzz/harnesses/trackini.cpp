// track.ini: the five values of section "track", lines of any length, and its tree items.

#include "FuzzSupport.h"

#include "archive/Ini.h"
#include "foundations/MemoryTreePanel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzHost host;
    std::string dir = FreshScratch();
    WriteBytes(dir + "/track.ini", data, size);
    CTrackIni ini;
    FUZZ_CHECK(ini.LoadFromPath(dir + "/track.ini") == 1);
    for (const std::string* v : {&ini.m_TrackName, &ini.m_TrackNameShort, &ini.m_TrackNumTurns,
                                 &ini.m_TrackLength, &ini.m_TrackAltitude})
        FUZZ_CHECK(*v == "NULL" || (v->size() <= 255 && v->size() <= size));
    MemoryTreePanel panel;
    ini.AddToTree(panel.GetRootItem(), panel);
    // The file item, "Track" and its five lines, under "All Objects".
    FUZZ_CHECK(DigestTree(panel, true).lines == 8);

    CIni record;
    FUZZ_CHECK(record.LoadFromPath(dir + "/track.ini") == 1);
    return 0;
}
