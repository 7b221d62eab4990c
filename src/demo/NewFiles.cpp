/*
 * Makes the files behind a new document, a small demo track or an empty 3DO, and gives back the
 * path to open. MakeNewDocument does the asking and stops with nothing at the first cancel,
 * refusal or failure. The two makers ask nothing and can be called on their own.
 */
#include "demo/NewFiles.h"

#include "demo/DemoTrack.h"
#include "demo/ModelBuilder.h"
#include "foundations/AtomicFile.h"
#include "foundations/Host.h"
#include "foundations/Log.h"
#include "model3do/Groups.h"

#include <filesystem>

namespace fs = std::filesystem;

bool MakeNewTrack(const NewTrackPlace& place) {
    std::string pck;
    if (!WriteTrackProject(place.folder, (fs::path(place.folder) / "Temp").string(), place.name,
                           DemoOptions{1, 1}, &pck, nullptr))
        return false;
    // MakeNewDocument returns the planned path, so the project really written must have that same
    // path, compared as text.
    return pck == place.project;
}

bool MakeNew3do(const std::string& path) {
    ModelBuilder builder(fs::path(path).filename().string());
    NodeFour* root = builder.Make<NodeFour>(nullptr);
    builder.Finish(root);
    AtomicFileWriter file(path);
    if (!file.IsOpen()) {
        LogErr() << "Cannot open " << path << " for writing : " << file.ErrorText() << std::endl;
        return false;
    }
    // Commit runs only after a clean write, so a failed one does not replace a file already at the
    // path.
    if (!WriteModel(builder.Model(), file.Stream()) || !file.Commit()) {
        LogErr() << "Cannot write " << path << " : " << file.ErrorText() << std::endl;
        return false;
    }
    return true;
}

std::optional<std::string> MakeNewDocument(NewKind kind) {
    if (kind == NewKind::Object3do) {
        // The save dialog asks before it names a file that exists.
        std::optional<std::string> path = Host().fileDialogs->Run(New3doRequest());
        if (!path || !MakeNew3do(*path))
            return std::nullopt;
        return path;
    }
    std::optional<std::string> folder = Host().fileDialogs->Run(NewTrackRequest());
    if (!folder)
        return std::nullopt;
    std::optional<NewTrackPlace> place = PlanNewTrack(*folder);
    if (!place)
        return std::nullopt;
    // The question comes before anything is written, so a no leaves the folder as it was.
    if (place->occupied &&
        !Host().messages->AskYesNo(NewTrackReplaceQuestion(*place), Question::ReplaceFile))
        return std::nullopt;
    if (!MakeNewTrack(*place)) {
        Host().messages->MessageBox("Cannot make the track in " + place->folder);
        return std::nullopt;
    }
    return place->project;
}
