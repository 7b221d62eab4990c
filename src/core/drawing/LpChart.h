#pragma once

#include <string>
#include <vector>

class CLpSet;
class ICanvas2D;

// Which lines and series the chart shows; every chart window starts from these.
struct LpChartSettings {
    bool m_ShowRace = true;
    bool m_ShowMinRace = false;
    bool m_ShowMaxRace = false;
    bool m_ShowPit = false;
    bool m_ShowPass1 = false;
    bool m_ShowPass2 = false;
    bool m_ShowSpeed = true;
    bool m_ShowData2 = true;
    bool m_ShowData3 = true;
    bool m_ShowData4 = true;
    bool m_ShowData5 = true;

    // By member name (m_ShowRace=0); false for an unknown name or value.
    bool Set(const std::string& key, const std::string& value);
    static std::vector<std::string> Keys();
    void ShowAllData(bool on);
};

struct ChartArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// Width of the chart's scroll area: the race line's record count, 1000 without one.
int LpChartWidth(const CLpSet& lines);
// Draws the chart into the client area of the view.
void DrawLpChart(ICanvas2D& canvas, const CLpSet& lines, const LpChartSettings& settings,
                 const ChartArea& area);
