#pragma once

#include <string>

class C3do;
struct ViewSettings3d;

namespace bridge {

// The question of File > Export Model... in a 3DO window.
extern const char* const kExportAsShownQuestion;

// File > Export Model...: the save dialog (a .glb named after the file, the three formats),
// whether to export only what the view shows, then the export. A failure is shown in a
// message box and nothing is written; what the formats cannot hold goes to the log. False
// when cancelled or refused.
bool RunExportModelCommand(C3do& file, const ViewSettings3d& view);

} // namespace bridge
