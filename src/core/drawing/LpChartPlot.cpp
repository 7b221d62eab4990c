/*
 * Draws the same lines and series as a plot with a legend, a shared record axis and one band per
 * series with its own value axis. LpChartCurves turns the settings into a list of curves grouped
 * by series, and the legend, the bands and the plotting all work from that list. AxisTicks
 * supplies round marks for both axes, and each band fits its range to the finite values of its
 * curves.
 */
#include "drawing/LpChartPlot.h"

#include "ailines/Lp.h"
#include "ailines/LpSet.h"
#include "foundations/Format.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace {
// One series: its switch, its legend name and its axis title. A row's position in kSeries is the
// series number, so the rows must keep the order of the cases in LpSeriesValue.
struct SeriesInfo {
    bool LpChartSettings::*flag;
    const char* name;
    const char* axis;
};
// The file gives the values no unit: the axes are titled by the record value they show.
const SeriesInfo kSeries[] = {
    {&LpChartSettings::m_ShowSpeed, "Speed", "Speed (value 1)"},
    {&LpChartSettings::m_ShowData2, "Data2", "Data2 (value 2)"},
    {&LpChartSettings::m_ShowData3, "Data3", "Position? (value 3)"},
    {&LpChartSettings::m_ShowData4, "Data4", "Data4 (value 4)"},
    {&LpChartSettings::m_ShowData5, "Data5", "Data5 (value 5, whole)"},
};

// One line: its switch, the set's member that holds it, and the name used in the legend.
struct LineSlot {
    bool LpChartSettings::*flag;
    const std::unique_ptr<CLp> CLpSet::*member;
    const char* name;
};
const LineSlot kLines[] = {
    {&LpChartSettings::m_ShowRace, &CLpSet::m_Race, "race"},
    {&LpChartSettings::m_ShowPass1, &CLpSet::m_Pass1, "pass1"},
    {&LpChartSettings::m_ShowPass2, &CLpSet::m_Pass2, "pass2"},
    {&LpChartSettings::m_ShowMinRace, &CLpSet::m_MinRace, "minrace"},
    {&LpChartSettings::m_ShowMaxRace, &CLpSet::m_MaxRace, "maxrace"},
    {&LpChartSettings::m_ShowPit, &CLpSet::m_Pit, "pit"},
};

// Colours far apart from each other and from the white ground, dark enough for text.
const RgbColour kPalette[] = {
    {214, 39, 40},  {31, 119, 180}, {44, 160, 44},  {148, 103, 189}, {255, 127, 14},
    {23, 190, 207}, {140, 86, 75},  {227, 119, 194}, {127, 127, 127}, {188, 189, 34},
    {0, 0, 128},    {128, 0, 0},
};

constexpr int kCharWidth = 7;   // a text's width is estimated: the canvas has no metrics
constexpr int kTextHeight = 14;
constexpr int kLeftMargin = 64; // the value axes' marks
constexpr int kBottomMargin = 34;
constexpr int kGap = 8;

// Rounds to a pixel, with halves going away from zero, and limits the result to a billion either
// way. NaN fails the first test and gets the lower limit. The limits leave room in an int for the
// small offsets added to the result.
int Px(double v) {
    if (!(v > -1e9))
        return -1000000000;
    return v > 1e9 ? 1000000000 : static_cast<int>(std::lround(v));
}
} // namespace

// The number is used as an index without a check, so it must be 0 to 4.
const char* LpSeriesName(int series) {
    return kSeries[series].name;
}
const char* LpSeriesAxisTitle(int series) {
    return kSeries[series].axis;
}

// The record index must be valid for this line. Any series number outside 0 to 3 reads the fifth
// value.
double LpSeriesValue(const CLp& line, int series, int record) {
    const LpRecord& r = line.m_Records[static_cast<std::size_t>(record)];
    switch (series) {
    case 0: return r.value1;
    case 1: return r.value2;
    case 2: return r.value3;
    case 3: return r.value4;
    default: return r.value5;
    }
}

// Places marks at multiples of a round step, 1, 2 or 5 times a power of ten. For 0 to 100 with
// most at 5 the step is 20, which gives six marks, so most is a guide and not a limit. Ends that
// aren't finite, or a most below 1, give no marks.
std::vector<AxisTick> AxisTicks(double low, double high, int most) {
    std::vector<AxisTick> ticks;
    if (!std::isfinite(low) || !std::isfinite(high) || most < 1)
        return ticks;
    if (high < low)
        std::swap(low, high);
    // A range of zero would put log10(0) into the step, so it is widened by one each way: 5 to 5
    // becomes 4 to 6.
    if (high == low) {
        low -= 1;
        high += 1;
    }
    const double rough = (high - low) / most;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    // The round step nearest the rough one (by ratio), so the count stays about `most`.
    double step = power;
    // The 10 is needed for rough steps just below the next power: a rough step of 8 is nearer to
    // 10 than to 5 by ratio.
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (std::fabs(std::log(m * power / rough)) < std::fabs(std::log(step / rough)))
            step = m * power;
    // A step of 0.2 needs one decimal, a step of 20 none. The small addition keeps a logarithm
    // that lands just below a whole number from adding a decimal.
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    // Multiplying k by the step keeps rounding errors from adding up, and the slack keeps marks
    // that fall exactly on either end.
    for (double k = std::ceil(low / step - 1e-9); k * step <= high + step * 1e-9; k += 1) {
        double v = k * step;
        // Turns a tiny remainder or a negative zero into plain 0, which would otherwise print with
        // a minus sign.
        if (std::fabs(v) < step * 1e-9)
            v = 0;
        ticks.push_back({v, StrFormat("%.*f", decimals, v)});
        // Also ends the loop when k is so large that adding 1 no longer changes it.
        if (ticks.size() > 1000)
            break;
    }
    return ticks;
}

std::vector<LpCurve> LpChartCurves(const CLpSet& lines, const LpChartSettings& s) {
    std::vector<LpCurve> curves;
    // Series outside, lines inside: all curves of a series stand together, and DrawLpChartPlotted
    // relies on that to find its bands. The curves point into the set, so it must outlive them.
    for (int series = 0; series < static_cast<int>(std::size(kSeries)); ++series) {
        if (!(s.*kSeries[series].flag))
            continue;
        for (const LineSlot& slot : kLines) {
            const CLp* line = (lines.*slot.member).get();
            if (!(s.*slot.flag) || !line)
                continue;
            // The colour follows the position among the shown curves, so hiding one recolours
            // those after it. The thirteenth curve starts the twelve colours again.
            const RgbColour colour = kPalette[curves.size() % std::size(kPalette)];
            curves.push_back({line, series, StrFormat("%s - %s", kSeries[series].name, slot.name),
                              colour});
        }
    }
    return curves;
}

void DrawLpChartPlotted(ICanvas2D& canvas, const CLpSet& lines, const LpChartSettings& s,
                        const ChartArea& area) {
    const std::vector<LpCurve> curves = LpChartCurves(lines, s);
    canvas.SetBrush(Brush::Hollow());

    // The legend: every curve, a stroke of its colour and its name, in rows across the top.
    int x = area.left + kLeftMargin, y = area.top + 4;
    const int right = area.left + area.width - kGap;
    for (const LpCurve& c : curves) {
        // Stroke and gap, estimated text, then space before the next entry: a 12-letter name takes
        // 24 + 84 + 16 = 124 pixels.
        const int width = 24 + kCharWidth * static_cast<int>(c.name.size()) + 16;
        // The second test keeps an entry wider than the whole row from leaving an empty row above
        // it.
        if (x + width > right && x > area.left + kLeftMargin) {
            x = area.left + kLeftMargin;
            y += kTextHeight + 4;
        }
        canvas.SetPen(Pen::Solid(3, c.colour));
        canvas.Line({x, y + kTextHeight / 2}, {x + 20, y + kTextHeight / 2});
        canvas.SetPen(Pen::StockBlack());
        canvas.Text({x + 24, y}, c.name);
        x += width;
    }
    const int plotTop = curves.empty() ? area.top + kGap : y + kTextHeight + kGap;
    const int plotLeft = area.left + kLeftMargin;
    // At least one pixel wide and high, however small the area is.
    const int plotRight = std::max(plotLeft + 1, right);
    const int plotBottom = std::max(plotTop + 1, area.top + area.height - kBottomMargin);

    // The records along the bottom.
    int records = 0;
    // The longest shown curve sets the axis, so a shorter one ends before the right edge.
    for (const LpCurve& c : curves)
        records = std::max(records, static_cast<int>(c.line->m_Records.size()));
    // At least 1, because sx divides by it and a single record would make it 0.
    const double lastRecord = std::max(1, records - 1);
    auto sx = [&](double record) {
        return Px(plotLeft + record / lastRecord * (plotRight - plotLeft));
    };
    canvas.SetPen(Pen::StockBlack());
    canvas.Line({plotLeft, plotBottom}, {plotRight, plotBottom});
    const int mostX = std::max(1, (plotRight - plotLeft) / 70);
    for (const AxisTick& t : AxisTicks(0, lastRecord, mostX)) {
        // Records have whole numbers, so the marks in between that a short line gets from a step
        // such as 0.2 are left out.
        if (t.value != std::floor(t.value))
            continue;
        const int px = sx(t.value);
        canvas.Line({px, plotBottom}, {px, plotBottom + 4});
        canvas.Text({px - kCharWidth * static_cast<int>(t.text.size()) / 2, plotBottom + 5},
                    t.text);
    }
    canvas.Text({(plotLeft + plotRight) / 2 - 3 * kCharWidth, plotBottom + 5 + kTextHeight},
                "Record");

    // One band per series shown, its own value axis fitted to its curves.
    std::vector<int> bands;
    // A new band starts where the series changes from one curve to the next.
    for (const LpCurve& c : curves)
        if (bands.empty() || bands.back() != c.series)
            bands.push_back(c.series);
    // Has to return here, since the band height below divides by the number of bands.
    if (bands.empty()) {
        canvas.Text({plotLeft + kGap, plotTop}, "No line or value shown");
        return;
    }
    const double bandHeight = double(plotBottom - plotTop) / bands.size();
    for (std::size_t b = 0; b < bands.size(); ++b) {
        const int top = Px(plotTop + b * bandHeight);
        // Every band but the last gives up a gap at its foot: three bands in 300 pixels start at
        // 0, 100 and 200, and the first ends at 92.
        const int bottom = Px(plotTop + (b + 1) * bandHeight) - (b + 1 < bands.size() ? kGap : 0);
        double low = std::numeric_limits<double>::infinity(), high = -low;
        for (const LpCurve& c : curves)
            if (c.series == bands[b])
                for (int i = 0; i < static_cast<int>(c.line->m_Records.size()); ++i) {
                    const double v = LpSeriesValue(*c.line, c.series, i);
                    if (std::isfinite(v)) {
                        low = std::min(low, v);
                        high = std::max(high, v);
                    }
                }
        // True only when no finite value was found, as low then is still above high.
        if (!(low <= high))
            low = high = 0;
        const std::vector<AxisTick> ticks =
            AxisTicks(low, high, std::max(2, (bottom - top - kTextHeight) / 22));
        // Widens the range to the outer marks where they lie beyond the values: a flat curve at 5
        // gets an axis from 4 to 6.
        if (!ticks.empty()) {
            low = std::min(low, ticks.front().value);
            high = std::max(high, ticks.back().value);
        }
        // Keeps sy from dividing by zero when the marks added no spread.
        if (high == low)
            high = low + 1;
        const int valueTop = top + kTextHeight + 2;
        // Maps low to 3 pixels above the band's foot and high to just under the title. With top 0,
        // bottom 119 and a range of 0 to 100, the value 50 lands at 116 - 50 = 66.
        auto sy = [&](double v) {
            // Clear of the frame, so the lowest values do not hide in it.
            return Px(bottom - 3 - (v - low) / (high - low) * (bottom - 3 - valueTop));
        };
        canvas.SetPen(Pen::StockBlack());
        canvas.Rectangle({plotLeft, top}, {plotRight, bottom});
        canvas.Text({plotLeft + 4, top + 1}, LpSeriesAxisTitle(bands[b]));
        for (const AxisTick& t : ticks) {
            const int py = sy(t.value);
            canvas.Line({plotLeft - 4, py}, {plotLeft, py});
            canvas.Text({plotLeft - 6 - kCharWidth * static_cast<int>(t.text.size()),
                         py - kTextHeight / 2},
                        t.text);
        }
        // The zero line appears only when zero lies strictly inside the range, and before the
        // curves so that they cover it.
        if (low < 0 && high > 0) {
            canvas.SetPen(Pen::Solid(1, {200, 200, 200}));
            canvas.Line({plotLeft + 1, sy(0)}, {plotRight - 1, sy(0)});
        }
        for (const LpCurve& c : curves) {
            if (c.series != bands[b])
                continue;
            canvas.SetPen(Pen::Solid(1, c.colour));
            const int n = static_cast<int>(c.line->m_Records.size());
            ScreenPoint previous{};
            for (int i = 0; i < n; ++i) {
                const double v = LpSeriesValue(*c.line, c.series, i);
                // NaN and infinite values are plotted as 0, so the curve goes on without a break.
                const ScreenPoint p{sx(i), sy(std::isfinite(v) ? v : 0)};
                if (i > 0)
                    canvas.Line(previous, p);
                previous = p;
            }
        }
    }
    canvas.SetPen(Pen::StockBlack());
}
