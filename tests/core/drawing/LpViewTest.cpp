/*
 * Commands are run by id on a view model, and their effect is read back through the settings, the
 * check marks and the recorded drawing. Execute changes the settings that the view owns and calls
 * m_Invalidate, which the later tests leave unset. Checked and Draw read those same settings,
 * while ScrollArea needs the lines but no view.
 */
#include "ailines/Lp.h"
#include "ailines/LpSet.h"
#include "draw/RecordingCanvas2D.h"
#include "drawing/LpView.h"

#include <gtest/gtest.h>

TEST(LpView, TogglesAndTheirCheckMarks) {
    LpViewModel view;
    int repaints = 0;
    view.m_Invalidate = [&] { ++repaints; };
    struct Case {
        int id;
        // A pointer to member lets one loop check a different flag for each command id.
        bool LpChartSettings::*flag;
        bool initially;
    };
    const Case cases[] = {
        {lpview::ShowRace, &LpChartSettings::m_ShowRace, true},
        {lpview::ShowPit, &LpChartSettings::m_ShowPit, false},
        {lpview::ShowPass1, &LpChartSettings::m_ShowPass1, false},
        {lpview::ShowPass2, &LpChartSettings::m_ShowPass2, false},
        {lpview::ShowMinRace, &LpChartSettings::m_ShowMinRace, false},
        {lpview::ShowMaxRace, &LpChartSettings::m_ShowMaxRace, false},
        {lpview::ShowSpeed, &LpChartSettings::m_ShowSpeed, true},
        {lpview::ShowData2, &LpChartSettings::m_ShowData2, true},
        {lpview::ShowData3, &LpChartSettings::m_ShowData3, true},
        {lpview::ShowData4, &LpChartSettings::m_ShowData4, true},
        {lpview::ShowData5, &LpChartSettings::m_ShowData5, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view.Checked(c.id), c.initially) << c.id;
        // One Execute per command flips its flag once, so the eleven cases give the eleven
        // repaints counted after the loop.
        ASSERT_TRUE(view.Execute(c.id));
        EXPECT_EQ(view.Settings().*c.flag, !c.initially) << c.id;
        EXPECT_EQ(view.Checked(c.id), !c.initially) << c.id;
    }
    EXPECT_EQ(repaints, 11);
    EXPECT_FALSE(view.Execute(32808));
    EXPECT_FALSE(view.Enabled(32808));
}

TEST(LpView, ShowAndHideAllDataTouchOnlyTheFiveSeries) {
    LpViewModel view;
    view.Execute(lpview::HideAllData);
    // Held by reference, so the checks after ShowAllData see the changed settings without fetching
    // them again.
    const auto& s = view.Settings();
    EXPECT_FALSE(s.m_ShowSpeed || s.m_ShowData2 || s.m_ShowData3 || s.m_ShowData4 ||
                 s.m_ShowData5);
    EXPECT_TRUE(s.m_ShowRace);
    EXPECT_FALSE(view.Checked(lpview::HideAllData));
    EXPECT_TRUE(view.Enabled(lpview::HideAllData));

    // With all data hidden each line shows its axis segment and legend only.
    CLpSet lines;
    lines.m_Race = std::make_unique<CLp>();
    // m_RecordCount is not set here; the width of 3 expected below comes from the size of the
    // vector.
    lines.m_Race->m_Records.resize(3);
    RecordingCanvas2D canvas;
    view.Draw(canvas, lines, {0, 0, 200, 100});
    EXPECT_EQ(canvas.Of(RecordingCanvas2D::Op::Line).size(), 4u); // axis, segment, two legends

    view.Execute(lpview::ShowAllData);
    EXPECT_TRUE(s.m_ShowSpeed && s.m_ShowData2 && s.m_ShowData3 && s.m_ShowData4 &&
                s.m_ShowData5);
    EXPECT_EQ(LpViewModel::ScrollArea(lines).width, 3);
    EXPECT_EQ(LpViewModel::ScrollArea(CLpSet{}).width, 1000);
    EXPECT_EQ(LpViewModel::ScrollArea(lines).height, 100);
}

// The settings belong to the instance: a pit line switched on in one view must not show up in the
// next one made.
TEST(LpView, EveryChartWindowStartsFromTheDefaults) {
    LpViewModel a;
    a.Execute(lpview::ShowPit);
    LpViewModel b;
    EXPECT_FALSE(b.Checked(lpview::ShowPit));
}
