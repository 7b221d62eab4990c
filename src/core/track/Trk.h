#pragma once

#include "foundations/RavolaFile.h"
#include "track/AltitudeSection.h"
#include "track/SectionStarts.h"
#include "track/Surface.h"
#include "track/TrackGeometry.h"
#include "track/TrackSection.h"
#include "track/WallSection.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The track definition: sections, walls and altitudes.
class CTrk : public CRavolaFile {
public:
    CTrk() : CRavolaFile(KIND_TRK) {}
    std::string GetDefaultExtension() const override { return "*.trk"; }
    int LoadFromPath(const std::string& path) override;
    int ReadFromStream(BinaryReader& in) override;
    int WriteToStream(std::ostream& out) override;
    void AddToTree(TreeItem parent, ITreePanel& panel) override;
    void ExpandSubTree(ITreePanel& panel, TreeItem parent) override;

    static std::string SurfaceName(std::int32_t surface) { return ::SurfaceName(surface); }
    // The fill of the 2D view for a Surface value; none for an unlisted one.
    static std::optional<SurfaceColour> SurfaceBrush(std::int32_t surface) {
        return SurfaceFill(surface);
    }

    bool IsCompact() const { return m_Version == 1; }
    bool HasTables() const { return m_TablesPresent != 0; }

    // Geometry (TrackGeometry.cpp). The centre line is walked from the start point; every
    // section's computed fields are stored, and `visit` sees each section as it is placed.
    void ComputeCentreLine(double startX, double startY,
                           const std::function<void(const SectionGeometry&)>& visit = {});
    // The section's walls that exist in the wall table, in order, with their strip edges; the
    // section as the centre line's walk gave it (its normals are read from it).
    void ForEachWall(const SectionGeometry& section,
                     const std::function<void(const WallEdge&)>& visit) const;
    // Heights in metres at a section's start and end along altitude record `index`; 0 for an
    // index outside the table.
    AltitudeHeights HeightsAt(std::int64_t index) const;
    void UpdateTrack();
    // The section containing the distance (metres), or null.
    TrackSection* SectionAtDistance(double distance);
    // Length units from the first section's start to the section's start.
    std::int64_t DistanceToSection(const TrackSection& section) const;
    // To be called when a section's length or type changes in place, or sections are
    // replaced where they stood: the two lookups above answer from a table built from them.
    void SectionsChanged() { m_SectionStarts.Invalidate(); }
    // "Create 3do from TRK": writes the skeleton 3DO of a track under the file name (the
    // track's content is not used); 1 on success, 0 without a word when it cannot be written.
    int CreateTrack3do(const std::string& fileName) const;

    // The section table as comma-separated text.
    void ExportCsv(std::ostream& out) const;

    std::int32_t m_Header0 = 0;
    std::int32_t m_Version = 0;
    std::int32_t m_TrackLength = 0;
    std::int32_t m_LateralCount = 0;
    std::int32_t m_SectionCount = 0;
    std::int32_t m_WallBlockSize = 0;
    std::int32_t m_Header6 = 0;
    std::vector<std::int32_t> m_Laterals;
    std::vector<std::int32_t> m_SectionOffsets;
    std::vector<AltitudeSection> m_Altitudes;
    std::vector<WallSection> m_Walls;
    std::vector<TrackSection> m_Sections;
    // Bytes of a wall block beyond its last whole record, kept so that the sections are read
    // from their true place and the block is written back as it was.
    std::vector<std::uint8_t> m_WallBlockTail;
    std::int64_t m_AltitudeCount = 0;
    std::int64_t m_WallCount = 0;
    int m_TablesPresent = 0;

private:
    // Whether the tables the header gives can be read; `budget` receives the memory still
    // allowed for records a short file does not hold.
    bool CheckTablesFit(const BinaryReader& in, std::uint64_t& budget) const;
    void ReadSection(BinaryReader& in, TrackSection& s);
    void WriteSection(std::ostream& out, const TrackSection& s) const;
    void ClearTables();

    mutable SectionStarts m_SectionStarts;
};
