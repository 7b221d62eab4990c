#pragma once

#include "foundations/ObjectRoot.h"

#include <memory>
#include <string>

class CLp;

// The six AI lines of a track, or the one line of an opened .lp file (in m_Race).
class CLpSet : public ObjectRoot {
public:
    CLpSet();
    ~CLpSet() override;
    CLpSet(const CLpSet&) = delete;
    CLpSet& operator=(const CLpSet&) = delete;

    // Opens a single line file; succeeds even when the line cannot be read.
    bool Open(const std::string& path);
    // Loads the six lines from the folder (drive + directory), by the names race, minrace,
    // maxrace, pass1, pass2, pit + ".lp".
    void LoadTrackLines(const std::string& folder);
    // The lines in the order the tree lists them (race, minrace, maxrace, pass1, pass2, pit);
    // missing slots are null.
    CLp* LineInTreeOrder(int i) const;

    std::unique_ptr<CLp> m_Race;
    std::unique_ptr<CLp> m_Pass1;
    std::unique_ptr<CLp> m_Pass2;
    std::unique_ptr<CLp> m_MinRace;
    std::unique_ptr<CLp> m_MaxRace;
    std::unique_ptr<CLp> m_Pit;
};
