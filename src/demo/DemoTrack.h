#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct DemoOptions {
    int scale = 1;          // multiplies the circuit's detail: sections, polygons, cameras
    std::uint64_t seed = 1; // the same seed gives the same bytes
};

// What a demo track folder holds, for the summary.
struct DemoReport {
    std::string archivePath;
    std::vector<std::string> members;     // in archive order
    std::vector<std::string> besideFiles; // track.ini, record.ini, the six lines
    double lapMetres = 0;
    int sections = 0;
    int walls = 0;
    int cameras = 0;
    std::size_t nodes = 0; // of the 3DO members
    std::uint64_t archiveBytes = 0;
};

// Writes a complete track folder into `folder` (made when missing): the archive demo.dat,
// packed by the project's own build from a Temp folder of its members, and beside it
// track.ini, record.ini and the six AI lines. Files of the folder with other names are left
// alone. False, with the reasons on the error log, when anything could not be written.
bool MakeDemoTrack(const std::string& folder, const DemoOptions& options, DemoReport* report);

// The circuit as a project: its members written into `temp` (the main ones named `base`.3do,
// .trk and .cam) with the project file `base`.pck listing them for the archive `base`.dat,
// and the description and six lines into `folder`; `pck` gets the project's path. Files of
// the same names are replaced, each atomically; others are left alone.
bool WriteTrackProject(const std::string& folder, const std::string& temp, const std::string& base,
                       const DemoOptions& options, std::string* pck, DemoReport* report);
