/*
 * Fills and lists a set of AI lines, either one file in m_Race or six files from a track folder.
 */
#include "ailines/LpSet.h"

#include "ailines/Lp.h"
#include "foundations/Paths.h"

// Defined here because destroying the unique_ptr members needs the complete CLp, which the header
// only declares.
CLpSet::CLpSet() = default;
CLpSet::~CLpSet() = default;

bool CLpSet::Open(const std::string& path) {
    m_Race = std::make_unique<CLp>();
    m_Race->LoadFromPath(AbsolutePath(path));
    return true;
}

void CLpSet::LoadTrackLines(const std::string& folder) {
    std::unique_ptr<CLp>* slots[] = {&m_Race, &m_MinRace, &m_MaxRace, &m_Pass1, &m_Pass2, &m_Pit};
    const char* names[] = {"race", "minrace", "maxrace", "pass1", "pass2", "pit"};
    // Slot i and name i belong together, so both tables must keep the same order.
    for (int i = 0; i < 6; ++i) {
        auto line = std::make_unique<CLp>();
        line->LoadFromPath(ResolveInFolder(folder, std::string(names[i]) + ".lp"));
        *slots[i] = std::move(line);
    }
}

CLp* CLpSet::LineInTreeOrder(int i) const {
    const std::unique_ptr<CLp>* slots[] = {&m_Race,  &m_MinRace, &m_MaxRace,
                                           &m_Pass1, &m_Pass2,   &m_Pit};
    return i >= 0 && i < 6 ? slots[i]->get() : nullptr;
}
