/*
 * Decides what File > New offers and where the result goes: it filters the choices, checks a
 * track's name, derives the track's paths from the chosen folder and fills in the file dialog
 * requests. Nothing is written to disk here; PlanNewTrack only looks at the folder and shows a
 * message when it refuses one.
 */
#include "documents/NewDocuments.h"

#include "foundations/Format.h"
#include "foundations/Host.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

std::vector<NewChoice> NewChoices(const std::function<bool(DocumentType)>& registered) {
    static const NewChoice kAll[] = {
        {NewKind::Track, "Track (a small circuit, as a project)", DocumentType::TrackProject},
        {NewKind::Object3do, "3DO Object (an empty object)", DocumentType::Object3do},
    };
    std::vector<NewChoice> choices;
    for (const NewChoice& c : kAll)
        if (registered(c.opens))
            choices.push_back(c);
    return choices;
}

std::optional<std::string> NewTrackNameProblem(const std::string& name) {
    bool plain = !name.empty() && name.size() <= 8;
    // Characters are compared with plain ranges, so the locale has no say and an accented letter
    // is refused.
    for (char c : name)
        plain = plain && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_');
    if (plain)
        return std::nullopt;
    return StrFormat("\"%s\" cannot name a track: its folder's name names its files, so it "
                     "must be 1 to 8 letters, digits, '-' or '_'.",
                     name.c_str());
}

std::optional<NewTrackPlace> PlanNewTrack(const std::string& folder) {
    // A path with a trailing separator has an empty file name, so /t/oval/ is cut back to /t/oval
    // and the name becomes oval.
    fs::path path = fs::path(folder).lexically_normal();
    if (!path.has_filename())
        path = path.parent_path();
    NewTrackPlace place;
    place.folder = path.string();
    place.name = path.filename().string();
    if (auto problem = NewTrackNameProblem(place.name)) {
        Host().messages->MessageBox(*problem);
        return std::nullopt;
    }
    // With an error code these queries return false instead of throwing, so a folder that does not
    // exist yet passes.
    std::error_code ec;
    if (fs::exists(path, ec) && !fs::is_directory(path, ec)) {
        Host().messages->MessageBox(
            StrFormat("%s is a file, not a folder.", place.folder.c_str()));
        return std::nullopt;
    }
    // For /t/oval the project is /t/oval/Temp/oval.pck, while the archive is just oval.dat without
    // a folder.
    place.project = (path / "Temp" / (place.name + ".pck")).string();
    place.archive = place.name + ".dat";
    // A folder whose contents cannot be read counts as occupied, since is_empty returns false on
    // an error.
    place.occupied = fs::is_directory(path, ec) && !fs::is_empty(path, ec);
    return place;
}

std::string NewTrackReplaceQuestion(const NewTrackPlace& place) {
    return StrFormat("%s already exists.\nDo you want to replace the new track's files in it?",
                     place.folder.c_str());
}

FileDialogRequest NewTrackRequest() {
    FileDialogRequest request;
    request.save = true;
    request.initialName = "newtrack";
    request.filter = "Track Folder (*)|*|";
    return request;
}

FileDialogRequest New3doRequest() {
    FileDialogRequest request;
    request.save = true;
    request.initialName = "object.3do";
    request.defaultExtension = "*.3do";
    request.filter = "Ravola 3DO Files (*.3do)|*.3do|";
    return request;
}
