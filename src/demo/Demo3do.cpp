/*
 * Builds the demo track's 3D model from the track's section, wall and altitude records. The points
 * across each section start are placed first, together with the lap length and a sampled centre
 * line; the road blocks and the scenery are then hung on them. Each block holds a coarse and a
 * detailed version under one distance switch. The bounding box comes last, because it is measured
 * from the points made before it. Random draws happen in a fixed order, so moving a step that
 * draws changes the scenery a seed gives.
 */
#include "demo/Demo3do.h"

#include "demo/CentreLine.h"
#include "demo/DemoTrk.h"
#include "demo/ModelBuilder.h"
#include "demo/Random.h"
#include "model3do/Groups.h"
#include "model3do/Objects.h"
#include "model3do/Polygons.h"
#include "track/TrackUnits.h"
#include "track/Trk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>

namespace {
constexpr int kSectionsPerBlock = 4;
constexpr double kNearDistance = 250;
constexpr double kFarDistance = 2000;
constexpr std::int32_t kArmco = 0xA8A8B0;
constexpr std::int32_t kFence = 0x707880;
constexpr std::int32_t kSurfaceColour = 0x808080; // under the textures
constexpr int kTreesPerScale = 160;
constexpr int kHutsPerScale = 6;

// Display classes.
constexpr std::int32_t kAsphalt = 0, kGrass = 1, kWalls = 2, kObjects = 3, kSky = 20,
                       kFenceClass = 30;

// Looks only at the low 11 bits of the surface value, and a surface without a case becomes grass.
const char* TextureOf(std::int32_t surface) {
    switch (surface & 0x7ff) {
    case kSurfaceRoad:
        return "asphalt";
    case kSurfaceKerb:
        return "kerb";
    case kSurfaceGravel:
        return "gravel";
    default:
        return "grass";
    }
}

// Kerbs share the road's class and gravel shares the grass's, so they are hidden and shown
// together. The copy into a string makes == compare text rather than addresses.
std::int32_t ClassOf(const char* texture) {
    const std::string t = texture;
    return t == "asphalt" || t == "kerb" ? kAsphalt : kGrass;
}

// Metres of texture along the track before it repeats.
double Repeat(const char* texture) {
    const std::string t = texture;
    return t == "asphalt" ? 8.0 : t == "kerb" ? 3.0 : t == "gravel" ? 4.0 : 6.0;
}

// The centre line sampled coarsely, in a grid, to keep scenery off the road.
class Clearance {
public:
    // Points closer than a few metres along the track add nothing to a clearance of tens of
    // metres, however finely the track is cut.
    explicit Clearance(const std::vector<CentrePoint>& points) {
        // Far enough below zero that the first point is kept whatever its distance. With points
        // every 2 m, those at 0, 6 and 12 m are then kept.
        double last = -1e9;
        for (const CentrePoint& p : points) {
            if (p.along - last < kSpacing)
                continue;
            last = p.along;
            m_Cells[Key(Cell(p.x), Cell(p.y))].push_back(p);
        }
    }
    // Looks through the cell of (x, y) and its eight neighbours. That is enough only while
    // `distance` is at most kCell; a point further off could lie two cells away and be missed. A
    // point at exactly `distance` still counts as clear.
    bool Clear(double x, double y, double distance) const {
        const int cx = Cell(x), cy = Cell(y);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                auto it = m_Cells.find(Key(cx + dx, cy + dy));
                if (it == m_Cells.end())
                    continue;
                for (const CentrePoint& p : it->second)
                    if ((p.x - x) * (p.x - x) + (p.y - y) * (p.y - y) < distance * distance)
                        return false;
            }
        return true;
    }

private:
    static constexpr double kCell = 64.0; // larger than any distance asked for
    static constexpr double kSpacing = 5.0;
    // Rounds down rather than towards zero, so -10 m falls in cell -1 and cell 0 is no wider than
    // the others.
    static int Cell(double v) { return static_cast<int>(std::floor(v / kCell)); }
    static std::int64_t Key(int x, int y) {
        // The cast to unsigned keeps a negative y in the low half; sign-extended, it would flip
        // the bits that hold x.
        return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(y);
    }
    std::unordered_map<std::int64_t, std::vector<CentrePoint>> m_Cells;
};

// The points across the road where a section starts. Neighbouring sections use the same point
// indices, so their strips meet without a gap. Edges 0 to 4 run from the left barrier in to the
// road, 5 to 9 from the right barrier in to the road.
struct Boundary {
    double x = 0, y = 0, heading = 0, along = 0;
    std::int32_t edge[kWallsPerSection] = {}; // point of each wall's edge
    std::int32_t top[2] = {};                 // tops of the left and right barriers
};

// Good for one Build, which hands the finished model over to the caller. Polygons refer to points
// by index, so points must be made before the polygons that use them.
class TrackModel {
public:
    TrackModel(CTrk& trk, double mainStraight, int scale, std::uint64_t seed)
        : m_Trk(trk), m_MainStraight(mainStraight), m_Scale(std::max(1, scale)),
          m_Random(DemoRandom(seed).Fork(41)), m_B("demo.3do") {}

    std::unique_ptr<C3do> Build() {
        // Point 0 is the start, where the track's own drawing begins.
        m_B.Point(0, 0, Metres(m_Trk.m_Altitudes[4].m_StartHeight));
        PlaceBoundaries();
        auto* box = m_B.Make<NodeNineteen>(nullptr);
        auto* all = m_B.Make<NodeFour>(box);
        auto* track = m_B.Make<NodeFour>(all);
        auto* scenery = m_B.Make<NodeFour>(all);
        // Rounds up so that leftover sections get a block: 10 sections make (10 + 3) / 4 = 3
        // blocks, the last starting at section 8 with two sections.
        const auto blocks = static_cast<std::int64_t>(
            (m_Trk.m_Sections.size() + kSectionsPerBlock - 1) / kSectionsPerBlock);
        m_B.Fan(track, blocks, [this](Node* parent, std::int64_t block) {
            Block(parent, static_cast<int>(block) * kSectionsPerBlock);
        });
        Scenery(scenery);
        // Must follow the scenery, or the box would leave out the sky, the ground and the trees.
        Bounds(*box);
        m_B.AddHandle("track", track);
        m_B.AddHandle("scenery", scenery);
        m_B.Finish(box);
        return m_B.Release();
    }

private:
    // `k` counts from the section's first wall record and must be below kWallsPerSection; it is
    // not checked. Walls 0 and 5 are the left and right barriers.
    const WallSection& Wall(std::size_t section, int k) const {
        return m_Trk
            .m_Walls[static_cast<std::size_t>(m_Trk.m_Sections[section].m_WallIndexStart) + k];
    }
    // The height where the section starts. The height at its end is read from the next section's
    // record.
    double Ground(std::size_t section, int k) const {
        return Metres(
            m_Trk
                .m_Altitudes[static_cast<std::size_t>(m_Trk.m_Sections[section].m_AltitudeIndex) +
                             k]
                .m_StartHeight);
    }

    // The edges of every wall where each section starts: its walls' From offsets at the
    // heights of its altitude records.
    void PlaceBoundaries() {
        // Summed section by section and stored before the section's own length is added, so it
        // holds the distance to the section's start. Later code uses section numbers as indices
        // into m_Boundaries, which therefore needs one entry per section in track order.
        double along = 0;
        m_Trk.ComputeCentreLine(0, 0, [&](const SectionGeometry& g) {
            Boundary b;
            b.x = g.x0;
            b.y = g.y0;
            b.heading = g.a0;
            b.along = along;
            along += g.lengthMetres;
            const auto i = static_cast<std::size_t>(g.index);
            double nx, ny;
            LeftNormal(g.a0, nx, ny);
            for (int k = 0; k < kWallsPerSection; ++k) {
                // Offsets are measured along the left normal, so walls on the right have negative
                // ones.
                const double offset = Metres(Wall(i, k).m_From);
                b.edge[k] = m_B.Point(g.x0 + offset * nx, g.y0 + offset * ny, Ground(i, k));
            }
            for (int side = 0; side < 2; ++side) {
                const int k = side * 5;
                const double offset = Metres(Wall(i, k).m_From);
                // A barrier without height gets a top point too, at the same place as its edge;
                // Block then draws no face for it.
                b.top[side] = m_B.Point(g.x0 + offset * nx, g.y0 + offset * ny,
                                        Ground(i, k) + Metres(Wall(i, k).m_Height));
            }
            m_Boundaries.push_back(b);
        });
        m_Lap = along;
        m_Centre = SampleCentreLine(m_Trk, 25.0);
    }

    // Wraps round, so boundary n is boundary 0 and the last section closes on the first.
    const Boundary& At(std::size_t b) const { return m_Boundaries[b % m_Boundaries.size()]; }
    // The last section needs the lap length here: the wrapped boundary has distance 0, which would
    // stretch the texture backwards over the whole lap.
    double AlongEnd(std::size_t i) const {
        return i + 1 == m_Boundaries.size() ? m_Lap : At(i + 1).along;
    }

    // The strip between two wall edges of section i, outer edge first.
    void Strip(Node* parent, std::size_t i, int outer, int inner, const char* texture) {
        const Boundary& b0 = At(i);
        const Boundary& b1 = At(i + 1);
        const double repeat = Repeat(texture);
        // Measured from the start of the lap, not of the section, so the texture runs on unbroken
        // between sections. Asphalt from 100 to 120 m goes from 12.5 to 15 repeats.
        const auto v0 = static_cast<float>(b0.along / repeat);
        const auto v1 = static_cast<float>(AlongEnd(i) / repeat);
        if (std::string(texture) == "kerb") // the stones run along the track
            m_B.Textured(parent, {b0.edge[outer], b0.edge[inner], b1.edge[inner], b1.edge[outer]},
                         {v0, v0, v1, v1}, {0, 1, 1, 0}, kSurfaceColour);
        else
            m_B.Textured(parent, {b0.edge[outer], b0.edge[inner], b1.edge[inner], b1.edge[outer]},
                         {0, 1, 1, 0}, {v0, v0, v1, v1}, kSurfaceColour);
    }

    // Makes one switch with a far child and a near child. Each child's distance is pushed right
    // after the child is made, which keeps the two lists in the same order.
    void Block(Node* parent, int first) {
        const std::size_t n = m_Trk.m_Sections.size();
        // Cuts the last block short: with 10 sections, the block starting at 8 ends at 10.
        const std::size_t last = std::min(n, static_cast<std::size_t>(first + kSectionsPerBlock));
        auto* sw = m_B.Make<NodeEleven>(parent);

        // Far: the road and the verges in one piece over the whole block.
        auto* far = m_B.Make<NodeFour>(sw);
        sw->m_Distances.push_back(kFarDistance);
        const Boundary& s = At(static_cast<std::size_t>(first));
        const Boundary& e = At(last);
        const auto v0 = static_cast<float>(s.along / 8.0);
        // When the block ends the lap, `e` is boundary 0 with distance 0, so the lap length takes
        // its place.
        const auto v1 = static_cast<float>((last == n ? m_Lap : e.along) / 8.0);
        m_B.Textured(m_B.TextureGroup(far, "asphalt", kAsphalt),
                     {s.edge[4], s.edge[9], e.edge[9], e.edge[4]}, {0, 1, 1, 0}, {v0, v0, v1, v1},
                     kSurfaceColour);
        // The far verges start at edges 1 and 6, leaving out the barriers and the strip at their
        // foot, and use the road's 8 m repeat.
        NodeFour* farGrass = m_B.TextureGroup(far, "grass", kGrass);
        m_B.Textured(farGrass, {s.edge[1], s.edge[4], e.edge[4], e.edge[1]}, {0, 1, 1, 0},
                     {v0, v0, v1, v1}, kSurfaceColour);
        m_B.Textured(farGrass, {s.edge[6], s.edge[9], e.edge[9], e.edge[6]}, {0, 1, 1, 0},
                     {v0, v0, v1, v1}, kSurfaceColour);

        // Near: every strip of every section, under the plane of the block's road.
        auto* plane = m_B.Make<NodeSix>(sw);
        sw->m_Distances.push_back(kNearDistance);
        // Three corners of the road fix the plane: both road edges at the block's start and the
        // right one a section further on. At wraps that index when the block is the lap's last
        // single section.
        plane->m_PlaneIndex =
            m_B.PlaneThrough(s.edge[4], s.edge[9], At(static_cast<std::size_t>(first) + 1).edge[9]);
        auto* near = m_B.Make<NodeFour>(plane);
        // One group per texture for the whole block. A new entry starts as null and is filled
        // through the reference, so later strips with that texture join the same group.
        std::unordered_map<std::string, NodeFour*> groups;
        auto group = [&](const char* texture) {
            NodeFour*& g = groups[texture];
            if (!g)
                g = m_B.TextureGroup(near, texture, ClassOf(texture));
            return g;
        };
        group("asphalt");
        NodeFour* walls = nullptr;
        NodeFour* fences = nullptr;
        for (std::size_t i = static_cast<std::size_t>(first); i < last; ++i) {
            Strip(group("asphalt"), i, 4, 9, "asphalt");
            for (int side = 0; side < 2; ++side) {
                const int k = side * 5;
                // Outwards from the road: the kerb or verge, the grass, the run-off, the
                // barrier's foot.
                for (int strip = 3; strip >= 1; --strip) {
                    // The surface comes from the record of the strip's outer edge. On the right,
                    // strip 3 reads wall 8 and fills from edge 8 to edge 9.
                    const char* texture = TextureOf(Wall(i, k + strip).m_Surface);
                    Strip(group(texture), i, k + strip, k + strip + 1, texture);
                }
                Strip(group("grass"), i, k, k + 1, "grass");
                const WallSection& barrier = Wall(i, k);
                if (barrier.m_Height <= 0)
                    continue;
                const bool fence = Metres(barrier.m_Height) >= 2.0;
                // A reference, so that a group made for this barrier is kept for the block's later
                // sections. Blocks without barriers get no empty groups.
                NodeFour*& g = fence ? fences : walls;
                if (!g)
                    g = m_B.ClassGroup(near, fence ? kFenceClass : kWalls);
                const Boundary& b0 = At(i);
                const Boundary& b1 = At(i + 1);
                m_B.Flat(g, {b0.edge[k], b1.edge[k], b1.top[side], b0.top[side]},
                         fence ? kFence : kArmco);
            }
        }
    }

    // The height of the road's left edge at the start of the section holding `along`; the slope
    // inside the section is not followed.
    double GroundNear(double along) const {
        auto it = std::upper_bound(m_Boundaries.begin(), m_Boundaries.end(), along,
                                   [](double a, const Boundary& b) { return a < b.along; });
        const std::size_t i =
            static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, it - m_Boundaries.begin() - 1));
        return Ground(i, 4);
    }

    void Scenery(Node* scenery) {
        // The sky all round, beyond everything else.
        double minX = 0, maxX = 0, minY = 0, maxY = 0;
        for (const CentrePoint& p : m_Centre) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
        const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
        // Half the diagonal of the track's extent plus 60 m: an extent of 600 by 800 m gives 500 +
        // 60 = 560 m, which keeps the sampled centre line at least 60 m inside the sky.
        const double radius = 0.5 * std::hypot(maxX - minX, maxY - minY) + 60;
        NodeFour* sky = m_B.TextureGroup(scenery, "sky", kSky);
        constexpr int kPanels = 24;
        // One column more than there are panels. The last stands where the first does, through the
        // remainder below, and closes the ring.
        std::int32_t bottom[kPanels + 1], top[kPanels + 1];
        for (int j = 0; j <= kPanels; ++j) {
            const double a = 2 * kTrackPi * (j % kPanels) / kPanels;
            bottom[j] = m_B.Point(cx + radius * std::cos(a), cy + radius * std::sin(a), -20);
            top[j] = m_B.Point(cx + radius * std::cos(a), cy + radius * std::sin(a), 140);
        }
        for (int j = 0; j < kPanels; ++j) {
            // Six panels make one repeat, so the sky texture goes round exactly four times and
            // joins up at the seam.
            const auto u0 = static_cast<float>(j / 6.0), u1 = static_cast<float>((j + 1) / 6.0);
            m_B.Textured(sky, {bottom[j], bottom[j + 1], top[j + 1], top[j]}, {u0, u1, u1, u0},
                         {1, 1, 0, 0}, 0x90B0D8);
        }

        // The ground inside the sky, just below the lowest part of the track.
        double lowest = 0;
        // Starts from 0, so the ground lies at -0.5 m or lower even when the whole track is above
        // zero.
        for (std::size_t i = 0; i < m_Boundaries.size(); ++i)
            for (int k = 0; k < kWallsPerSection; ++k)
                lowest = std::min(lowest, Ground(i, k));
        NodeFour* ground = m_B.TextureGroup(scenery, "grass", kGrass);
        auto* disc = m_B.Make<NodePolygonTexture81f>(ground);
        // Sizes the polygon's arrays, so it has to come before the corners and texture coordinates
        // are written.
        disc->Allocate(kPanels);
        for (int j = 0; j < kPanels; ++j) {
            const double a = 2 * kTrackPi * j / kPanels;
            const double x = cx + radius * std::cos(a), y = cy + radius * std::sin(a);
            disc->Vertices()[j] = m_B.Point(x, y, lowest - 0.5);
            // Texture coordinates follow the position on the ground, one repeat every 60 m,
            // whatever the size of the disc.
            disc->U()[j] = static_cast<float>(x / 60);
            disc->V()[j] = static_cast<float>(y / 60);
        }
        disc->m_Colour = 0x3C8C3C;

        // Grandstands and marshal huts, each kind one object node under all its positions.
        const Clearance clear(m_Centre);
        NodeFour* objects = m_B.ClassGroup(scenery, kObjects);
        Node3doObject* stand = nullptr;
        for (double at : {0.25, 0.6}) {
            // A distance along the main straight, used directly as x because the track starts at
            // the origin heading along +x. A straight of 800 m puts the stands at 200 and 480 m.
            const double along = std::min(m_MainStraight, m_Lap) * at;
            auto* position = m_B.Make<Node3doObjectPosition>(objects);
            position->m_X = along;
            // The right wall's offset is negative, so it is turned into a distance, widened by 5 m
            // and turned back: a wall 20 m to the right gives -25.
            position->m_Y = -(Metres(-Wall(0, 5).m_To) + 5); // behind the fence on the right
            position->m_Z = GroundNear(along);
            position->m_Scale = 1;
            if (!stand) {
                stand = m_B.Make<Node3doObject>(position);
                stand->m_StringOffset = m_B.String("stand");
            } else {
                m_B.Share(position, stand);
            }
        }
        std::vector<std::array<double, 3>> huts;
        const int hutCount = kHutsPerScale * m_Scale;
        for (int j = 0; j < hutCount; ++j) {
            // The middle of each equal share of the lap: 6 huts on 3000 m stand at 250 m, 750 m
            // and so on.
            const double along = (j + 0.5) * m_Lap / hutCount;
            const CentrePoint& p = Nearest(along);
            const std::size_t i = SectionAt(along);
            // Tries the right side first and takes the first that is clear. If neither is, this
            // hut is dropped.
            for (int side : {1, 0}) {
                const double offset = Metres(Wall(i, side * 5).m_To) + (side ? -4.0 : 4.0);
                double nx, ny;
                LeftNormal(p.heading, nx, ny);
                const double x = p.x + offset * nx, y = p.y + offset * ny;
                // The hut stands |offset| metres from its own centre point, so the half metre less
                // keeps rounding from ruling it out, while a nearer piece of road still does.
                if (clear.Clear(x, y, std::fabs(offset) - 0.5)) {
                    huts.push_back({x, y, GroundNear(along)});
                    break;
                }
            }
        }
        Node3doObject* hut = nullptr;
        // The places are gathered beforehand because Fan needs their number. `hut` is captured by
        // reference, so the first call makes the object and later ones share it.
        m_B.Fan(objects, static_cast<std::int64_t>(huts.size()), [&](Node* parent, std::int64_t j) {
            auto* position = m_B.Make<Node3doObjectPosition>(parent);
            position->m_X = huts[static_cast<std::size_t>(j)][0];
            position->m_Y = huts[static_cast<std::size_t>(j)][1];
            position->m_Z = huts[static_cast<std::size_t>(j)][2];
            position->m_Scale = 1;
            if (!hut) {
                hut = m_B.Make<Node3doObject>(position);
                hut->m_StringOffset = m_B.String("hut");
            } else {
                m_B.Share(position, hut);
            }
        });

        // Trees in the infield and round the outside, kept clear of the road.
        std::vector<std::int32_t> trees;
        // Counts tries, not trees: a rejected place is not replaced, so 160 per scale is the upper
        // limit.
        const int attempts = kTreesPerScale * m_Scale;
        for (int j = 0; j < attempts; ++j) {
            // All three values are drawn before the place is tested, so a rejected tree does not
            // shift the draws of the tries after it.
            const double along = m_Random.Range(0, m_Lap);
            const bool left = m_Random.Unit() < 0.5;
            const double beyond = m_Random.Range(6, 45);
            const CentrePoint& p = Nearest(along);
            const std::size_t i = SectionAt(along);
            const double barrier = Metres(Wall(i, left ? 0 : 5).m_To);
            const double offset = barrier + (left ? beyond : -beyond);
            double nx, ny;
            LeftNormal(p.heading, nx, ny);
            const double x = p.x + offset * nx, y = p.y + offset * ny;
            // Measured from the centre line, so a tree 6 m beyond a barrier that stands 15 m out
            // is refused, at 21 m.
            if (clear.Clear(x, y, 30))
                trees.push_back(m_B.Point(x, y, GroundNear(along)));
        }
        auto* forest = m_B.Make<NodeFour>(scenery);
        const std::int32_t treeName = m_B.String("tree");
        m_B.Fan(forest, static_cast<std::int64_t>(trees.size()), [&](Node* parent, std::int64_t j) {
            auto* sprite = m_B.Make<NodeSrb>(parent);
            sprite->m_PointIndex = trees[static_cast<std::size_t>(j)];
            sprite->m_SpriteColour = 0xFFFFFF;
            sprite->m_StringOffset = treeName;
            sprite->m_SpriteScale = static_cast<float>(m_Random.Range(0.8, 1.3));
        });
    }

    // Finds the first boundary past `along` and steps back one. With sections starting at 0, 100
    // and 250 m, a distance of 100 belongs to section 1, the one that starts there.
    std::size_t SectionAt(double along) const {
        auto it = std::upper_bound(m_Boundaries.begin(), m_Boundaries.end(), along,
                                   [](double a, const Boundary& b) { return a < b.along; });
        return static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, it - m_Boundaries.begin() - 1));
    }
    // Takes the first sample at or after `along`, which need not be the closest: with samples at
    // 25 and 50 m, 26 gives the one at 50. Past the last sample it gives the last.
    const CentrePoint& Nearest(double along) const {
        auto it = std::lower_bound(m_Centre.begin(), m_Centre.end(), along,
                                   [](const CentrePoint& p, double a) { return p.along < a; });
        return it == m_Centre.end() ? m_Centre.back() : *it;
    }

    // Measures the points first and adds the corners afterwards, since adding them grows the list
    // being walked. Corners 0 to 3 go round the bottom from the lowest x and y, and 4 to 7 repeat
    // them at the top: corner 5 has the highest x, lowest y and highest z.
    void Bounds(NodeNineteen& box) {
        double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
        for (const auto& p : m_B.Model().m_Points) {
            const double v[3] = {p->m_X, p->m_Y, p->m_Z};
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], v[a]);
                hi[a] = std::max(hi[a], v[a]);
            }
        }
        const double xs[4] = {lo[0], hi[0], hi[0], lo[0]}, ys[4] = {lo[1], lo[1], hi[1], hi[1]};
        for (int k = 0; k < 8; ++k)
            box.m_BoxPoints[static_cast<std::size_t>(k)] =
                m_B.Point(xs[k % 4], ys[k % 4], k < 4 ? lo[2] : hi[2]);
    }

    // Held by reference, so the track must outlive the builder.
    CTrk& m_Trk;
    double m_MainStraight;
    int m_Scale;
    DemoRandom m_Random;
    ModelBuilder m_B;
    std::vector<Boundary> m_Boundaries;
    std::vector<CentrePoint> m_Centre;
    // Zero until PlaceBoundaries has run; texture ends and scenery distances depend on it.
    double m_Lap = 0;
};
} // namespace

// The track must have at least one section with its wall and altitude records, since these are
// indexed without a check. A `scale` below 1 counts as 1.
std::unique_ptr<C3do> BuildDemoTrack3do(CTrk& trk, double mainStraight, int scale,
                                        std::uint64_t seed) {
    return TrackModel(trk, mainStraight, scale, seed).Build();
}
