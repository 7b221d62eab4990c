/*
 * Keeps a recorded frame current when points move, by redrawing only the polygons that use them.
 * While DrawScene is being recorded, Begin and End tie each stretch of vertices to the node that
 * drew it, as a run. Moves queue up in PointsMoved until Update, which tries to patch the
 * recording through those runs and falls back on a new walk. Changed raises the edit count that
 * goes into the scene key and drops the queue, since a new walk reads current positions anyway.
 */
#include "view3d/LiveScene.h"

#include "draw/ViewCamera.h"
#include "model3do/C3do.h"
#include "view3d/SceneDraw.h"
#include "view3d/SceneKey.h"

#include <algorithm>
#include <cstring>

namespace {
// Past this many moved points waiting for a frame, one walk is as cheap as the patches.
constexpr std::size_t kMaxPendingPoints = std::size_t{1} << 16;
} // namespace

void SceneSources::Start(const SceneRecording& recording) {
    m_Recording = &recording;
    m_Runs.clear();
    m_Stretches.clear();
    m_Indexes.clear();
    m_InRun = false;
    m_LastColourRun = -1;
    m_ColourCallsAfterIt = 0;
}

// Only one run can be open, so pairs must not nest: a second Begin would overwrite the first.
// Without a recording this does nothing, and End then finds m_InRun false.
void SceneSources::Begin(Node* node, C3do* file, std::int32_t texture, bool polygon) {
    if (!m_Recording)
        return;
    m_Open = {node, m_Recording->VertexCount(), 0};
    m_OpenStretch = {0, texture, file, polygon};
    m_ColourCallsAtBegin = m_Recording->m_ColourCalls;
    m_InRun = true;
}

void SceneSources::End() {
    if (!m_InRun)
        return;
    m_InRun = false;
    m_Open.count = m_Recording->VertexCount() - m_Open.first;
    // A polygon that draws nothing still leaves its colour, lit by its points, behind.
    const bool coloured = m_Recording->m_ColourCalls != m_ColourCallsAtBegin;
    if (m_Open.count == 0 && !coloured)
        return;
    const auto run = static_cast<std::int32_t>(m_Runs.size());
    if (coloured) {
        m_LastColourRun = run;
        m_ColourCallsAfterIt = m_Recording->m_ColourCalls;
    }
    const Stretch* last = m_Stretches.empty() ? nullptr : &m_Stretches.back();
    // A new stretch starts only where file, texture or kind changes. If runs 0 to 99 share a
    // texture and run 100 has another, the stretches have firstRun 0 and 100.
    if (!last || last->texture != m_OpenStretch.texture || last->file != m_OpenStretch.file ||
        last->polygon != m_OpenStretch.polygon) {
        m_OpenStretch.firstRun = run;
        m_Stretches.push_back(m_OpenStretch);
    }
    m_Runs.push_back(m_Open);
}

const SceneSources::Stretch& SceneSources::StretchOf(std::int32_t run) const {
    // Finds the first stretch that starts after the run and steps back one. With starts 0 and 100,
    // run 99 stops at 100 and gets the stretch at 0. The first run pushed opens a stretch at 0, so
    // a valid run has one before it.
    auto after = std::upper_bound(m_Stretches.begin(), m_Stretches.end(), run,
                                  [](std::int32_t r, const Stretch& s) { return r < s.firstRun; });
    return *(after - 1);
}

// Built once per file and kept until Start clears it. The returned reference points into
// m_Indexes, so building another file's index may invalidate it.
const SceneSources::PointIndex& SceneSources::IndexOf(const C3do& file) {
    for (const auto& index : m_Indexes)
        if (index.file == &file)
            return index;
    PointIndex index;
    index.file = &file;
    const std::size_t points = file.m_Points.size();
    index.offsets.assign(points + 1, 0);
    // Each (point, run) use once, then sorted by point.
    std::vector<std::int32_t> usePoint, useRun;
    std::vector<std::int64_t> drawn;
    for (std::size_t s = 0; s < m_Stretches.size(); ++s) {
        if (m_Stretches[s].file != &file)
            continue;
        const std::size_t end = s + 1 < m_Stretches.size()
                                    ? static_cast<std::size_t>(m_Stretches[s + 1].firstRun)
                                    : m_Runs.size();
        for (auto r = static_cast<std::size_t>(m_Stretches[s].firstRun); r < end; ++r) {
            drawn.clear();
            PointsDrawnBy(*m_Runs[r].node, drawn);
            for (std::int64_t p : drawn)
                if (p >= 0 && static_cast<std::size_t>(p) < points) {
                    usePoint.push_back(static_cast<std::int32_t>(p));
                    useRun.push_back(static_cast<std::int32_t>(r));
                    // Counting one slot up lets the sum below turn counts into starts: two uses of
                    // point 0 and one of point 1 give 0, 2, 1, then 0, 2, 3.
                    ++index.offsets[static_cast<std::size_t>(p) + 1];
                }
        }
    }
    for (std::size_t p = 0; p < points; ++p)
        index.offsets[p + 1] += index.offsets[p];
    index.runs.resize(useRun.size());
    // A write position per point, copied so that the offsets themselves stay intact while the runs
    // are filled in.
    std::vector<std::int32_t> next(index.offsets.begin(), index.offsets.end() - 1);
    for (std::size_t i = 0; i < useRun.size(); ++i)
        index.runs[static_cast<std::size_t>(next[static_cast<std::size_t>(usePoint[i])]++)] =
            useRun[i];
    m_Indexes.push_back(std::move(index));
    return m_Indexes.back();
}

bool SceneSources::Patch(SceneRecording& recording, const ViewSettings3d& settings,
                         const ViewCamera& camera, SceneCaches& caches, const C3do* viewFile,
                         const C3do& file, std::span<const std::int32_t> points) {
    // The run numbers and vertex positions fit only the recording they were taken from, and only
    // once its last run is closed.
    if (&recording != m_Recording || m_InRun)
        return false;
    // Nothing drawn of another file: nothing to draw again (and it is not looked at, it may
    // have gone since).
    if (&file != viewFile && std::none_of(m_Stretches.begin(), m_Stretches.end(),
                                          [&](const Stretch& s) { return s.file == &file; }))
        return true;
    const PointIndex& index = IndexOf(file);
    m_Affected.clear();
    for (std::int32_t p : points) {
        if (p < 0 || static_cast<std::size_t>(p) + 1 >= index.offsets.size())
            return false;
        if (&file == viewFile && PointDrawnOutsideNodes(settings, file, p))
            return false;
        const auto at = static_cast<std::size_t>(p);
        m_Affected.insert(m_Affected.end(), index.runs.begin() + index.offsets[at],
                          index.runs.begin() + index.offsets[at + 1]);
    }
    // A polygon with several moved corners is listed once for each; sorting brings the repeats
    // together so that it is redrawn once.
    std::sort(m_Affected.begin(), m_Affected.end());
    m_Affected.erase(std::unique(m_Affected.begin(), m_Affected.end()), m_Affected.end());
    for (std::int32_t r : m_Affected) {
        const Run& run = m_Runs[static_cast<std::size_t>(r)];
        const Stretch& stretch = StretchOf(r);
        if (!stretch.polygon)
            return false;
        {
            SceneRecorder recorder(m_Scratch);
            SceneContext ctx{recorder, settings, camera, caches};
            if (!DrawPolygonAlone(ctx, run.node, stretch.file, stretch.texture))
                return false;
        }
        // The new vertices must fill the same slot. A different count, say after a corner index
        // became valid, would run into the next run or leave old vertices behind. Runs patched
        // before a false result stay patched, so the caller has to record again.
        if (m_Scratch.VertexCount() != run.count)
            return false;
        const auto first = static_cast<std::size_t>(run.first);
        const auto count = static_cast<std::size_t>(run.count);
        // Each vertex has three floats of position and three bytes of colour: a run with first 10
        // and count 4 replaces elements 30 to 41 of both arrays.
        std::memcpy(recording.m_Positions.data() + 3 * first, m_Scratch.m_Positions.data(),
                    3 * count * sizeof(float));
        std::memcpy(recording.m_Colours.data() + 3 * first, m_Scratch.m_Colours.data(), 3 * count);
        // The final colour may follow this run only if no colour call came after it; otherwise a
        // later call decided it.
        if (r == m_LastColourRun && recording.m_ColourCalls == m_ColourCallsAfterIt &&
            m_Scratch.m_ColourSet)
            std::memcpy(recording.m_FinalColour, m_Scratch.m_FinalColour,
                        sizeof recording.m_FinalColour);
    }
    return true;
}

void LiveScene::PointsMoved(const C3do& file, std::span<const std::int32_t> points) {
    // The total counts repeats and adds up over calls until the next Update or Changed. Exactly
    // 65536 points still wait; one more drops the queue for a full walk.
    m_PendingPoints += points.size();
    if (m_PendingPoints > kMaxPendingPoints) {
        Changed();
        return;
    }
    m_Pending.push_back({&file, {points.begin(), points.end()}});
}

void LiveScene::Changed() {
    ++m_EditCount;
    // The next walk records everything, these points too.
    m_Pending.clear();
    m_PendingPoints = 0;
}

bool LiveScene::Update(const ViewSettings3d& settings, const ViewCamera& camera, C3do* file,
                       SceneCaches& caches) {
    // A point dragged with the middle button moves without an edit until the button is up.
    if (camera.m_MiddleDown && file && file->m_SelectedPoint)
        Changed();
    // Taken after the drag check above, so that the raised edit count is already in the key.
    const RecordedScene::Key key = SceneKey(settings, camera, file, m_EditCount);
    const bool everyFrame = SceneChangesEveryFrame(settings);
    if (!m_Pending.empty()) {
        // A key that differs (the centre moved with the bounds) records anew below anyway.
        if (!everyFrame)
            m_Cache.Patch(key, [&](SceneRecording& recording) {
                for (const Moved& m : m_Pending)
                    if (!m_Sources.Patch(recording, settings, camera, caches, file, *m.file,
                                         m.points))
                        return false;
                return true;
            });
        // The queue goes whether or not the patch succeeded: a new walk reads the moved positions
        // from the file itself.
        m_Pending.clear();
        m_PendingPoints = 0;
    }
    return m_Cache.Update(key, everyFrame, [&](IDevice3D& device) {
        // Start belongs inside the callback: the old runs may be dropped only when a new recording
        // replaces the one they describe.
        m_Sources.Start(m_Cache.Recording());
        SceneContext ctx{device, settings, camera, caches, &m_Sources};
        DrawScene(ctx, file);
    });
}
