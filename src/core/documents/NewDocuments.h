#pragma once

#include "documents/DocumentTypes.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// What File > New can make, and the rules of where it goes; the making itself is the demo
// generator's (`demo/NewFiles.h`), which owns the builders.
enum class NewKind { Track, Object3do };

struct NewChoice {
    NewKind kind;
    std::string label;  // the chooser's line
    DocumentType opens; // the document type the new file opens as
};

// The kinds whose document type the editor has registered, in the chooser's order.
std::vector<NewChoice> NewChoices(const std::function<bool(DocumentType)>& registered);

// A new track's name is its folder's name, and its main members are named after it: an
// archive holds names of at most 12 characters, so it has 1 to 8 letters, digits, '-' or '_'.
// The message why a name cannot be one, or nothing.
std::optional<std::string> NewTrackNameProblem(const std::string& name);

// Where a new track chosen as `folder` goes: the folder, its name, and the project file the
// editor opens (folder/Temp/name.pck).
struct NewTrackPlace {
    std::string folder;
    std::string name;
    std::string project;
    std::string archive; // name.dat, what Build writes beside Temp
    bool occupied = false; // the folder exists and holds something
};
// Nothing when the path cannot be a track folder (after the message why: a bad name, a file).
std::optional<NewTrackPlace> PlanNewTrack(const std::string& folder);

// The question before writing into a folder that already holds files.
std::string NewTrackReplaceQuestion(const NewTrackPlace& place);

// The file dialog requests of the two kinds.
struct FileDialogRequest;
FileDialogRequest NewTrackRequest();
FileDialogRequest New3doRequest();
