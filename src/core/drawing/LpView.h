#pragma once

#include "drawing/LpChart.h"

#include <functional>

class CLpSet;

// The chart view's command ids ("View LP Options").
namespace lpview {
constexpr int ShowRace = 32795;
constexpr int ShowPit = 32796;
constexpr int ShowPass1 = 32797;
constexpr int ShowPass2 = 32798;
constexpr int ShowMinRace = 32799;
constexpr int ShowMaxRace = 32800;
constexpr int ShowSpeed = 32801;
constexpr int ShowData2 = 32802;
constexpr int ShowData3 = 32803;
constexpr int ShowData4 = 32804;
constexpr int ShowData5 = 32805;
constexpr int ShowAllData = 32806;
constexpr int HideAllData = 32807;
} // namespace lpview

// The LP chart view without its window: its toggles with their check marks, its scroll area
// and its paint. Every chart window starts from the default settings; nothing is stored.
class LpViewModel {
public:
    LpChartSettings& Settings() { return m_Settings; }
    const LpChartSettings& Settings() const { return m_Settings; }

    bool Handles(int id) const;
    bool Enabled(int id) const { return Handles(id); }
    bool Checked(int id) const;
    // Toggles (or shows or hides all data) and repaints; false for an id it does not handle.
    bool Execute(int id);

    struct ScrollSize {
        int width, height;
    };
    // The scroll area in pixels: the race line's record count (1000 without one) by 100.
    static ScrollSize ScrollArea(const CLpSet& lines) { return {LpChartWidth(lines), 100}; }
    void Draw(ICanvas2D& canvas, const CLpSet& lines, const ChartArea& area) const {
        DrawLpChart(canvas, lines, m_Settings, area);
    }

    // The window repaints itself whole.
    std::function<void()> m_Invalidate;

private:
    LpChartSettings m_Settings;
};
