/*
 * Connects the chart view's command ids to the settings flags. Handles, Checked and Execute search
 * the same table, so an entry added there gains its handling, check mark and toggle together.
 * Showing and hiding all data have no entry and are treated apart.
 */
#include "drawing/LpView.h"

namespace {
using Flag = bool LpChartSettings::*;
struct Toggle {
    int id;
    Flag flag;
};
const Toggle kToggles[] = {
    {lpview::ShowRace, &LpChartSettings::m_ShowRace},
    {lpview::ShowPit, &LpChartSettings::m_ShowPit},
    {lpview::ShowPass1, &LpChartSettings::m_ShowPass1},
    {lpview::ShowPass2, &LpChartSettings::m_ShowPass2},
    {lpview::ShowMinRace, &LpChartSettings::m_ShowMinRace},
    {lpview::ShowMaxRace, &LpChartSettings::m_ShowMaxRace},
    {lpview::ShowSpeed, &LpChartSettings::m_ShowSpeed},
    {lpview::ShowData2, &LpChartSettings::m_ShowData2},
    {lpview::ShowData3, &LpChartSettings::m_ShowData3},
    {lpview::ShowData4, &LpChartSettings::m_ShowData4},
    {lpview::ShowData5, &LpChartSettings::m_ShowData5},
};

const Toggle* FindToggle(int id) {
    for (const Toggle& t : kToggles)
        if (t.id == id)
            return &t;
    return nullptr;
}
} // namespace

bool LpViewModel::Handles(int id) const {
    return FindToggle(id) || id == lpview::ShowAllData || id == lpview::HideAllData;
}

// Also false for the show-all and hide-all commands, which have no flag of their own.
bool LpViewModel::Checked(int id) const {
    const Toggle* t = FindToggle(id);
    return t && m_Settings.*t->flag;
}

bool LpViewModel::Execute(int id) {
    if (const Toggle* t = FindToggle(id))
        m_Settings.*t->flag = !(m_Settings.*t->flag);
    else if (id == lpview::ShowAllData || id == lpview::HideAllData)
        m_Settings.ShowAllData(id == lpview::ShowAllData);
    else
        return false;
    // Unhandled ids have already returned. The callback is optional, and calling an empty
    // std::function would throw.
    if (m_Invalidate)
        m_Invalidate();
    return true;
}
