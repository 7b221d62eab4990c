#pragma once

#include "draw/Painter2D.h"
#include "drawing/LpChart.h"

#include <string>
#include <vector>

class CLp;

// The chart as a person reads it: one band per record value shown, each with its own value
// axis, the records along a shared axis below, and a legend naming every curve in its colour.
// It fills the area it is given, so it follows its window's size. The window shows it; the
// classic drawing (DrawLpChart) stays what printing and `stradel chart` draw by default.

// A value axis's marks: round steps (1, 2 or 5 times a power of ten) covering [low, high],
// about `most` of them, with their texts.
struct AxisTick {
    double value;
    std::string text;
    bool operator==(const AxisTick&) const = default;
};
std::vector<AxisTick> AxisTicks(double low, double high, int most);

// One curve: a line's series, named "Speed - race", in its own colour.
struct LpCurve {
    const CLp* line;
    int series; // 0..4: record values 1..5
    std::string name;
    RgbColour colour;
};
// The curves the settings show, in drawing order (by series, then line), each colour distinct.
std::vector<LpCurve> LpChartCurves(const CLpSet& lines, const LpChartSettings& settings);
// The series' name and what its axis is titled.
const char* LpSeriesName(int series);
const char* LpSeriesAxisTitle(int series);
// A record value of a series.
double LpSeriesValue(const CLp& line, int series, int record);

void DrawLpChartPlotted(ICanvas2D& canvas, const CLpSet& lines, const LpChartSettings& settings,
                        const ChartArea& area);
