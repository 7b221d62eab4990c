/*
 * Marks cameras in the plan view and the 3D view. The plan version asks for a placement on the
 * track for each camera it is given, while the two 3D versions take floats 1 to 3 of a record
 * directly as x, y and z, and draw only for the Car variant.
 */
#include "drawing/CameraDrawing.h"

#include "cameras/Cam.h"
#include "cameras/CameraPlacement.h"
#include "draw/Device3D.h"
#include "draw/Painter2D.h"
#include "draw/SceneBasics.h"

namespace {
constexpr int kCameraIcon = 136;
}

void DrawCameras2D(CCam& cam, Painter2D& painter, CTrk& trk) {
    cam.ForEachCamera([&](CameraRecord& camera) {
        auto marker = PlaceCamera(trk, camera);
        // A camera that gets no placement is skipped, and the remaining ones are still drawn.
        if (!marker)
            return;
        painter.Icon(kCameraIcon, marker->qx, marker->qy);
        painter.Line(marker->px, marker->py, marker->qx, marker->qy);
        painter.Text(marker->qx + 20, marker->qy + 16, camera.m_Name);
    });
}

void DrawCameras3D(CCam& cam, IDevice3D& device) {
    if (cam.m_Variant != CCam::Variant::Car)
        return;
    device.PointSize(5);
    device.Colour(0, 1, 0);
    device.Begin(Primitive::Points);
    for (const CameraRecord& c : cam.m_First)
        device.Vertex(c.Float(1), c.Float(2), c.Float(3));
    device.End();
}

void DrawCameraNumbers(CCam& cam, IDevice3D& device, const double centre[3], bool showNumbers) {
    if (cam.m_Variant != CCam::Variant::Car)
        return;
    device.PushMatrix();
    device.Scale(3, 3, 3);
    device.Translate(-centre[0], -centre[1], -centre[2]);
    if (showNumbers) {
        // Labels count from 0 in list order, so a number is the camera's position in m_First.
        int i = 0;
        for (const CameraRecord& c : cam.m_First)
            DrawNumberLabel(device, c.Float(1), c.Float(2), c.Float(3), i++);
    }
    device.PopMatrix();
}
