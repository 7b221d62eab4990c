/*
 * Keeps running totals over a track's sections, in metres for lookup by distance and in whole
 * units for lookup by section. Both queries call Ensure, which rebuilds when the list's address or
 * size has changed; a length edited in place is noticed only after Invalidate.
 */
#include "track/SectionStarts.h"

#include "track/TrackSection.h"
#include "track/TrackUnits.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

void SectionStarts::Ensure(const std::vector<TrackSection>& sections) {
    if (m_Built && m_Data == sections.data() && m_Count == sections.size())
        return;
    m_Reach.resize(sections.size());
    m_Units.resize(sections.size() + 1);
    double sum = 0, reach = 0;
    std::int64_t units = 0;
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const TrackSection& s = sections[i];
        sum += Metres(s.m_Length);
        // Lengths of 5, -3 and 4 metres end at 5, 2 and 6 but are stored as 5, 5, 6, the sorted
        // order upper_bound needs. The first sum is taken as it is because it may be negative.
        reach = i == 0 ? sum : std::max(reach, sum);
        m_Reach[i] = reach;
        m_Units[i] = units;
        units += s.IsCurved() ? std::llabs(static_cast<long long>(s.m_Length)) : s.m_Length;
    }
    m_Units[sections.size()] = units;
    m_Data = sections.data();
    m_Count = sections.size();
    m_Built = true;
}

std::size_t SectionStarts::IndexAtDistance(const std::vector<TrackSection>& sections,
                                           double distance) {
    Ensure(sections);
    // A distance that is not a number is beyond no section, as in the walk.
    return static_cast<std::size_t>(std::upper_bound(m_Reach.begin(), m_Reach.end(), distance) -
                                    m_Reach.begin());
}

std::int64_t SectionStarts::UnitsBefore(const std::vector<TrackSection>& sections,
                                        const TrackSection& section) {
    Ensure(sections);
    // std::less orders pointers into unrelated arrays consistently, which plain < does not
    // guarantee.
    const std::less<const TrackSection*> before;
    const TrackSection* first = sections.data();
    const TrackSection* end = first + sections.size();
    if (before(&section, first) || !before(&section, end))
        return m_Units.back();
    return m_Units[static_cast<std::size_t>(&section - first)];
}
