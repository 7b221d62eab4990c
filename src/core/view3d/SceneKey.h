#pragma once

#include "draw/RecordedScene.h"

class C3do;
class ViewCamera;
struct ViewSettings3d;

// Everything a recorded walk of the file depends on: every display setting, the drag state
// when it changes the drawing, the file, its centre, its selected point and the view's edit
// count (bumped by the view on every change to the model). Brings the bounds up to date first,
// as the walk would.
RecordedScene::Key SceneKey(const ViewSettings3d& settings, const ViewCamera& camera, C3do* file,
                            std::int64_t editCount);
// The random-colour cycle moves on with every polygon drawn, so every frame differs.
bool SceneChangesEveryFrame(const ViewSettings3d& settings);
