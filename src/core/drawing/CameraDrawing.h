#pragma once

class CCam;
class CTrk;
class Painter2D;
class IDevice3D;

// Television camera markers along the track, placed on the geometry of the track's last
// drawing: icon, line to the centre line, name.
void DrawCameras2D(CCam& cam, Painter2D& painter, CTrk& trk);
// Car cameras as green points; leaves the point size at 5.
void DrawCameras3D(CCam& cam, IDevice3D& device);
// Car camera numbers, in the 3D file's frame (scale 3, centred).
void DrawCameraNumbers(CCam& cam, IDevice3D& device, const double centre[3], bool showNumbers);
