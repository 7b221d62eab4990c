/*
 * Turns a confirmed camera dialog into an edit that can be undone, by copying whole records back
 * and forth.
 */
#include "documents/CameraEdit.h"

#include "cameras/Cam.h"
#include "foundations/Host.h"

CCameraEdit::CCameraEdit(CCam* file, CameraRecord& record, const CameraRecord& edited)
    : CEdit("Edit Camera", file), m_Record(&record), m_Before(record), m_After(edited) {
    // Put copies the name along with the values, so both copies must carry the same one.
    m_After.m_Name = record.m_Name;
}

Change CCameraEdit::Put(const CameraRecord& values) {
    *m_Record = values;
    return {ChangeTarget::Record, ChangeKind::Changed, File(), nullptr, -1};
}

std::unique_ptr<CEdit> ExploreCamera(CCamera& camera) {
    if (!camera.m_Record)
        return nullptr;
    CameraRecord copy = *camera.m_Record;
    if (!Host().editors->EditCamera(copy, camera.m_Cam && camera.m_Cam->m_CarCameras))
        return nullptr;
    // The live record is still unchanged here; it changes when the edit is applied.
    return std::make_unique<CCameraEdit>(camera.m_Cam, *camera.m_Record, copy);
}
