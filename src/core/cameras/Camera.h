#pragma once

#include "cameras/CameraRecord.h"
#include "foundations/Observer.h"

#include <functional>

class CCam;

// A camera as the tree shows it; exploring it opens the camera editor.
class CCamera : public Observer {
public:
    CCamera(CCam* owner, CameraRecord* record)
        : Observer(KIND_CAM), m_Cam(owner), m_Record(record) {}
    void Explore() override;

    CCam* m_Cam;
    CameraRecord* m_Record;
};

