#pragma once

class C3do;
class Node;
class Painter2D;

// The node tree seen from above on the 2D track view: polygon edges, object names.
void DrawPlan(Node* node, C3do& file, Painter2D& painter, bool showObjects);
// The file's points as the 2D view draws them: marked ones filled, sprite points with their
// icon.
void DrawPlanPoints(C3do& file, Painter2D& painter);
