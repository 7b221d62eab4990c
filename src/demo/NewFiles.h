#pragma once

#include "documents/NewDocuments.h"

#include <optional>
#include <string>

// File > New without its windows: asks where through the host's file dialog (and before
// writing into a folder that holds files), makes the files and returns the path the editor
// opens; nothing when cancelled or when the files could not be made (after the message why).
std::optional<std::string> MakeNewDocument(NewKind kind);

// The makers themselves. A new track is the demo circuit at its smallest, as a project in
// `place.folder`; false, with the reasons on the error log, when a file could not be written.
bool MakeNewTrack(const NewTrackPlace& place);
// An empty 3DO: its sections and one group node as the root, written atomically to `path`.
bool MakeNew3do(const std::string& path);
