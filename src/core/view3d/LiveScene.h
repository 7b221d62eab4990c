#pragma once

#include "draw/RecordedScene.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class C3do;
class Node;
class ViewCamera;
struct SceneCaches;
struct ViewSettings3d;

// Which node of which file drew each run of a recording's vertices and, built the first time
// a patch needs it, which runs use each point: all a change that only moves points has to
// draw again. The walk tells it through SceneContext::sources while it records.
class SceneSources {
public:
    // A walk into `recording` begins: what was known of the last one goes.
    void Start(const SceneRecording& recording);
    // The vertices recorded between the two are the node's; `texture` is the texture name it
    // was drawn with, `polygon` whether DrawPolygonAlone draws it again.
    void Begin(Node* node, C3do* file, std::int32_t texture, bool polygon);
    void End();

    // Draws again the runs that use the moved points of `file` and puts their positions and
    // colours in place (texture coordinates do not follow points). False when that cannot
    // give what a new walk would: a point used by a sprite, room, line or marked point, drawn
    // by the walk outside the nodes of `viewFile`, or past the table the sources knew; the
    // recording must then be made again. `recording` is the one the sources were made with.
    bool Patch(SceneRecording& recording, const ViewSettings3d& settings, const ViewCamera& camera,
               SceneCaches& caches, const C3do* viewFile, const C3do& file,
               std::span<const std::int32_t> points);

private:
    // A node's vertices in the recording. A million polygons make a million runs: what they
    // share (file, texture name, kind) is kept once per stretch of runs, in m_Stretches.
    struct Run {
        Node* node = nullptr;
        std::int32_t first = 0;
        std::int32_t count = 0;
    };
    // Grows by blocks: a vector of a million runs would be copied again and again as it grows,
    // which the first frame of a large file felt.
    class RunList {
    public:
        void clear() { m_Size = 0; }
        std::size_t size() const { return m_Size; }
        void push_back(const Run& run) {
            if ((m_Size >> kShift) == m_Blocks.size())
                m_Blocks.push_back(std::make_unique<Run[]>(std::size_t{1} << kShift));
            m_Blocks[m_Size >> kShift][m_Size & kMask] = run;
            ++m_Size;
        }
        const Run& operator[](std::size_t i) const { return m_Blocks[i >> kShift][i & kMask]; }

    private:
        static constexpr int kShift = 16;
        static constexpr std::size_t kMask = (std::size_t{1} << kShift) - 1;
        std::vector<std::unique_ptr<Run[]>> m_Blocks;
        std::size_t m_Size = 0;
    };
    struct Stretch {
        std::int32_t firstRun = 0;
        std::int32_t texture = -1;
        C3do* file = nullptr;
        bool polygon = false;
    };
    const Stretch& StretchOf(std::int32_t run) const;
    // For one file: the runs using point p are runs[offsets[p] .. offsets[p + 1]).
    struct PointIndex {
        const C3do* file = nullptr;
        std::vector<std::int32_t> offsets;
        std::vector<std::int32_t> runs;
    };
    const PointIndex& IndexOf(const C3do& file);

    const SceneRecording* m_Recording = nullptr;
    RunList m_Runs;
    std::vector<Stretch> m_Stretches;
    Run m_Open;
    Stretch m_OpenStretch;
    bool m_InRun = false;
    std::int64_t m_ColourCallsAtBegin = 0;
    // The run that set the walk's last colour, if one did, and the colour count after it.
    std::int64_t m_LastColourRun = -1;
    std::int64_t m_ColourCallsAfterIt = 0;
    std::vector<PointIndex> m_Indexes;
    SceneRecording m_Scratch;
    std::vector<std::int32_t> m_Affected;
};

// A view's recording kept up to date across the model's changes: recorded once and replayed;
// a change that only moved points draws again, in place, the polygons using them; any other
// change records the whole scene again at the next frame.
class LiveScene {
public:
    // Only the positions of these points of `file` changed.
    void PointsMoved(const C3do& file, std::span<const std::int32_t> points);
    // Anything else changed.
    void Changed();
    // The recording brought up to date for a frame of `file`; true when it was made anew
    // (a replay must then hand its textures over again).
    bool Update(const ViewSettings3d& settings, const ViewCamera& camera, C3do* file,
                SceneCaches& caches);

    const SceneRecording& Recording() const { return m_Cache.Recording(); }
    int RecordCount() const { return m_Cache.RecordCount(); }
    int PatchCount() const { return m_Cache.PatchCount(); }
    const SceneSources& Sources() const { return m_Sources; }

private:
    struct Moved {
        const C3do* file;
        std::vector<std::int32_t> points;
    };
    RecordedScene m_Cache;
    SceneSources m_Sources;
    std::int64_t m_EditCount = 0;
    std::vector<Moved> m_Pending;
    std::size_t m_PendingPoints = 0;
};
