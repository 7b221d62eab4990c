#pragma once

#include "documents/Edit.h"

#include <cstdint>
#include <memory>
#include <vector>

class CTrk;

// "Update Track" as one step: every section's start and the track length, before and after.
class CUpdateTrackEdit : public CEdit {
public:
    struct State {
        std::vector<std::int32_t> starts;
        std::int32_t length = 0;
        bool operator==(const State&) const = default;
    };
    CUpdateTrackEdit(CTrk& trk, State before, State after);

    static State StateOf(const CTrk& trk);
    // Runs the update (with its log lines) and gives the edit of what it changed, leaving the
    // track as it was until the edit is applied; null when nothing changed.
    static std::unique_ptr<CUpdateTrackEdit> Compute(CTrk& trk);

protected:
    Change DoApply() override { return Put(m_After); }
    Change DoRevert() override { return Put(m_Before); }

private:
    Change Put(const State& state);

    CTrk* m_Trk;
    State m_Before, m_After;
};
