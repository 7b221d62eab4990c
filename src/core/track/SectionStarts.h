#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class TrackSection;

// Running distances of a track's section starts, so that finding a section by distance, or a
// section's distance, is a binary search or an index rather than a walk from the first
// section (the 2D view does one per camera). Built on first use; the track drops it whenever
// a section's length or type, or the list itself, may have changed.
class SectionStarts {
public:
    void Invalidate() { m_Built = false; }
    // The first section whose running end, in metres summed as the walk sums them, is beyond
    // `distance`; the section count when there is none.
    std::size_t IndexAtDistance(const std::vector<TrackSection>& sections, double distance);
    // Length units before `section` (curved lengths counted without sign); all of them for a
    // section that is not in the list.
    std::int64_t UnitsBefore(const std::vector<TrackSection>& sections,
                             const TrackSection& section);

private:
    void Ensure(const std::vector<TrackSection>& sections);

    bool m_Built = false;
    // The list the table was built for: a moved or resized list is rebuilt even unannounced.
    const TrackSection* m_Data = nullptr;
    std::size_t m_Count = 0;
    // Highest running end so far: a negative length can make the running end fall, and the
    // first section beyond a distance is the first whose highest running end is.
    std::vector<double> m_Reach;
    // Units before each section, then the total.
    std::vector<std::int64_t> m_Units;
};
