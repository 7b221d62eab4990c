#pragma once

#include "cameras/CameraRecord.h"
#include "documents/Edit.h"

class CCam;
class CCamera;

// A confirmed camera editor: the fourteen values before and after; the name stays.
class CCameraEdit : public CEdit {
public:
    CCameraEdit(CCam* file, CameraRecord& record, const CameraRecord& edited);

protected:
    Change DoApply() override { return Put(m_After); }
    Change DoRevert() override { return Put(m_Before); }

private:
    Change Put(const CameraRecord& values);

    CameraRecord* m_Record;
    CameraRecord m_Before, m_After;
};

// Runs the host's camera editor on a copy of the camera's values; the edit of what it
// confirmed, or null when it was cancelled.
std::unique_ptr<CEdit> ExploreCamera(CCamera& camera);
