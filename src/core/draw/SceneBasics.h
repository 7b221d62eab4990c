#pragma once

#include "draw/PointTools.h"

class IDevice3D;

// Drawing pieces of the 3D view that belong to no node.
void DrawAxes(IDevice3D& device);
void DrawBoundingBox(IDevice3D& device, const points3d::Bounds& bounds);
// Writes the number at the window position of (x, y, z) under the current matrices.
void DrawNumberLabel(IDevice3D& device, double x, double y, double z, int number);
// The plane Ax + By + Cz + D = 0 as a red square of half-size s with its normal in black.
void DrawPlaneSquare(IDevice3D& device, float a, float b, float c, float d, float s);
