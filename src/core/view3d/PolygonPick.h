#pragma once

class C3do;
class Node;
class ViewCamera;
struct SceneCaches;
struct ViewSettings3d;

// The polygon of the file's own tree drawn nearest the viewer under the click (x, y in the
// view's pixels, from the top), as the view draws the file (its classes, switches and draw
// distance); null when the click is on none of them. Polygons of placed sub-objects belong to
// other files and are not picked.
Node* PickPolygon(C3do& file, const ViewSettings3d& settings, const ViewCamera& camera,
                  SceneCaches& caches, int x, int y);
