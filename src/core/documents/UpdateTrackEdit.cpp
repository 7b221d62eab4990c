/*
 * Captures the section starts and track length around an update, so the update can be applied and
 * reverted as a single edit.
 */
#include "documents/UpdateTrackEdit.h"

#include "track/Trk.h"

CUpdateTrackEdit::CUpdateTrackEdit(CTrk& trk, State before, State after)
    : CEdit("Update Track", &trk), m_Trk(&trk), m_Before(std::move(before)),
      m_After(std::move(after)) {}

CUpdateTrackEdit::State CUpdateTrackEdit::StateOf(const CTrk& trk) {
    State state;
    for (const TrackSection& s : trk.m_Sections)
        state.starts.push_back(s.m_Start);
    state.length = trk.m_TrackLength;
    return state;
}

std::unique_ptr<CUpdateTrackEdit> CUpdateTrackEdit::Compute(CTrk& trk) {
    State before = StateOf(trk);
    // Saved because a computed but unapplied edit must not alter the modified mark.
    const int modified = trk.m_Modified;
    trk.UpdateTrack();
    State after = StateOf(trk);
    // Built before the comparison, since its Put restores the track even when null is returned.
    auto edit = std::make_unique<CUpdateTrackEdit>(trk, before, after);
    edit->Put(before);
    trk.m_Modified = modified;
    if (before == after)
        return nullptr;
    return edit;
}

Change CUpdateTrackEdit::Put(const State& state) {
    // Both sizes bound the loop, so a changed section count cannot index past either list.
    for (std::size_t i = 0; i < state.starts.size() && i < m_Trk->m_Sections.size(); ++i)
        m_Trk->m_Sections[i].m_Start = state.starts[i];
    m_Trk->m_TrackLength = state.length;
    return {ChangeTarget::Table, ChangeKind::Changed, m_Trk, nullptr, -1};
}
