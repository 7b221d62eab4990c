#pragma once

#include "cameras/CameraRecord.h"

#include <optional>

class CTrk;

// Where a television camera's marker goes on the track, metres: P on the centre line at the
// camera's distance, Q the camera itself, value 2 metres to the left of P.
struct CameraMarker {
    double px = 0, py = 0;
    double qx = 0, qy = 0;
};

// Uses the section geometry of the track's last centre-line walk. None when the camera's
// distance lies at or beyond the end of the track.
std::optional<CameraMarker> PlaceCamera(CTrk& trk, const CameraRecord& camera);
