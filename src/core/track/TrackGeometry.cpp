/*
 * Turns the track's section, wall and altitude tables into positions in metres, and keeps the
 * sections' running starts and the total length consistent. ComputeCentreLine walks the sections
 * in order, each beginning where the last one ended, and hands its visitor a geometry that
 * ForEachWall can then use to place that section's walls. Distance lookups go through the cached
 * m_SectionStarts table instead of walking the list.
 */
#include "foundations/Log.h"
#include "track/TrackUnits.h"
#include "track/Trk.h"

#include <cmath>

// Gives the unit vector a quarter turn from the heading: for heading 0 it is about (0, 1).
// Positive wall offsets and the centres of positive curves lie on that side.
void LeftNormal(double heading, double& nx, double& ny) {
    nx = std::cos(heading + kQuarterTurn);
    ny = std::sin(heading + kQuarterTurn);
}

void CTrk::ComputeCentreLine(double startX, double startY,
                             const std::function<void(const SectionGeometry&)>& visit) {
    if (!m_TablesPresent || m_Sections.empty())
        return;
    // Only the first section's Orientation counts; the chain gives every later heading.
    double heading = OrientationDegrees(m_Sections[0].m_Orientation);
    double x = startX, y = startY;
    // Carried from section to section: the same heading gives the same normal, and the
    // walls' walk of every section would work each out again.
    double nx = 0, ny = 0;
    LeftNormal(TrackRadians(heading), nx, ny);
    for (std::size_t i = 0; i < m_Sections.size(); ++i) {
        TrackSection& s = m_Sections[i];
        SectionGeometry g;
        g.index = static_cast<int>(i);
        g.section = &s;
        g.lengthMetres = Metres(s.m_Length);
        // A curve without turn has no circle: it runs straight.
        g.curved = s.IsCurved() && s.m_Curvature != 0;
        g.curvatureDegrees = g.curved ? CurvatureDegrees(s.m_Curvature) : 0.0;
        g.x0 = x;
        g.y0 = y;
        g.a0 = TrackRadians(heading);
        if (g.curved)
            heading += g.curvatureDegrees;
        g.a1 = TrackRadians(heading);
        // The start normal must be taken before the update below, which replaces it with the
        // normal at the section's end.
        g.n0x = nx;
        g.n0y = ny;
        if (g.curved)
            LeftNormal(g.a1, nx, ny);
        g.n1x = nx;
        g.n1y = ny;
        if (g.curved) {
            const double turn = TrackRadians(g.curvatureDegrees);
            const double half = TrackRadians(g.curvatureDegrees / 2);
            // The radius carries the sign of the turn, which puts the centre on the proper side,
            // while the chord stays positive. A 100 m section turning -90 degrees has a radius of
            // about -63.7 and a chord of about 90, laid at -45 degrees from the start heading.
            // Zero curvature never gets here, as it would divide by zero.
            g.radius = g.lengthMetres / turn;
            const double chord = 2 * g.radius * std::sin(half);
            g.x1 = g.x0 + chord * std::cos(g.a0 + half);
            g.y1 = g.y0 + chord * std::sin(g.a0 + half);
            g.chordHeading = g.a0 + half;
            g.centreX = g.x0 + g.radius * g.n0x;
            g.centreY = g.y0 + g.radius * g.n0y;
        } else {
            g.x1 = g.x0 + g.lengthMetres * std::cos(g.a0);
            g.y1 = g.y0 + g.lengthMetres * std::sin(g.a0);
            g.chordHeading = g.a0;
        }
        s.m_StartX = g.x0;
        s.m_StartY = g.y0;
        s.m_EndX = g.x1;
        s.m_EndY = g.y1;
        s.m_StartHeading = g.a0;
        s.m_ChordHeading = g.chordHeading;
        // The section's own fields are filled in by now, so the visitor may read either copy. The
        // geometry lives for this call only and has to be copied to be kept. Without a visitor,
        // the walk just refreshes the sections.
        if (visit)
            visit(g);
        x = g.x1;
        y = g.y1;
    }
}

void CTrk::ForEachWall(const SectionGeometry& g,
                       const std::function<void(const WallEdge&)>& visit) const {
    const TrackSection& s = *g.section;
    const double n0x = g.n0x, n0y = g.n0y, n1x = g.n1x, n1y = g.n1y;
    for (std::int64_t k = 0; k < s.m_WallCount; ++k) {
        // Added in 64 bits, so a large start index cannot overflow. The first index outside the
        // table ends the walk: with 10 walls, a start of 8 and a count of 5, only walls 8 and 9
        // are visited.
        const std::int64_t j = static_cast<std::int64_t>(s.m_WallIndexStart) + k;
        if (j < 0 || j >= static_cast<std::int64_t>(m_Walls.size()))
            break;
        WallEdge e;
        e.k = static_cast<int>(k);
        e.wall = &m_Walls[static_cast<std::size_t>(j)];
        e.from = Metres(e.wall->m_From);
        e.to = Metres(e.wall->m_To);
        e.w0x = g.x0 + e.from * n0x;
        e.w0y = g.y0 + e.from * n0y;
        e.w1x = g.x1 + e.to * n1x;
        e.w1y = g.y1 + e.to * n1y;
        visit(e);
    }
}

// An index outside the table gives default heights instead of failing.
AltitudeHeights CTrk::HeightsAt(std::int64_t index) const {
    if (index < 0 || index >= static_cast<std::int64_t>(m_Altitudes.size()))
        return {};
    const AltitudeSection& a = m_Altitudes[static_cast<std::size_t>(index)];
    return {Metres(a.m_StartHeight), Metres(static_cast<double>(a.EndHeight()))};
}

void CTrk::UpdateTrack() {
    if (!m_TablesPresent)
        return;
    LogOut() << "updating Track..";
    SectionsChanged();
    // The running start wraps as the 32-bit field that stores it does.
    std::int64_t s = m_Sections.empty() ? 0 : m_Sections[0].m_Start;
    double total = 0.0;
    for (TrackSection& section : m_Sections) {
        if (section.IsCurved())
            total += CurvatureDegrees(section.m_Curvature);
        const auto start = static_cast<std::int32_t>(s);
        // Marks the track modified only on a real difference, so a second run over unchanged
        // sections leaves the flag alone.
        if (section.m_Start != start)
            m_Modified = 1;
        section.m_Start = start;
        s = static_cast<std::int32_t>(s + section.m_Length);
    }
    LogOut() << "done" << std::endl;
    LogOut() << "Old Track Length=" << m_TrackLength << " = " << Metres(m_TrackLength) << " Meters"
             << std::endl;
    // A new length alone is an edit too: unmarked, a save would drop it.
    if (!m_Sections.empty() && m_TrackLength != static_cast<std::int32_t>(s)) {
        m_TrackLength = static_cast<std::int32_t>(s);
        m_Modified = 1;
    }
    LogOut() << "New Track Length=" << m_TrackLength << " = " << Metres(m_TrackLength) << " Meters"
             << std::endl;
    LogOut() << "Total Track Angle = " << total << std::endl;
}

TrackSection* CTrk::SectionAtDistance(double distance) {
    if (!m_TablesPresent)
        return nullptr;
    const std::size_t i = m_SectionStarts.IndexAtDistance(m_Sections, distance);
    // An index equal to the section count means the distance lies beyond the last section. The
    // pointer leads into m_Sections and lasts only until that list is reallocated.
    return i < m_Sections.size() ? &m_Sections[i] : nullptr;
}

// The result is in length units, whereas SectionAtDistance takes metres, so it needs converting
// before being passed there.
std::int64_t CTrk::DistanceToSection(const TrackSection& section) const {
    if (!m_TablesPresent)
        return 0;
    return m_SectionStarts.UnitsBefore(m_Sections, section);
}
