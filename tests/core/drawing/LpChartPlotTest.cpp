#include "drawing/LpChartPlot.h"
#include "ailines/Lp.h"
#include "ailines/LpSet.h"
#include "draw/RecordingCanvas2D.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <set>

using Op = RecordingCanvas2D::Op;

namespace {
std::unique_ptr<CLp> Line(int n, float speed) {
    auto lp = std::make_unique<CLp>();
    for (int i = 0; i < n; ++i) {
        LpRecord r;
        r.value1 = speed + 0.01f * i;
        r.value3 = -2.5f + i;
        r.value5 = i % 3 - 1;
        lp->m_Records.push_back(r);
    }
    lp->m_RecordCount = n;
    return lp;
}

std::vector<std::string> Texts(const RecordingCanvas2D& canvas) {
    std::vector<std::string> texts;
    for (const auto& t : canvas.Of(Op::Text))
        texts.push_back(t.text);
    return texts;
}
bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}
} // namespace

TEST(LpChartPlot, AxisTicksAreRoundStepsCoveringTheRange) {
    struct Case {
        double low, high;
        int most;
        std::vector<std::string> texts;
    } cases[] = {
        {0, 10, 5, {"0", "2", "4", "6", "8", "10"}},
        {0, 999, 4, {"0", "200", "400", "600", "800"}},
        {-0.3, 0.25, 5, {"-0.3", "-0.2", "-0.1", "0.0", "0.1", "0.2"}},
        {1.5, 1.5, 4, {"0.5", "1.0", "1.5", "2.0", "2.5"}}, // a flat series gets a range about its value
        {5, -5, 2, {"-5", "0", "5"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> texts;
        for (const AxisTick& t : AxisTicks(c.low, c.high, c.most))
            texts.push_back(t.text);
        EXPECT_EQ(texts, c.texts) << c.low << " " << c.high;
    }
    EXPECT_TRUE(AxisTicks(0, std::numeric_limits<double>::infinity(), 5).empty());
}

TEST(LpChartPlot, EveryCurveShownIsNamedInTheLegendInItsOwnColour) {
    CLpSet lines;
    lines.m_Race = Line(50, 1.0f);
    lines.m_Pit = Line(30, 0.5f);
    LpChartSettings s;
    s.m_ShowPit = true;
    s.m_ShowData2 = s.m_ShowData4 = false;
    const std::vector<LpCurve> curves = LpChartCurves(lines, s);
    std::vector<std::string> names;
    std::set<std::tuple<int, int, int>> colours;
    for (const LpCurve& c : curves) {
        names.push_back(c.name);
        colours.insert({c.colour.red, c.colour.green, c.colour.blue});
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Speed - race", "Speed - pit", "Data3 - race",
                                               "Data3 - pit", "Data5 - race", "Data5 - pit"}));
    EXPECT_EQ(colours.size(), curves.size());

    RecordingCanvas2D canvas;
    DrawLpChartPlotted(canvas, lines, s, {0, 0, 800, 500});
    const auto texts = Texts(canvas);
    for (const LpCurve& c : curves) {
        EXPECT_TRUE(Has(texts, c.name)) << c.name;
        // The legend's stroke and the curve itself are drawn in the curve's colour.
        const auto strokes = canvas.Of(Op::Line);
        EXPECT_GE(std::count_if(strokes.begin(), strokes.end(),
                                [&](const auto& l) { return l.pen.colour == c.colour; }),
                  static_cast<long>(c.line->m_Records.size()))
            << c.name;
    }
    // The axes are titled, and the records counted along the bottom.
    for (const char* title : {"Speed (value 1)", "Position? (value 3)", "Data5 (value 5, whole)",
                              "Record", "0", "40"})
        EXPECT_TRUE(Has(texts, title)) << title;
    EXPECT_FALSE(Has(texts, "Data2 (value 2)"));
}

TEST(LpChartPlot, TheChartFillsTheAreaItIsGiven) {
    CLpSet lines;
    lines.m_Race = Line(100, 1.0f);
    LpChartSettings s;
    s.ShowAllData(false);
    s.m_ShowSpeed = true;
    for (ChartArea area : {ChartArea{0, 0, 400, 300}, ChartArea{0, 0, 1200, 900}}) {
        RecordingCanvas2D canvas;
        DrawLpChartPlotted(canvas, lines, s, area);
        int minX = 1 << 30, maxX = -(1 << 30), minY = minX, maxY = maxX;
        for (const auto& l : canvas.Of(Op::Line))
            if (l.pen.colour == LpChartCurves(lines, s)[0].colour && l.pen.width == 1)
                for (const ScreenPoint& p : l.points) {
                    minX = std::min(minX, p.x);
                    maxX = std::max(maxX, p.x);
                    minY = std::min(minY, p.y);
                    maxY = std::max(maxY, p.y);
                }
        // The curve spans the width left of the margins and most of the height, and stays in.
        EXPECT_GE(maxX - minX, area.width * 3 / 4) << area.width;
        EXPECT_LE(maxX, area.width);
        EXPECT_GE(maxY - minY, area.height / 2) << area.height;
        EXPECT_LE(maxY, area.height);
        EXPECT_GE(minY, 0);
    }
}

TEST(LpChartPlot, NothingShownSaysSo) {
    CLpSet lines;
    LpChartSettings s;
    RecordingCanvas2D canvas;
    DrawLpChartPlotted(canvas, lines, s, {0, 0, 300, 200});
    EXPECT_TRUE(Has(Texts(canvas), "No line or value shown"));
}
