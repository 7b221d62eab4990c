/*
 * Draws the AI lines as a chart with one pixel per record, each value scaled by a fixed factor
 * around a horizontal middle line. DrawLpChart picks the lines that are both loaded and switched
 * on, and DrawLine draws the chosen series of each. LpChartSettings holds the switches, which a
 * table of names makes reachable as text.
 */
#include "drawing/LpChart.h"

#include "ailines/Lp.h"
#include "ailines/LpSet.h"
#include "draw/Painter2D.h"

#include <cmath>
#include <functional>

namespace {
const Pen kRed = Pen::Solid(1, {255, 0, 0});
const Pen kBlue = Pen::Solid(1, {0, 0, 255});
const Pen kGreen = Pen::Solid(1, {0, 255, 0});
const Pen kMagenta = Pen::Solid(1, {255, 0, 255});

int Trunc(double v) {
    // Written so that NaN fails the test as well, since converting NaN or an out-of-range double
    // to int is undefined. Values in range are cut towards zero: -2.9 becomes -2.
    if (!(v > -2147483648.0 && v < 2147483647.0))
        return v > 0 ? 2147483647 : -2147483647;
    return static_cast<int>(v);
}

// One row of the series table: the switch that shows it, its pen, how to read it from a record,
// and the pixels per unit.
struct Series {
    bool LpChartSettings::*flag;
    const Pen* pen;
    std::function<double(const LpRecord&)> value;
    double scale;
};

void DrawLine(ICanvas2D& canvas, const CLp& line, const LpChartSettings& s, int left, int mid) {
    const int r = static_cast<int>(line.m_Records.size());
    // Uses the pen still selected: DrawLpChart's black for the first line, one left by the
    // previous line after that.
    canvas.Line({left, mid}, {left + r, mid});
    canvas.SetPen(kRed);
    canvas.Line({left + 10, 10}, {left + 30, 10});
    canvas.Text({left + 34, 7}, "Speed");
    canvas.SetPen(kGreen);
    canvas.Line({left + 10, 30}, {left + 30, 30});
    canvas.Text({left + 34, 27}, "Position?");
    // Series are drawn in this order, later ones on top. With a scale of 50, a speed value of 2
    // lies 100 pixels above the middle. The last two share a colour.
    const Series series[] = {
        {&LpChartSettings::m_ShowSpeed, &kRed, [](const LpRecord& x) { return double(x.value1); },
         50},
        {&LpChartSettings::m_ShowData2, &kBlue, [](const LpRecord& x) { return double(x.value2); },
         500},
        {&LpChartSettings::m_ShowData3, &kGreen, [](const LpRecord& x) { return double(x.value3); },
         20},
        {&LpChartSettings::m_ShowData4, &kMagenta,
         [](const LpRecord& x) { return double(x.value4); }, 1000},
        {&LpChartSettings::m_ShowData5, &kMagenta,
         [](const LpRecord& x) { return double(x.value5); }, 50},
    };
    for (const Series& ser : series) {
        if (!(s.*ser.flag))
            continue;
        canvas.SetPen(*ser.pen);
        ScreenPoint previous{};
        for (int i = 0; i < r; ++i) {
            // Screen Y grows downwards, so the value is subtracted to make positive ones rise.
            ScreenPoint p{
                left + i,
                mid - Trunc(ser.value(line.m_Records[static_cast<std::size_t>(i)]) * ser.scale)};
            // The first record only sets the starting point, so a line with one record draws no
            // curve.
            if (i > 0)
                canvas.Line(previous, p);
            previous = p;
        }
    }
}

// Set and Keys both work from this table: a switch without an entry can't be set by name and isn't
// listed.
const std::pair<const char*, bool LpChartSettings::*> kChartKeys[] = {
    {"m_ShowRace", &LpChartSettings::m_ShowRace},
    {"m_ShowMinRace", &LpChartSettings::m_ShowMinRace},
    {"m_ShowMaxRace", &LpChartSettings::m_ShowMaxRace},
    {"m_ShowPit", &LpChartSettings::m_ShowPit},
    {"m_ShowPass1", &LpChartSettings::m_ShowPass1},
    {"m_ShowPass2", &LpChartSettings::m_ShowPass2},
    {"m_ShowSpeed", &LpChartSettings::m_ShowSpeed},
    {"m_ShowData2", &LpChartSettings::m_ShowData2},
    {"m_ShowData3", &LpChartSettings::m_ShowData3},
    {"m_ShowData4", &LpChartSettings::m_ShowData4},
    {"m_ShowData5", &LpChartSettings::m_ShowData5},
};
} // namespace

bool LpChartSettings::Set(const std::string& key, const std::string& value) {
    // Only the exact texts 0 and 1 pass; any other value leaves the settings untouched, even for a
    // known key.
    if (value != "0" && value != "1")
        return false;
    for (const auto& [name, member] : kChartKeys)
        if (key == name) {
            this->*member = value == "1";
            return true;
        }
    return false;
}

std::vector<std::string> LpChartSettings::Keys() {
    std::vector<std::string> keys;
    for (const auto& key : kChartKeys)
        keys.push_back(key.first);
    return keys;
}

// Switches the five series and leaves the choice of lines alone.
void LpChartSettings::ShowAllData(bool on) {
    m_ShowSpeed = m_ShowData2 = m_ShowData3 = m_ShowData4 = m_ShowData5 = on;
}

int LpChartWidth(const CLpSet& lines) {
    // Counts the race line even when it is hidden. One that is present but empty gives 0, not
    // 1000.
    return lines.m_Race ? static_cast<int>(lines.m_Race->m_Records.size()) : 1000;
}

void DrawLpChart(ICanvas2D& canvas, const CLpSet& lines, const LpChartSettings& s,
                 const ChartArea& area) {
    const int mid = area.top + area.height / 2;
    canvas.SetPen(Pen::StockBlack());
    canvas.Line({area.left, mid}, {area.left + area.width, mid});
    canvas.SetBrush(Brush::Hollow());
    // Also the painting order: the race line comes first, so the other lines are drawn over it.
    const std::pair<bool LpChartSettings::*, const std::unique_ptr<CLp> CLpSet::*> order[] = {
        {&LpChartSettings::m_ShowRace, &CLpSet::m_Race},
        {&LpChartSettings::m_ShowPass1, &CLpSet::m_Pass1},
        {&LpChartSettings::m_ShowPass2, &CLpSet::m_Pass2},
        {&LpChartSettings::m_ShowMinRace, &CLpSet::m_MinRace},
        {&LpChartSettings::m_ShowMaxRace, &CLpSet::m_MaxRace},
        {&LpChartSettings::m_ShowPit, &CLpSet::m_Pit},
    };
    for (const auto& [flag, member] : order)
        if (s.*flag && (lines.*member))
            DrawLine(canvas, *(lines.*member), s, area.left, mid);
    canvas.SetPen(Pen::StockBlack());
}
