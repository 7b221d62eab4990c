#pragma once

#include "track/TrackUnits.h"
#include "track/Trk.h"

#include <cmath>
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdlib>
#include <vector>

// The track's lookups by distance as a walk from the first section: the reference the
// table-backed lookups must agree with to the bit.
inline const TrackSection* WalkSectionAtDistance(const CTrk& trk, double distance) {
    if (!trk.m_TablesPresent)
        return nullptr;
    double sum = 0;
    for (const TrackSection& s : trk.m_Sections) {
        sum += Metres(s.m_Length);
        if (sum > distance)
            return &s;
    }
    return nullptr;
}

inline std::int64_t WalkDistanceToSection(const CTrk& trk, const TrackSection& section) {
    if (!trk.m_TablesPresent)
        return 0;
    std::int64_t sum = 0;
    for (const TrackSection& s : trk.m_Sections) {
        if (&s == &section)
            return sum;
        sum += s.IsCurved() ? std::llabs(static_cast<long long>(s.m_Length)) : s.m_Length;
    }
    return sum;
}

// Distances worth probing: each running end and its neighbours on both sides, before the
// first section, beyond the last, the infinities and not-a-number.
inline std::vector<double> SectionProbeDistances(const CTrk& trk) {
    std::vector<double> out = {-INFINITY, -1e9, -1, -0.0, 0, 1e-300, 1e9, INFINITY, NAN};
    double sum = 0;
    for (const TrackSection& s : trk.m_Sections) {
        sum += Metres(s.m_Length);
        for (double d : {sum, std::nextafter(sum, -INFINITY), std::nextafter(sum, INFINITY),
                         sum - Metres(s.m_Length) / 2, sum + 1})
            out.push_back(d);
    }
    return out;
}

// Every probe distance and every section (and one that is not the track's) give the walk's
// answers.
inline void ExpectLookupsMatchWalk(CTrk& trk, const char* what) {
    for (double d : SectionProbeDistances(trk))
        EXPECT_EQ(trk.SectionAtDistance(d), WalkSectionAtDistance(trk, d)) << what << " at " << d;
    for (const TrackSection& s : trk.m_Sections)
        EXPECT_EQ(trk.DistanceToSection(s), WalkDistanceToSection(trk, s))
            << what << " section " << &s - trk.m_Sections.data();
    const TrackSection stranger;
    EXPECT_EQ(trk.DistanceToSection(stranger), WalkDistanceToSection(trk, stranger)) << what;
}
