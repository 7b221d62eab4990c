/*
 * Keeps the 2D drawing calls it receives in m_Ops, in call order, each with a copy of the pen and
 * brush current at that moment. SetPen and SetBrush add no entry and leave earlier entries as they
 * were. The drawing overrides go through Add, and a caller reads m_Ops directly or filters it by
 * kind with Of.
 */
#pragma once

#include "draw/Painter2D.h"

#include <string>
#include <vector>

// A canvas that records each operation with the pen and brush current at the time.
class RecordingCanvas2D : public ICanvas2D {
public:
    enum class Op { Line, Rectangle, Polygon, Arc, Text, Icon };
    struct Recorded {
        Op op = Op::Line;
        std::vector<ScreenPoint> points; // Arc: top-left, bottom-right, start, end
        std::string text;
        int resource = 0;
        Pen pen;
        Brush brush;
    };

    void SetPen(const Pen& pen) override { m_Pen = pen; }
    void SetBrush(const Brush& brush) override { m_Brush = brush; }
    void Line(ScreenPoint from, ScreenPoint to) override { Add(Op::Line, {from, to}); }
    void Rectangle(ScreenPoint a, ScreenPoint b) override { Add(Op::Rectangle, {a, b}); }
    void Polygon(const std::vector<ScreenPoint>& points) override { Add(Op::Polygon, points); }
    void Arc(ScreenPoint topLeft, ScreenPoint bottomRight, ScreenPoint start,
             ScreenPoint end) override {
        Add(Op::Arc, {topLeft, bottomRight, start, end});
    }
    void Text(ScreenPoint at, const std::string& text) override {
        // Add must come first, because it appends the entry with an empty text and back() then
        // refers to it.
        Add(Op::Text, {at});
        m_Ops.back().text = text;
    }
    void Icon(int resource, ScreenPoint at) override {
        Add(Op::Icon, {at});
        m_Ops.back().resource = resource;
    }

    std::vector<Recorded> Of(Op op) const {
        std::vector<Recorded> out;
        for (const auto& r : m_Ops)
            if (r.op == op)
                out.push_back(r);
        return out;
    }

    std::vector<Recorded> m_Ops;
    Pen m_Pen = Pen::StockBlack();
    Brush m_Brush = Brush::Solid({255, 255, 255});

private:
    void Add(Op op, std::vector<ScreenPoint> points) {
        // The values follow the field order of Recorded, so reordering that struct means
        // reordering this list.
        m_Ops.push_back({op, std::move(points), {}, 0, m_Pen, m_Brush});
    }
};
