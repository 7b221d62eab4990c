#pragma once

#include "documents/Edit.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class C3do;
class Point3D;

using PointXyz = std::array<double, 3>;
PointXyz PositionOf(const Point3D& point);

// A point given new coordinates: a drag in the 2D or 3D view (one edit per drag), the points
// editor's Update or OK.
class CPointMoveEdit : public CEdit {
public:
    CPointMoveEdit(std::string text, Point3D& point, const PointXyz& before, const PointXyz& after);

protected:
    Change DoApply() override { return Put(m_After); }
    Change DoRevert() override { return Put(m_Before); }

private:
    Change Put(const PointXyz& xyz);

    Point3D* m_Point;
    PointXyz m_Before, m_After;
};

// "Replace X's" (axis 0), "Replace Y's" (1), "Replace Z's" (2): every point whose coordinate
// lies within 0.01 of the old value (in single precision) gets the new value.
class CReplaceCoordinatesEdit : public CEdit {
public:
    CReplaceCoordinatesEdit(C3do& file, int axis, float oldValue, float newValue);
    // How many points the replacement changes.
    std::size_t Count() const { return m_Points.size(); }

protected:
    Change DoApply() override { return Put(true); }
    Change DoRevert() override { return Put(false); }

private:
    Change Put(bool after);

    C3do* m_3do;
    int m_Axis;
    double m_New;
    std::vector<std::pair<Point3D*, double>> m_Points; // each point and its value before
    std::vector<std::int32_t> m_Indices;               // their places in the table
};

// The texts of the replace dialog for an axis: "Old X Value", "New X Value" ...
const char* ReplaceOldLabel(int axis);
const char* ReplaceNewLabel(int axis);
