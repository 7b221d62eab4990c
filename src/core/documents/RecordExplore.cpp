/*
 * Opens the editor that fits a record's class and hands the outcome to the target document. Track
 * records are edited on a copy, so the record itself waits for the returned edit to be done; a
 * camera's edit takes the same route through Do. Nodes and points instead pass the target to their
 * own editors.
 */
#include "documents/RecordExplore.h"

#include "cameras/Camera.h"
#include "documents/CameraEdit.h"
#include "documents/NodeDialogs.h"
#include "documents/PointsEditor.h"
#include "model3do/Node.h"
#include "documents/RecordEdits.h"
#include "foundations/Host.h"
#include "model3do/Tables.h"

namespace {
template <class Record> std::unique_ptr<CEdit> EditCopy(Record& record) {
    Record copy = record;
    // The host's editor works on the local copy; when it returns false the copy is dropped and no
    // edit is made.
    if (!Host().editors->EditTrackRecord(copy))
        return nullptr;
    return MakeTrackRecordEdit(record, copy);
}
} // namespace

std::unique_ptr<CEdit> ExploreTrackRecord(Observer& record) {
    if (auto* s = dynamic_cast<TrackSection*>(&record))
        return EditCopy(*s);
    if (auto* w = dynamic_cast<WallSection*>(&record))
        return EditCopy(*w);
    if (auto* a = dynamic_cast<AltitudeSection*>(&record))
        return EditCopy(*a);
    return nullptr;
}

void ExplorePoint(CEditableDocument& target, Point3D& point, CMy3DOEditorDoc* document) {
    CPtsEdit dialog(target, point, document);
    if (RunDialog(dialog))
        dialog.OnOk();
}

bool ExploreRecordThrough(CEditableDocument& target, Observer& record,
                          CMy3DOEditorDoc* document) {
    if (dynamic_cast<TrackSection*>(&record) || dynamic_cast<WallSection*>(&record) ||
        dynamic_cast<AltitudeSection*>(&record)) {
        target.Do(ExploreTrackRecord(record));
        // True means that the object has an editor here, not that a value changed: a cancelled
        // editor ends here too.
        return true;
    }
    if (auto* camera = dynamic_cast<CCamera*>(&record)) {
        target.Do(ExploreCamera(*camera));
        return true;
    }
    if (auto* node = dynamic_cast<Node*>(&record)) {
        EditNode(*node, &target);
        return true;
    }
    if (auto* point = dynamic_cast<Point3D*>(&record)) {
        ExplorePoint(target, *point, document);
        return true;
    }
    return false;
}
