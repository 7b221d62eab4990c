/*
 * Asks for a target file and for what to export, hands both to ExportModel and reports the
 * outcome. Cancelling or a refused extension ends the command before anything is converted. A
 * failure comes up as a message box; on success the notes go to the error log and the written
 * paths to the output log.
 */
#include "ExportCommand.h"

#include "ExportModel.h"

#include "foundations/Host.h"
#include "foundations/Log.h"
#include "model3do/C3do.h"

#include <filesystem>

namespace bridge {

const char* const kExportAsShownQuestion =
    "Export only what this view shows (its display classes, draw distance, objects and "
    "sprites)?\nNo exports the whole tree.";

bool RunExportModelCommand(C3do& file, const ViewSettings3d& view) {
    FileDialogRequest request;
    request.save = true;
    request.initialName = std::filesystem::path(file.m_Name).stem().string() + ".glb";
    request.defaultExtension = "glb";
    request.filter = kExportModelFilter;
    std::optional<std::string> path = Host().fileDialogs->Run(request);
    if (!path)
        return false;
    if (ModelFormatOf(*path) == ModelFormat::Unknown) {
        ShowMessage("Cannot export to " + *path + ": the name must end in .glb, .gltf or .obj");
        return false;
    }
    // No passes null, which ExportModel takes as the whole tree. The name was checked first, so a
    // bad one costs no question.
    const bool asShown = AskYesNo(kExportAsShownQuestion, Question::Other);
    ExportResult result = ExportModel(file, *path, asShown ? &view : nullptr);
    if (!result.ok) {
        ShowMessage(result.error);
        return false;
    }
    for (const std::string& note : result.notes)
        LogErr() << "Export Model: not exported: " << note << std::endl;
    for (const std::string& written : result.files)
        LogOut() << "Wrote " << written << std::endl;
    return true;
}

} // namespace bridge
