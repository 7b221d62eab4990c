/*
 * Loads AI lines from .lp files, either one chosen file into m_Race or six fixed names from a
 * folder. A line that could not be read still leaves a CLp in its slot, so m_Loaded, not a null
 * pointer, tells whether it has data.
 */
#include "ailines/LpSet.h"
#include "foundations/FileCheck.h"

#include "ailines/Lp.h"
#include "foundations/Log.h"
#include "foundations/Paths.h"

#include <cerrno>
#include <cstring>

CLpSet::CLpSet() = default;
// Defined here, where CLp is complete, as unique_ptr needs to delete it.
CLpSet::~CLpSet() = default;

bool CLpSet::Open(const std::string& path) {
    m_Race = std::make_unique<CLp>();
    m_Race->LoadFromPath(AbsolutePath(path));
    return true;
}

void CLpSet::LoadTrackLines(const std::string& folder) {
    std::unique_ptr<CLp>* slots[] = {&m_Race, &m_MinRace, &m_MaxRace, &m_Pass1, &m_Pass2, &m_Pit};
    const char* names[] = {"race", "minrace", "maxrace", "pass1", "pass2", "pit"};
    for (int i = 0; i < 6; ++i) {
        auto line = std::make_unique<CLp>();
        const std::string path = ResolveInFolder(folder, std::string(names[i]) + ".lp");
        line->LoadFromPath(path);
        // A missing line is usual; one that is there but cannot be read is said.
        if (!line->m_Loaded)
            if (auto why = WhyNotReadable(path); why && *why != std::strerror(ENOENT))
                LogErr() << "Cannot read " << path << " : " << *why << std::endl;
        *slots[i] = std::move(line);
    }
}

// The pointer stays owned by the set. Index 3 gives m_Pass1; -1 or 6 gives null.
CLp* CLpSet::LineInTreeOrder(int i) const {
    const std::unique_ptr<CLp>* slots[] = {&m_Race,  &m_MinRace, &m_MaxRace,
                                           &m_Pass1, &m_Pass2,   &m_Pit};
    return i >= 0 && i < 6 ? slots[i]->get() : nullptr;
}
