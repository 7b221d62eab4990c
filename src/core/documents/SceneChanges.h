#pragma once

struct Change;
class LiveScene;

// Tells a 3D view's scene what a change of its document touched: the points it only moved,
// when it says so (and its point is where it says), else anything.
void NoteChange(LiveScene& scene, const Change& change);
