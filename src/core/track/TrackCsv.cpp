/*
 * Writes one comma-separated line per track section, in table order and without a heading row, or
 * nothing while no tables are loaded.
 */
#include "foundations/Format.h"
#include "track/Trk.h"

void CTrk::ExportCsv(std::ostream& out) const {
    if (!m_TablesPresent)
        return;
    for (const TrackSection& s : m_Sections)
        out << StrFormat("%d,%d,%d,%d,%d,%d,%d,%d,%d,%2.2f\n", s.m_Type, s.m_Start, s.m_Length,
                         s.m_Orientation, s.m_Unk1, s.m_Unk2, s.m_Unk3, s.m_Curvature, s.m_Unk5,
                         static_cast<double>(s.Unk6AsFloat()));
}
