/*
 * Carries out the track commands that work on the main TRK and camera files: two CSV exports and
 * the track update. The exports pass a writing function to ExportCsv, which settles the path and
 * writes the file; the update goes through Do as an edit.
 */
#include "documents/DatDocument.h"

#include "archive/Dat.h"
#include "cameras/Cam.h"
#include "documents/UpdateTrackEdit.h"
#include "foundations/AtomicFile.h"
#include "foundations/Host.h"
#include "track/Trk.h"

#include <functional>

namespace {
// The document's CSV exports: the save dialog unless a path is given, then the table. The
// dialog opens in the track's folder, not wherever the program was started.
bool ExportCsv(const std::string* path, const std::string& folder, const char* defaultName,
               const std::function<void(std::ostream&)>& write) {
    std::string target;
    if (path) {
        target = *path;
    } else {
        FileDialogRequest request;
        request.save = true;
        request.defaultExtension = "csv";
        request.initialName = folder + defaultName;
        request.filter = "Comma Separated Text(*.csv)|*.csv|All Files (*.*)|*.*|";
        auto chosen = Host().fileDialogs->Run(request);
        // Cancelling is not an error, so no message is shown.
        if (!chosen)
            return false;
        target = *chosen;
    }
    AtomicFileWriter file(target);
    // The table counts as written only once Commit succeeds. A failed open and a failed commit
    // both end in the message below.
    if (file.IsOpen()) {
        write(file.Stream());
        if (file.Commit())
            return true;
    }
    ShowMessage(std::string("Cannot open ") + defaultName);
    return false;
}
} // namespace

std::string CDatDocument::TrackFolder() const {
    return m_Dat ? m_Dat->TrackFolder() : std::string();
}

CTrk* CDatDocument::MainTrk() const {
    // The cast gives null both for a missing main file and for a member of another type, so
    // callers need a single test.
    return dynamic_cast<CTrk*>(m_MainTrk);
}

CCam* CDatDocument::MainCam() const {
    return dynamic_cast<CCam*>(m_MainCam);
}

bool CDatDocument::OnExportTrk(const std::string* path) {
    CTrk* trk = MainTrk();
    if (!trk)
        return false;
    return ExportCsv(path, TrackFolder(), "track.csv", [trk](std::ostream& out) { trk->ExportCsv(out); });
}

bool CDatDocument::OnExportCam(const std::string* path) {
    CCam* cam = MainCam();
    if (!cam)
        return false;
    return ExportCsv(path, TrackFolder(), "cameras.csv", [cam](std::ostream& out) { cam->ExportCsv(out); });
}

bool CDatDocument::OnUpdateTrack() {
    CTrk* trk = MainTrk();
    if (!trk) {
        ShowMessage("No Track Present");
        return false;
    }
    Do(CUpdateTrackEdit::Compute(*trk));
    return true;
}
