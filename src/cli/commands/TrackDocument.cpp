/*
 * Opens a document for a command and insists that it is a track, setting the exit status to usage
 * or failure before returning false.
 */
#include "commands/TrackDocument.h"

#include "Commands.h"

#include "foundations/Log.h"

bool OpenTrackFor(const char* command, CliDocument& doc, const std::string& path, int& status) {
    if (DocumentKindOf(path) != DocumentKind::Track) {
        LogErr() << command << ": " << path << " is not a .dat, .pck or .trk file" << std::endl;
        status = kExitUsage;
        return false;
    }
    if (!doc.Open(FileTarget{path, ""}) || !doc.Track()) {
        status = kExitFailed;
        return false;
    }
    return true;
}
