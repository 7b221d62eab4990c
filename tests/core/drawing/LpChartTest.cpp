/*
 * Small line sets built in memory are charted on a canvas that records its calls, and the recorded
 * lines, pens and texts are compared with worked positions. DrawLpChart gets the set, the settings
 * and the view rectangle; Of() then filters the record by kind, so an index such as lines[4]
 * depends on the drawing order.
 */
#include "drawing/LpChart.h"
#include "ailines/Lp.h"
#include "ailines/LpSet.h"
#include "draw/RecordingCanvas2D.h"

#include <gtest/gtest.h>

using Op = RecordingCanvas2D::Op;

namespace {
std::unique_ptr<CLp> Line(std::vector<LpRecord> records) {
    auto lp = std::make_unique<CLp>();
    // The count below is taken from m_Records, since the parameter has been moved from by then.
    lp->m_Records = std::move(records);
    lp->m_RecordCount = static_cast<std::int32_t>(lp->m_Records.size());
    return lp;
}
} // namespace

TEST(LpChart, PlotsEachSeriesAgainstTheMiddleAxis) {
    CLpSet doc;
    LpRecord a, b;
    a.value1 = 0.5f;
    a.value5 = -2;
    b.value1 = 0.5f;
    doc.m_Race = Line({a, b, b});
    RecordingCanvas2D canvas;
    DrawLpChart(canvas, doc, {}, {0, 0, 300, 400});
    auto lines = canvas.Of(Op::Line);
    EXPECT_EQ(lines[0].points[0], (ScreenPoint{0, 200}));
    EXPECT_EQ(lines[0].points[1], (ScreenPoint{300, 200}));
    EXPECT_EQ(lines[0].pen, Pen::StockBlack());
    EXPECT_EQ(lines[1].points[1], (ScreenPoint{3, 200})); // the line's own axis segment
    // Speed: 0.5 * 50 = 25 above the axis, in red.
    const auto& speed = lines[4];
    EXPECT_EQ(speed.pen, Pen::Solid(1, {255, 0, 0}));
    EXPECT_EQ(speed.points[0], (ScreenPoint{0, 175}));
    EXPECT_EQ(speed.points[1], (ScreenPoint{1, 175}));
    // Data5: -2 * 50 = 100 below, in magenta, the last series.
    auto last = lines[lines.size() - 2];
    // Three records make two segments in a series, so the second line from the end starts the last
    // series, at 200 + 100 = 300.
    EXPECT_EQ(last.pen, Pen::Solid(1, {255, 0, 255}));
    EXPECT_EQ(last.points[0], (ScreenPoint{0, 300}));
    auto texts = canvas.Of(Op::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Speed");
    EXPECT_EQ(texts[1].text, "Position?");
    EXPECT_EQ(texts[1].points[0], (ScreenPoint{34, 27}));
}

TEST(LpChart, HiddenDataLeavesAxisAndLegendPerLine) {
    CLpSet doc;
    doc.m_Race = Line({{}, {}});
    doc.m_Pit = Line({{}});
    LpChartSettings s;
    s.ShowAllData(false);
    EXPECT_TRUE(s.Set("m_ShowPit", "1"));
    EXPECT_FALSE(s.Set("m_ShowPit", "yes"));
    RecordingCanvas2D canvas;
    DrawLpChart(canvas, doc, s, {0, 0, 100, 100});
    // The refused "yes" leaves the pit line on: one middle axis plus, for race and pit, an axis
    // segment and two legend lines.
    EXPECT_EQ(canvas.Of(Op::Line).size(), 1u + 2 * 3);
    EXPECT_EQ(canvas.Of(Op::Text).size(), 4u);
    EXPECT_EQ(LpChartWidth(doc), 2);
    CLpSet empty;
    EXPECT_EQ(LpChartWidth(empty), 1000);
}
