#pragma once

#include "draw/SceneRecording.h"

#include <cstdint>
#include <functional>
#include <vector>

// The fast path's memory of one walk: the recording and the key of everything the walk's
// result depends on (settings, the model's edit count, the selection, ...). A frame with the
// same key replays; a different key, or a walk that changes every frame, records again.
class RecordedScene {
public:
    using Key = std::vector<std::int64_t>;

    // True when the walk had to be recorded for this frame.
    bool Update(const Key& key, bool changesEveryFrame,
                const std::function<void(IDevice3D&)>& walk) {
        if (m_Valid && !changesEveryFrame && key == m_Key)
            return false;
        {
            SceneRecorder recorder(m_Recording);
            walk(recorder);
        }
        m_Key = key;
        m_Valid = true;
        ++m_RecordCount;
        return true;
    }
    // Changes the recording in place for a frame whose key is the recorded one: true when
    // `patch` did. A patch that fails leaves the recording to be made again.
    bool Patch(const Key& key, const std::function<bool(SceneRecording&)>& patch) {
        if (!m_Valid || key != m_Key)
            return false;
        if (!patch(m_Recording)) {
            m_Valid = false;
            return false;
        }
        ++m_PatchCount;
        return true;
    }
    void Invalidate() { m_Valid = false; }
    const SceneRecording& Recording() const { return m_Recording; }
    int RecordCount() const { return m_RecordCount; }
    int PatchCount() const { return m_PatchCount; }

private:
    SceneRecording m_Recording;
    Key m_Key;
    bool m_Valid = false;
    int m_RecordCount = 0;
    int m_PatchCount = 0;
};
