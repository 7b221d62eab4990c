#pragma once

class CTrk;
class Painter2D;
class IDevice3D;

// The 2D view's switches that the track drawing reads.
struct TrackDrawOptions {
    bool showAxis = true;
    bool showWalls = true;
    bool showFilled = false;
    bool showTrackNumbers = false;
};

// The plan of the track: centre line (arcs for curves), wall strips, section markers. Leaves
// the track's blue pen current for the camera markers drawn after it.
void DrawTrack2D(CTrk& trk, Painter2D& painter, const TrackDrawOptions& options, double startX,
                 double startY);
// The track as lines in the current 3D frame: centre line at the centre lateral's heights,
// walls in red where they stand, blue where they are flat.
void DrawTrack3D(CTrk& trk, IDevice3D& device, double startX, double startY);
